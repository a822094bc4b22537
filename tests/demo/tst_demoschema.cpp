// The default demo database against what the reports read: every table and
// view they name has the columns they select (and rows where a report reads
// it), and the reports' own statements run on it through the SQLite dialect.

#include "app/cargademo.h"
#include "demo/demodatabase.h"
#include "testutil/testutil.h"

#include "data/connection.h"
#include "data/cursor.h"
#include "data/error.h"
#include "reports/budgets/currentinventorysql.h"
#include "reports/budgets/incomevsforecastsql.h"
#include "reports/budgets/purchaseorderssql.h"
#include "reports/budgets/suggestedordersql.h"
#include "reports/receivables/collectionsagingsql.h"
#include "reports/receivables/payablesagingsql.h"
#include "reports/receivables/receivablesagingsql.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using rbi::data::SqlParams;

namespace {

// Generates the default demo into a temporary file, opens it through the program's own Connection
// with the SQLite dialect, and checks it against what the reports read. readColumns selects each
// listed column of each table or view, so a missing column or relation fails with the data layer's
// error, and it also requires rows. reportStatements runs report SQL written in T-SQL, some of it
// typed out here and some built by the report modules' line builders, with named parameters, and
// each statement must return at least one row. dateColumnsAreNamedAsDates reads the SQLite schema
// to check that view date columns are recognisable by name. kMonths supplies the Spanish month
// suffixes of the pivot views' columns.
const QStringList kMonths = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// "prefix" + every month name, comma separated.
QString monthColumns(const QStringList &prefixes)
{
    // Prefixes form the outer loop, so {"fac_neto_", "fac_costo_"} gives the twelve fac_neto_
    // columns from Enero to Diciembre and then the twelve fac_costo_ ones.
    QStringList columns;
    for (const QString &prefix : prefixes)
        for (const QString &month : kMonths)
            columns << prefix + month;
    return columns.join(QLatin1Char(','));
}

} // namespace

// Qt Test object run by QTest: initTestCase builds and opens the demo before any other slot, and
// readColumns and reportStatements run once per row of their _data slots.
class TestDemoSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readColumns_data();
    void readColumns();
    void reportStatements_data();
    void reportStatements();
    void dateColumnsAreNamedAsDates();

private:
    // Counts the rows a statement returns by fetching them all; errors from the data layer
    // propagate as rbi::Error.
    int count(const QString &sql, const SqlParams &params = {});

    // Owns demo.db and removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
    QDate m_today;
    // The connection every slot uses; it is opened only in initTestCase.
    rbi::data::Connection m_connection{QStringLiteral("demo-schema-test")};
};

void TestDemoSchema::initTestCase()
{
    // Without a usable temporary directory there is nowhere to generate the demo.
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("demo.db"));
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    m_today = options.today;
    // Writes the complete demo database at m_path with the default demo options.
    rbi::demo::generateDemo(m_path, options);
    // Opens the file through the test utility, so the statements pass through the program's SQLite
    // dialect, unlike the raw sqlite3 handle in the invariants test.
    rbi::test::openSqlite(m_connection, m_path);
}

void TestDemoSchema::cleanupTestCase()
{
    // Closes the connection after the last slot; the temporary directory is removed afterwards.
    m_connection.close();
}

int TestDemoSchema::count(const QString &sql, const SqlParams &params)
{
    // Parameters are bound by name; statements without placeholders pass the empty default.
    auto cursor = m_connection.select(sql, params);
    QVector<QVariant> row;
    int rows = 0;
    // The same row buffer is reused for each fetch, and only the number of rows is kept.
    while (cursor->fetch(row))
        ++rows;
    return rows;
}

void TestDemoSchema::readColumns_data()
{
    // A table or view name, used unquoted in the select.
    QTest::addColumn<QString>("relation");
    // A select list: comma-separated column names, or * to check only that the relation exists.
    QTest::addColumn<QString>("columns");
    // Whether the relation must also have rows; every row listed here uses the default true.
    QTest::addColumn<bool>("needsRows");

    // The relation name doubles as the data row's name, so each relation may be listed only once.
    auto row = [](const char *relation, const QString &columns, bool needsRows = true) {
        QTest::newRow(relation) << QString::fromLatin1(relation) << columns << needsRows;
    };
    // Shell, permissions and validators.
    row("companias", "cia_codigo,cia_descripcion,mon_codigo,cia_itbis");
    row("localidades",
        "cia_codigo,loc_codigo,loc_descripcion,div_codigo,glo_codigo,loc_indicador_estadisticas,loc_ind_ncf");
    row("usuarios", "usr_codigo,usuarioid,usr_nombre,usr_password,usr_estado,cia_defecto,loc_defecto,tpi_defecto");
    row("usuario_compania", "usr_codigo,cia_codigo");
    row("usuarios_localidades", "cia_codigo,usr_codigo,loc_codigo");
    row("usuarios_almacenes", "cia_codigo,usr_codigo,alm_codigo");
    row("usuarios_grupo", "cia_codigo");
    row("almacenes", "cia_codigo,alm_codigo,alm_descripcion");
    row("almacen_localidad", "cia_codigo,alm_codigo,loc_codigo");
    row("tipos_inventario", "cia_codigo,tpi_codigo,tpi_descripcion");
    row("parametros_inv", "cia_codigo,par_costo_utilizado");
    // Parameter tables are checked only for existence and for having rows, through *.
    for (const char *table : {"parametros_fac", "parametros_cxc", "parametros_con", "parametros_cxp", "parametros_bco",
                              "parametros_nom", "parametros_acf", "parametros_inm"})
        row(table, "*");
    row("grupo_opciones", "id_grupo_opciones,companiaid,modulo,codigo,descripcion");
    row("grupo_opciones_detalle", "id_grupo_opciones,id_opcion,descripcion_opcion,opcion_visible,item");
    // Upper-case names are listed as the reports spell them; SQLite matches table and column names
    // case-insensitively.
    row("GRUPO_OPCIONES_USUARIO", "ID_GRUPO_OPCIONES,USUARIOID");
    row("ayuda", "ayuda_nombre,ayuda_descripcion");
    row("tipos_documentos",
        "cia_codigo,tdo_codigo,tdo_descripcion,tdo_tipo,tdo_debito_credito,tdo_afecta_cxc,tdo_ind_cuadre_caja,tdo_estado");
    row("suplidores", "cia_codigo,sup_codigo,sup_nombre");
    row("articulos",
        "cia_codigo,tpi_codigo,art_codigo,art_descripcion,art_referencia,art_codigo_barra,art_precio,"
        "art_porciento_itbis,art_estado,art_empaque");
    row("articulos_almacen", "cia_codigo,alm_codigo,art_codigo,ara_existencia");
    row("vendedores", "cia_codigo,ven_codigo,ven_nombre");
    row("cobradores", "cia_codigo,cob_codigo,cob_nombre");
    row("clientes",
        "cia_codigo,clt_codigo,clt_nombres,clt_apellidos,clt_cedula,clt_telefono,clt_contacto,"
        "clt_propietario,clt_direccion");
    row("fiadores_clientes", "cia_codigo,clt_codigo,fcl_nombre");
    row("lineas", "cia_codigo,lin_codigo,lin_descripcion");
    row("sublineas", "cia_codigo,lin_codigo,sbl_codigo,sbl_descripcion");
    row("marcas", "cia_codigo,mar_codigo,mar_descripcion");
    row("tipos_nominas", "cia_codigo,tno_codigo,tno_descripcion");
    row("tipos_transacciones", "cia_codigo,ttr_codigo,ttr_descripcion");
    row("empleados", "cia_codigo,emp_codigo,emp_nombres,emp_apellidos,emp_estado");
    row("monedas", "mon_codigo,mon_descripcion");
    row("grupo_localidad", "cia_codigo,glo_codigo,glo_descripcion");
    row("divisiones", "cia_codigo,div_codigo,descripcion");
    row("clientes_grupos", "cia_codigo,cgr_codigo,cgr_descripcion");
    row("status_clientes", "cia_codigo,stc_codigo,stc_descripcion");
    row("status_nota", "cia_codigo,status_notaid,descripcion");
    row("catalogo_cuentas", "cia_codigo,cat_codigo,cat_descripcion,cat_tipo");
    row("monedas_conversion", "mon_codigo,mon_codigo_base,fecha,mon_tasa");
    row("dias_habiles_mes", "mes,dias");
    // Sales.
    const QString lineColumns
        = "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,cgr_codigo,cgr_descripcion,clt_codigo,"
          "nombre_completo_cliente,tdo_codigo,art_codigo,art_descripcion,lin_codigo,lin_descripcion,mar_codigo,"
          "mar_descripcion,ven_nombre,costo_unitario_tienda,condicion_credito_contado,alm_codigo,alm_descripcion,"
          "car_descripcion,tip_descripcion,sup_nombre,tam_descripcion,col_descripcion,art_ano,art_codigo_master,"
          "sbl_descripcion,id_detalle,loc_indicador_estadisticas,glo_codigo";
    // Invoice lines share lineColumns with return lines, so a column added to one line view must
    // also exist in the other.
    row("vwfacturas_detalle",
        lineColumns
            + ",fac_codigo,fac_fecha,fac_estado,dfa_cantidad,dfa_costo_unitario,dfa_precio,"
              "dfa_precio_itbis,dfa_descuento,dfa_subtotal,dfa_impuesto,dfa_neto,mes,"
              "cgr_indicador_relacionado,dfa_costo_total,dfa_costo_devuelto,dfa_cantidad_devuelta");
    // Financing breakdown per invoice, keyed like the invoice header.
    row("facturas_desglose",
        "cia_codigo,loc_codigo,tdo_codigo,fac_codigo,fac_cuotas,fac_anticipo,fac_inicial,fac_monto_cuotas");
    row("viewdevoluciones_ventas_detalle",
        lineColumns
            + ",dev_codigo,dev_fecha,dev_estado,tdo_codigo_referencia,dde_cantidad,"
              "dde_costo_unitario,dde_precio,dde_precio_itbis,dde_descuento,dde_subtotal,"
              "dde_impuesto,dde_neto");
    row("viewfacturas",
        "cia_codigo,cia_descripcion,loc_codigo,ven_codigo,fac_codigo,fac_fecha,fac_estado,"
        "loc_indicador_estadisticas,tdo_afecta_cxc,fac_neto,fac_costo,fac_cuotas,fac_inicial,fac_anticipo");
    row("viewdevoluciones_ventas",
        "cia_codigo,div_codigo,loc_codigo,ven_codigo,dev_codigo,dev_fecha,dev_estado,ano,mes,dia,"
        "loc_indicador_estadisticas,tdo_afecta_cxc,dev_neto,dev_costo");
    // Nine prefixes times twelve months gives 108 month columns for each sales summary view.
    const QString salesMeasures = monthColumns({"fac_subtotal_", "fac_subtotal_contado_", "fac_subtotal_credito_",
                                                "fac_neto_", "fac_neto_contado_", "fac_neto_credito_", "fac_costo_",
                                                "fac_costo_contado_", "fac_costo_credito_"});
    row("viewfactura_resumen_mes_compania", "ano,cia_codigo,cia_descripcion," + salesMeasures);
    row("viewfactura_resumen_mes_division",
        "ano,cia_codigo,div_codigo,cia_descripcion,div_descripcion," + salesMeasures);
    row("viewfactura_resumen_mes_localidad",
        "ano,cia_codigo,div_codigo,loc_codigo,loc_descripcion,glo_codigo," + salesMeasures);
    // Only the key columns of the return summaries are checked.
    row("viewdevolucion_resumen_mes_compania", "ano,cia_codigo");
    row("viewdevolucion_resumen_mes_division", "ano,cia_codigo,div_codigo");
    row("viewdevolucion_resumen_mes_localidad", "ano,cia_codigo,div_codigo,loc_codigo,loc_descripcion,glo_codigo");
    // Six prefixes times twelve months gives 72 columns for the salesperson views.
    const QString sellerMeasures = monthColumns({"fac_neto_contado_", "fac_neto_credito_", "fac_subtotal_contado_",
                                                 "fac_subtotal_credito_", "fac_costo_contado_", "fac_costo_credito_"});
    row("viewfactura_vendedor_mes_compania", "ano,cia_codigo," + sellerMeasures);
    row("viewfactura_vendedor_mes_division", "ano,cia_codigo,div_codigo," + sellerMeasures);
    // Budgets.
    row("presupuesto_venta", "cia_codigo,ano,mes,comentario,monto_credito,monto_contado,total_presupuesto,estado");
    row("presupuesto_venta_division",
        "cia_codigo,div_codigo,ano,mes,monto_credito_division,monto_contado_division,"
        "total_presupuesto_division,estado_division");
    row("presupuesto_venta_division_localidad",
        "cia_codigo,div_codigo,loc_codigo,ano,mes,monto_credito_localidad,"
        "monto_contado_localidad,total_presupuesto_localidad,estado_localidad");
    row("presupuesto_ingreso_division_localidad",
        "cia_codigo,div_codigo,loc_codigo,ano,mes,monto_inicial_localidad,"
        "monto_contado_localidad,monto_cobro_localidad,monto_mora_localidad,"
        "total_presupuesto_localidad,estado_localidad");
    // Three month families of 12 columns each for the company sales budget pivot.
    row("viewpresupuesto_venta",
        "cia_codigo,ano," + monthColumns({"total_presupuesto_", "monto_credito_", "monto_contado_"}));
    row("viewpresupuesto_venta_division",
        "cia_codigo,div_codigo,ano,"
            + monthColumns({"total_presupuesto_division_", "monto_credito_division_", "monto_contado_division_"}));
    row("viewpresupuesto_venta_division_localidad",
        "cia_codigo,div_codigo,loc_codigo,ano,loc_descripcion,glo_codigo,"
            + monthColumns({"total_presupuesto_localidad_", "monto_credito_localidad_", "monto_contado_localidad_"}));
    row("viewpresupuesto_ingreso",
        "cia_codigo,cia_descripcion,ano,"
            + monthColumns({"total_presupuesto_", "monto_contado_", "monto_inicial_", "monto_cobro_", "monto_mora_"}));
    row("viewpresupuesto_ingreso_division",
        "cia_codigo,div_codigo,cia_descripcion,div_descripcion,ano,"
            + monthColumns({"total_presupuesto_division_", "monto_contado_division_", "monto_inicial_division_",
                            "monto_cobro_division_", "monto_mora_division_"}));
    // Only descriptive and key columns are checked for the location income budget view.
    row("viewpresupuesto_ingreso_division_localidad", "cia_codigo,div_codigo,glo_codigo,loc_descripcion,ano");
    row("viewingreso",
        "cia_codigo,div_codigo,ano,mes,dia,cxc_monto_original,monto_contado,monto_inicial,monto_cobro,"
        "monto_mora,cob_indicador_legal,loc_indicador_estadisticas");
    // Inventory and purchasing.
    row("viewarticulos_almacen",
        "cia_codigo,cia_descripcion,div_codigo,div_descripcion,alm_codigo,alm_Descripcion,"
        "art_codigo,art_codigo_master,art_descripcion,art_referencia,art_estado,tpi_codigo,"
        "gal_descripcion,lin_codigo,lin_descripcion,sbl_codigo,sbl_descripcion,mar_codigo,"
        "mar_descripcion,clasificacion1,clasificacion2,suplidor1,suplidor2,tipo1,tipo2,"
        "tamaño,año,color,ara_existencia,ara_costo_promedio,ara_ultimo_costo,ara_costo_estandar");
    // Purchase order lines with received, pending and cancelled quantities.
    row("vieworden_compra_detalle",
        "tri_fecha,cia_codigo,div_codigo,glo_codigo,loc_codigo,sup_codigo,art_codigo,"
        "alm_codigo,dti_cantidad_recibida,dti_cantidad_pendiente,dti_cantidad_cancelada,"
        "dti_costo_unitario");
    // Receivables and payables.
    row("vwtransacciones_cxc",
        "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,div_codigo,div_descripcion,"
        "glo_codigo,glo_descripcion,stc_descripcion,cgr_codigo,cgr_descripcion,clt_codigo,"
        "clt_nombres,clt_apellidos,clt_nombre_completo,cob_codigo,cob_nombre,mon_codigo,"
        "tdo_codigo,tdo_tipo,tdo_debito_credito,cxc_codigo,cxc_item,pag_codigo,cxc_fecha,"
        "cxc_fecha_vence,cxc_monto_original,cxc_balance,cxc_estado,ano,mes,dia,"
        "cxc_mora_cobrada,cob_indicador_legal");
    // Receivable header columns read directly from the table.
    row("transacciones_cxc",
        "cia_codigo,loc_codigo,tdo_codigo,cxc_codigo,cxc_fecha,cxc_estado,clt_codigo,cxc_fecha_ultimo_pago");
    row("transacciones_cxc_detalle", "cia_codigo,loc_codigo,tdo_codigo,cxc_codigo,tdo_codigo_referencia,dcc_monto");
    row("viewtransacciones_cxp",
        "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,sup_codigo,sup_nombre,tsu_codigo,"
        "tsu_descripcion,mon_codigo,tdo_codigo,tdo_tipo,cxp_codigo,cxp_item,pag_codigo,cxp_fecha,"
        "cxp_fecha_vence,cxp_monto_original,cxp_balance,cxp_estado");
    row("viewtransaccion_cxc_detalle",
        "cia_codigo,cia_descripcion,div_codigo,div_descripcion,loc_codigo,loc_descripcion,"
        "cgr_codigo,cgr_descripcion,cob_codigo,cob_nombre,cob_codigo_cxc,clt_codigo,"
        "clt_nombre_completo,tdo_codigo,tdo_tipo,cxc_codigo,cxc_fecha,cxc_estado,mon_codigo,"
        "fecha_vence_pagare,dcc_monto_sinmora,monto_debito,dcc_cargo");
    row("viewreporte_ingreso",
        "cia_codigo,cia_descripcion,loc_descripcion,loc_codigo,cgr_codigo,cgr_descripcion,"
        "tdo_codigo,cxc_codigo,dia,mes,ano,tdo_descripcion,cxc_concepto,tdo_codigo_referencia,"
        "cxc_codigo_referencia,pag_codigo_referencia,clt_codigo,clt_nombre_completo,cob_codigo_cxc,"
        "cob_nombre_cxc,monto,monto_mora,monto_descuento,cxc_fecha,cxc_estado");
    row("viewnota_cliente", "cia_codigo,clt_codigo,ncl_fecha,ncl_estado,usr_codigo,status_notaid,ncl_codigo");
    row("nota_cliente", "cia_codigo,clt_codigo,status_notaid");
    row("viewfactura_resumencxc",
        "cia_codigo,div_codigo,glo_codigo,loc_codigo,loc_descripcion,clt_codigo,tdo_codigo,"
        "fac_codigo,fac_fecha,tdo_afecta_cxc,balance_actual");
    // Ledger and payroll.
    row("viewdetalle_contable_auxiliar",
        "cia_codigo,cia_descripcion,loc_codigo,div_codigo,div_descripcion,cat_codigo,"
        "cat_descripcion,cat_clase,fecha,mes,tdo_codigo,numero,debito,credito,factor,"
        "ban_codigo,cta_numero,tipo_documento,loc_indicador_estadisticas,glo_codigo,trs_estado");
    // Payroll view columns read by the employee transactions report.
    row("viewnomina",
        "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,emp_codigo,emp_nombre_completo,emp_cedula,"
        "emp_fecha_ingreso,emp_fecha_salida,pos_descripcion,ttr_codigo,ttr_descripcion,tno_codigo,"
        "nom_fecha_inicio,nom_fecha_fin,nom_monto");
}

void TestDemoSchema::readColumns()
{
    QFETCH(QString, relation);
    QFETCH(QString, columns);
    QFETCH(bool, needsRows);
    // Starting at -1 means the row count below is never read as zero by mistake once QFAIL has
    // ended the test.
    int rows = -1;
    try {
        // Any missing column or relation makes the data layer throw, which the catch turns into a
        // failure with its message.
        rows = count(QStringLiteral("select %1 from %2").arg(columns, relation));
    } catch (const rbi::Error &e) {
        QFAIL(qPrintable(QString::fromUtf8(e.what())));
    }
    // Checked only after the select succeeded, so an empty relation is reported apart from a
    // broken one.
    if (needsRows)
        QVERIFY2(rows > 0, qPrintable(relation + QStringLiteral(" has no rows")));
}

void TestDemoSchema::reportStatements_data()
{
    // The statement as separate lines, later joined with newlines.
    QTest::addColumn<QStringList>("lines");
    // Named parameters bound by the connection; the names omit the leading colon.
    QTest::addColumn<SqlParams>("params");

    // Report date ranges are relative to the system date, not to the demo's today.
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearAgo = today.addYears(-1);
    const QString year = QString::number(today.year());
    // The aging windows bind their cut-off as a datetime (T-SQL subtracts
    // the due dates from it).
    const QDateTime cut = today.startOfDay();
    // The same datetime is bound under seven names for the aging statements.
    const SqlParams cutOff = {{"cxc_fecha", cut}, {"fecha1", cut}, {"fecha2", cut}, {"fecha3", cut},
                              {"fecha4", cut},    {"fecha5", cut}, {"fecha6", cut}};

    // Invoice lines and return lines joined by union into one movement list, using T-SQL's isnull,
    // day, month and year, which only run here through the connection's dialect; both halves keep
    // 'R' documents out and filter on company 01, locations 01 and 03, statistics locations and a
    // one-year range.
    QTest::newRow("billing movements")
        << QStringList{"select",
                       "\tfac.cia_codigo,fac.cia_descripcion,fac.loc_codigo,fac.loc_descripcion,fac.cgr_codigo,fac.cgr_descripcion,",
                       "\tfac.clt_codigo,fac.nombre_completo_cliente,fac.tdo_codigo,fac.fac_codigo,fac.fac_fecha,fac.art_codigo,",
                       " day(fac.fac_fecha) dia,month(fac.fac_fecha) mes,year(fac.fac_fecha) ano,",
                       "\tfac.art_descripcion,fac.lin_codigo,fac.lin_descripcion,fac.mar_codigo,fac.mar_descripcion,",
                       "\tfac.ven_nombre,fac.dfa_cantidad,fac.dfa_costo_unitario,fac.costo_unitario_tienda,fac.dfa_precio,",
                       "\tfac.dfa_precio_itbis,fac.dfa_descuento,fac.dfa_subtotal,fac.dfa_impuesto,fac.dfa_neto,",
                       "\tfac.condicion_credito_contado,",
                       "\tisnull(fad.fac_cuotas,0) fac_cuotas,(isnull(fad.fac_anticipo,0)+isnull(fad.fac_inicial,0)) fac_inicial,0 tipo,",
                       " fac.alm_codigo,fac.alm_descripcion,fad.fac_monto_cuotas,",
                       " fac.car_descripcion,fac.tip_descripcion,fac.sup_nombre,fac.tam_descripcion,fac.col_descripcion,fac.art_ano,",
                       " fac.art_codigo_master,fac.sbl_descripcion,fac.id_detalle",
                       "\tfrom vwfacturas_detalle fac left join facturas_desglose fad on fac.cia_codigo = fad.cia_codigo and",
                       "\tfac.loc_codigo = fad.loc_codigo and fac.tdo_codigo = fad.tdo_codigo and fac.fac_codigo = fad.fac_codigo",
                       "where fac.fac_estado <> 'R'",
                       "and fac.cia_codigo = '01'",
                       "and fac.loc_codigo in ('01','03')",
                       " and fac.fac_fecha >= :fac_fechad",
                       " and fac.fac_fecha <= :fac_fechah",
                       "and fac.loc_indicador_estadisticas = 'S'",
                       "union",
                       "select",
                       "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,cgr_codigo,cgr_descripcion,clt_codigo,nombre_completo_cliente,",
                       "tdo_codigo,dev_codigo fac_codigo,dev_fecha fac_fecha,art_codigo,",
                       "day(dev_fecha) dia,month(dev_fecha) mes,year(dev_fecha) ano,",
                       "art_descripcion,lin_codigo,",
                       "lin_descripcion,mar_codigo,mar_descripcion,ven_nombre,dde_cantidad dfa_cantidad,dde_costo_unitario dfa_costo_unitario,",
                       "costo_unitario_tienda,dde_precio dfa_precio,dde_precio_itbis dfa_precio_itbis,dde_descuento dfa_descuento,",
                       "dde_subtotal dfa_subtotal,dde_impuesto dfa_impuesto,dde_neto dfa_neto,condicion_credito_contado,",
                       "0 inicial, 0 cuotas,1 tipo,alm_codigo,alm_descripcion,0 fac_monto_cuotas,",
                       "car_descripcion,tip_descripcion,sup_nombre,tam_descripcion,col_descripcion,art_ano,",
                       "art_codigo_master,sbl_descripcion,id_detalle",
                       "from viewdevoluciones_ventas_detalle",
                       "where dev_estado <> 'R'",
                       "and cia_codigo = '01'",
                       "and loc_codigo in ('01','03')",
                       " and dev_fecha >= :dev_fechad",
                       " and dev_fecha <= :dev_fechah",
                       "and loc_indicador_estadisticas = 'S'",
                       " order by cia_codigo,",
                       "loc_descripcion,fac_fecha,tipo,tdo_codigo,fac_codigo,art_codigo"}
        << SqlParams{{"fac_fechad", yearAgo}, {"fac_fechah", today}, {"dev_fechad", yearAgo}, {"dev_fechah", today}};

    // Groups the year's invoices by cash or credit, computing margin, instalment averages and the
    // share paid up front; isnull and integer division are left to the dialect.
    QTest::newRow("operational summary sales") << QStringList{
        "select max(cia_descripcion) cia_descripcion,",
        "case when fac.tdo_afecta_cxc = 'S' then 'Ventas a Credito' else 'Ventas al Contado' end tipo_venta,",
        "fac.tdo_afecta_cxc,sum(fac.fac_neto) fac_neto,sum(fac.fac_costo) fac_costo,(sum(fac.fac_neto)-sum(fac.fac_costo)) utilidad_ventas,",
        "((sum(fac.fac_neto)-sum(fac.fac_costo))/isnull(sum(fac.fac_neto),1))*100 porciento_utilidad_ventas,count(fac.fac_codigo) cantidad_facturas,",
        "sum(fac.fac_cuotas) cantidad_cuotas,sum(fac.fac_cuotas)/count(fac.fac_codigo) cuotas_promedio,",
        "sum(fac.fac_inicial+fac.fac_anticipo) fac_inicial,((sum(fac.fac_inicial+fac.fac_anticipo)/isnull(sum(fac.fac_neto),1))*100) porciento_inicial",
        "from viewfacturas fac",
        "where fac.cia_codigo = '01'",
        "and (fac.loc_codigo = '01' or fac.loc_codigo = '02') ",
        "and (fac.fac_fecha >= :fechainicio and fac.fac_fecha <= :fechafin)",
        "and fac.fac_estado <> 'R'",
        "and fac.loc_indicador_estadisticas = 'S'",
        "group by fac.tdo_afecta_cxc",
        "order by fac.tdo_afecta_cxc asc"} << SqlParams{{"fechainicio", yearAgo}, {"fechafin", today}};

    // Sums credit note lines (type NC, credit side, cash reconciliation 'S') whose referenced
    // document is invoice-type on the credit side, for active notes since the start of the year
    // two years back.
    QTest::newRow("operational summary refunded initials") << QStringList{
        "select sum(tcd.dcc_monto) dcc_monto",
        "  from transacciones_cxc cxc",
        "inner join tipos_documentos tdo1 on cxc.cia_codigo = tdo1.cia_codigo and cxc.tdo_codigo = tdo1.tdo_codigo",
        " and tdo1.tdo_tipo = 'NC' and tdo1.tdo_debito_credito = 'C' and tdo1.tdo_ind_cuadre_caja = 'S'",
        "inner join transacciones_cxc_detalle tcd on cxc.cia_codigo = tcd.cia_codigo and cxc.loc_codigo = tcd.loc_codigo",
        "and cxc.tdo_codigo = tcd.tdo_codigo and cxc.cxc_codigo = tcd.cxc_codigo",
        "inner join tipos_documentos tdo on tcd.cia_codigo = tdo.cia_codigo",
        "and tcd.tdo_codigo_referencia = tdo.tdo_codigo and tdo.tdo_tipo = 'FT' and tdo.tdo_debito_credito = 'C'",
        "where cxc.cia_codigo = '01'",
        "and cxc.cxc_fecha between :fechainicio and :fechafin",
        "and cxc.cxc_estado = 'A'"} << SqlParams{{"fechainicio", QDate(today.year() - 2, 1, 1)}, {"fechafin", today}};

    // The March columns of the salesperson pivot for the previous year, which the demo must
    // already cover.
    QTest::newRow("sales by salesperson") << QStringList{"select f.*,",
                                                         "f.fac_neto_contado_Marzo fac_neto_contado,",
                                                         "f.fac_neto_credito_Marzo fac_neto_credito,",
                                                         "f.fac_subtotal_contado_Marzo fac_subtotal_contado,",
                                                         "f.fac_subtotal_credito_Marzo fac_subtotal_credito,",
                                                         "f.fac_costo_contado_Marzo fac_costo_contado,",
                                                         "f.fac_costo_credito_Marzo fac_costo_credito",
                                                         " from viewfactura_vendedor_mes_division f",
                                                         "where f.ano = " + QString::number(today.year() - 1),
                                                         "and f.cia_codigo = '01'",
                                                         "order by f.cia_codigo,f.div_codigo"}
                                          << SqlParams{};

    // Sales projection for September of the current year: the company and division labels, then
    // the nine sales measures each aliased to its plain name.
    QStringList projection = {"select f.ano,f.cia_codigo,f.cia_descripcion,f.div_codigo,f.div_descripcion,"};
    for (const char *column :
         {"fac_subtotal", "fac_subtotal_contado", "fac_subtotal_credito", "fac_neto", "fac_neto_contado",
          "fac_neto_credito", "fac_costo", "fac_costo_contado", "fac_costo_credito"})
        projection << QStringLiteral("f.%1_Septiembre %1,").arg(QLatin1String(column));
    // The budget columns join on company, division and year; the left join keeps divisions without
    // a budget.
    projection << "p.total_presupuesto_division_Septiembre total_presupuesto,"
               << "p.monto_credito_division_Septiembre total_presupuesto_credito,"
               << "p.monto_contado_division_Septiembre total_presupuesto_contado"
               << ""
               << " from viewfactura_resumen_mes_division f left join "
               << "viewpresupuesto_venta_division p on "
               << "f.cia_codigo = p.cia_codigo and f.div_codigo = p.div_codigo and f.ano = p.ano"
               << "where f.ano = " + year << "order by f.cia_codigo,f.div_codigo";
    // The empty line in the list only adds a blank line to the joined text.
    QTest::newRow("sales projection") << projection << SqlParams{};

    // Sales versus forecast at the location level: 36 correlated sub-selects.
    QStringList forecast = {"select f.*,"};
    // Three budget families times twelve months, each becoming one correlated sub-select.
    const QStringList prefixes = {"total_presupuesto_localidad_", "monto_credito_localidad_",
                                  "monto_contado_localidad_"};
    for (const QString &prefix : prefixes)
        for (const QString &month : kMonths) {
            const QString column = prefix + month;
            // Each sub-select picks the budget column for the outer row's company and location in
            // the current year.
            forecast << "(select p." + column << "from viewpresupuesto_venta_division_localidad p"
                     << "where p.ano = " + year << "and p.cia_codigo = f.cia_codigo"
                     << "and p.loc_codigo = f.loc_codigo"
                     << ") " + column;
            // A comma follows every sub-select except the last one, the Diciembre contado column,
            // so the select list ends right before the from clause.
            if (!(prefix == prefixes.last() && month == kMonths.last()))
                forecast << ",";
        }
    forecast << " from viewfactura_resumen_mes_localidad f"
             << "where f.ano = " + year << "and f.cia_codigo = '01'"
             << "order by f.cia_codigo,f.div_codigo,upper(f.loc_descripcion),f.glo_codigo";
    QTest::newRow("sales versus forecast") << forecast << SqlParams{};

    // Income versus forecast by division for the current month.
    rbi::budget::IncomeVsForecastParams income;
    // The year as text, inserted into the built statement.
    income.year = year;
    // Two-digit day of the month, such as 05 for the fifth.
    income.day = today.toString("dd");
    // The month name selects which pivot columns the built statement reads.
    income.monthName = kMonths.at(today.month() - 1);
    income.month = today.month();
    QTest::newRow("income versus forecast") << rbi::budget::incomeVsForecastLines(income) << SqlParams{};

    rbi::budget::CurrentInventoryParams inventory;
    // Passed through as given to the inventory statement builder.
    inventory.costMethod = QStringLiteral("P");
    inventory.itbisFactor = 1.18;
    QTest::newRow("current inventory") << rbi::budget::currentInventoryLines(inventory) << SqlParams{};

    // Twelve monthly periods starting a year ago, with company 02 and an empty third field.
    const QStringList suggested = rbi::budget::suggestedOrderLines(
        {rbi::report::monthPeriods(yearAgo, 12), QStringLiteral("02"), QString()});
    // The bound range runs from a year ago to the day before the same date this year, which is
    // exactly twelve months.
    QTest::newRow("suggested purchase order")
        << suggested << SqlParams{{"desdefecha", yearAgo}, {"hastafecha", yearAgo.addYears(1).addDays(-1)}};

    // Pending purchase orders of company 01 over the past year.
    rbi::budget::PurchaseOrdersParams orders;
    orders.company = QStringLiteral("01");
    orders.status = rbi::budget::PurchaseOrdersParams::Status::Pending;
    QTest::newRow("purchase orders") << rbi::budget::purchaseOrdersLines(orders)
                                     << SqlParams{{"fechainicio", yearAgo}, {"fechafin", today}};

    // Default parameters, bound to the shared cut-off datetime.
    QTest::newRow("receivables aging summary")
        << rbi::report::receivablesAgingSummaryLines(rbi::report::ReceivablesAgingParams{}) << cutOff;

    // The detailed aging narrowed to company 02, two locations and DOP, sorted by name.
    rbi::report::ReceivablesAgingParams detail;
    detail.company = QStringLiteral("02");
    detail.locations = QStringList{QStringLiteral("01"), QStringLiteral("02")};
    detail.currency = QStringLiteral("DOP");
    detail.byName = true;
    QTest::newRow("receivables aging detail") << rbi::report::receivablesAgingDetailLines(detail) << cutOff;

    // The payables summary with default parameters and the same cut-off.
    QTest::newRow("payables aging summary")
        << rbi::report::payablesAgingSummaryLines(rbi::report::PayablesAgingParams{}) << cutOff;

    // Detailed collections aging of company 01 over the past year.
    rbi::report::CollectionsAgingParams collections;
    collections.company = QStringLiteral("01");
    collections.detailed = true;
    QTest::newRow("collections aging") << rbi::report::collectionsAgingSheetLines(collections)
                                       << SqlParams{{"dfecha", yearAgo}, {"hfecha", today}};

    // Credit notes on the credit side and debit notes on the debit side from the start of the year
    // two years back, excluding voided ones and with codes from 1 to 100000.
    QTest::newRow("receivables transactions")
        << QStringList{"select cc.* ",
                       "from vwtransacciones_cxc cc",
                       "where cc.cxc_fecha between :cxc_fechad and :cxc_fechah",
                       "and ((cc.tdo_tipo = 'NC' and cc.tdo_debito_credito = 'C')",
                       "or (cc.tdo_tipo = 'ND' and cc.tdo_debito_credito = 'D'))",
                       " and cc.cia_codigo = '01'",
                       " and cc.cxc_codigo >= 1",
                       " and cc.cxc_codigo <= 100000",
                       " and cc.cxc_estado <> 'R'",
                       "order by cc.cia_codigo,cc.cxc_fecha,cc.loc_descripcion,cc.tdo_codigo,cc.cxc_codigo"}
        << SqlParams{{"cxc_fechad", QDate(today.year() - 2, 1, 1)}, {"cxc_fechah", today}};

    // Receipts since the first day of the previous month.
    QTest::newRow("income receipts")
        << QStringList{"select ",
                       "cc.cia_codigo,cc.cia_descripcion,cc.loc_descripcion,cc.loc_codigo,cc.cgr_codigo,",
                       "cc.cgr_descripcion,cc.tdo_codigo,cc.cxc_codigo,cc.dia,cc.mes,cc.ano,cc.tdo_descripcion,",
                       "cc.cxc_concepto,cc.tdo_codigo_referencia,cc.cxc_codigo_referencia,cc.pag_codigo_referencia,",
                       "cc.clt_codigo,cc.clt_nombre_completo,cc.cob_codigo_cxc,cc.cob_nombre_cxc,monto,monto_mora,",
                       "cc.monto_descuento",
                       "from viewreporte_ingreso cc",
                       "where cc.cxc_fecha between :cxc_fechad and :cxc_fechah",
                       " and cc.cxc_estado <> 'R'",
                       "order by cc.cia_codigo,cc.cxc_fecha,cc.loc_descripcion,cc.tdo_codigo,cc.cxc_codigo"}
        << SqlParams{{"cxc_fechad", monthStart.addMonths(-1)}, {"cxc_fechah", today}};

    // Customer notes of status 1 from the past year.
    QTest::newRow("customer notes") << QStringList{"select *", "from viewnota_cliente",
                                                   "where ncl_fecha between :fechad and :fechah",
                                                   "and status_notaid = 1",
                                                   "order by cia_codigo,status_notaid,clt_codigo,ncl_fecha,ncl_codigo"}
                                    << SqlParams{{"fechad", yearAgo}, {"fechah", today}};

    // Credit invoices with a balance above 0.5 whose customer has a note of status 1; this needs
    // such notes and open credit in the same company.
    QTest::newRow("telemarketing")
        << QStringList{"select fac.* from viewfactura_resumencxc fac",
                       "inner join nota_cliente ncl on fac.cia_codigo = ncl.cia_codigo and",
                       "fac.clt_codigo = ncl.clt_codigo and ncl.status_notaid = 1",
                       "where fac.fac_fecha between :fechainicio and :fechafin",
                       "and fac.cia_codigo = '01'",
                       "and fac.tdo_afecta_cxc = 'S'",
                       "and fac.balance_actual > 0.5",
                       "order by fac.cia_codigo,fac.div_codigo,fac.loc_descripcion,fac.tdo_codigo,fac.fac_codigo"}
        << SqlParams{{"fechainicio", QDate(today.year() - 2, 1, 1)}, {"fechafin", today}};

    // Ledger lines of company 02 at location 01 on accounts starting with 6 and of classes 4, 5
    // and 6; the company label switches to the location's name when loc_ind_ncf is 'S'.
    QTest::newRow("ledger detail")
        << QStringList{"select case loc.loc_ind_ncf when 'S' then loc.loc_descripcion else cia.cia_descripcion end cia_descripcion,",
                       "       loc.loc_descripcion,",
                       "       dco.*",
                       "  from companias cia",
                       "inner join localidades loc on cia.cia_codigo = loc.cia_codigo ",
                       "inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and ",
                       "loc.loc_codigo = dco.loc_codigo ",
                       "where 1=1",
                       "and dco.cia_codigo = '02'",
                       "and (dco.loc_codigo = '01')",
                       "and dco.fecha >= :bat_fechad",
                       "and dco.fecha <= :bat_fechah",
                       "and dco.cat_codigo like '6%'",
                       "and dco.cat_clase in (4,5,6)",
                       " order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.tdo_codigo,dco.numero"}
        << SqlParams{{"bat_fechad", yearAgo}, {"bat_fechah", today}};

    // Net movement (debit less credit, times factor) per account and division, in total and per
    // month.
    QStringList ledgerMonthly = {
        "select cia_codigo,div_codigo,max(div_descripcion) div_descripcion,",
        "cat_codigo,max(cat_descripcion) cat_descripcion,max(cia_descripcion) cia_descripcion,",
        "sum((debito-credito)*factor) total,"};
    // For i = 3 this adds "sum(case when mes = 3 then (debito-credito)*factor else 0 end) marzo,";
    // the twelfth column gets no comma.
    for (int i = 1; i <= 12; ++i)
        ledgerMonthly << QStringLiteral("sum(case when mes = %1 then (debito-credito)*factor else 0 end) %2%3")
                             .arg(i)
                             .arg(kMonths.at(i - 1).toLower(), i < 12 ? "," : "");
    // Only posted entries (trs_estado 'A') of location group 01 over the past year.
    ledgerMonthly << "from viewdetalle_contable_auxiliar"
                  << "where 1=1"
                  << "and glo_codigo = '01'"
                  << "and fecha between :bat_fechad and :bat_fechah"
                  << "and trs_estado = 'A'"
                  << ""
                  << "group by cat_codigo,cia_codigo,div_codigo"
                  << "order by cat_codigo,cia_codigo,div_codigo";
    QTest::newRow("ledger by division") << ledgerMonthly << SqlParams{{"bat_fechad", yearAgo}, {"bat_fechah", today}};

    // Payroll amounts for the previous calendar year, grouped by employee, location and
    // transaction type.
    QTest::newRow("employee transactions")
        << QStringList{"select",
                       "cia_codigo,loc_codigo,emp_codigo,ttr_codigo,max(cia_descripcion) cia_descripcion,",
                       "max(loc_descripcion) loc_descripcion,max(emp_nombre_completo) nombre_completo,",
                       "max(emp_cedula) emp_cedula,max(emp_fecha_ingreso) emp_fecha_ingreso,",
                       "max(emp_fecha_salida) emp_fecha_salida,max(ttr_descripcion) ttr_descripcion,",
                       "max(pos_descripcion) pos_descripcion,sum(nom_monto) nom_monto",
                       "from viewnomina",
                       "where nom_fecha_inicio >= :fecha_inicio",
                       "and nom_fecha_fin <= :fecha_fin",
                       "and cia_codigo = '01'",
                       "group by emp_codigo,cia_codigo,loc_codigo,ttr_codigo",
                       "order by emp_codigo,cia_codigo,loc_codigo,ttr_codigo"}
        << SqlParams{{"fecha_inicio", QDate(today.year() - 1, 1, 1)}, {"fecha_fin", QDate(today.year() - 1, 12, 31)}};

    // Old-style comma joins of groups, group entries and group users of the BI module for the
    // first company and user 1; companiaid is compared with the number 01.
    QTest::newRow("menu permissions") << QStringList{"select gru.*,",
                                                     "      grd.*,",
                                                     "      gou.*",
                                                     " from grupo_opciones gru,",
                                                     "      grupo_opciones_detalle grd,",
                                                     "      grupo_opciones_usuario gou",
                                                     "where gru.companiaid = 01",
                                                     "  and gru.modulo     = 'BI'",
                                                     "  and grd.id_grupo_opciones = gru.id_grupo_opciones",
                                                     "  and gou.id_grupo_opciones = gru.id_grupo_opciones",
                                                     "  and gou.usuarioid = 1"}
                                      << SqlParams{};

    // Active products of company 01 and inventory type 01 whose description contains an a, with
    // price including tax and total stock across warehouses.
    QTest::newRow("product search")
        << QStringList{"select art.*,art.art_precio*(1+(isnull(art.art_porciento_itbis,0)/100)) art_precio_itbis,",
                       "(select sum(ara.ara_existencia) from articulos_almacen ara",
                       "where ara.cia_codigo = art.cia_codigo and ara.art_codigo = art.art_codigo) ara_existencia",
                       "  from articulos art",
                       " where art.cia_codigo = '01'",
                       " and art.tpi_codigo = '01'",
                       "   and upper(art.art_descripcion) like upper('%a%')",
                       "and art.art_estado = 'A'",
                       " order by art.art_descripcion"}
        << SqlParams{};

    // USD to DOP rates up to today, ordered by date.
    QTest::newRow("exchange rate") << QStringList{"select *",
                                                  "  from monedas_conversion",
                                                  " where mon_codigo = 'USD'",
                                                  "   and mon_codigo_base = 'DOP'",
                                                  "   and fecha <= :mon_fecha",
                                                  " order by mon_codigo,mon_codigo_base,fecha"}
                                   << SqlParams{{"mon_fecha", today}};
}

void TestDemoSchema::reportStatements()
{
    QFETCH(QStringList, lines);
    QFETCH(SqlParams, params);
    int rows = 0;
    try {
        // Lines are joined with newlines, so each line ends where the report's own text breaks it.
        rows = count(lines.join(QLatin1Char('\n')), params);
    } catch (const rbi::Error &e) {
        QFAIL(qPrintable(QString::fromUtf8(e.what())));
    }
    // A statement that runs but returns nothing means the demo lacks the data this report shows.
    QVERIFY2(rows > 0, "the demo gives this report no rows");
}

// The data layer recognises a view's date column by the name of a base
// column declared DATE/DATETIME: every view column with such a name holds
// Julian day numbers, and no other view column is named like a date.
void TestDemoSchema::dateColumnsAreNamedAsDates()
{
    // Lower-cased names of table columns whose declared type contains DATE, such as DATE or
    // DATETIME.
    QSet<QString> dateNames;
    auto tables = m_connection.select(
        QStringLiteral("select lower(p.name) from sqlite_schema m, pragma_table_info(m.name) p"
                       " where m.type = 'table' and upper(p.type) like '%DATE%'"));
    QVector<QVariant> row;
    while (tables->fetch(row))
        dateNames.insert(row.at(0).toString());
    // Sanity check that the schema query found the date columns at all.
    QVERIFY(dateNames.contains(QStringLiteral("fac_fecha")));

    QList<std::pair<QString, QString>> viewColumns;
    // Every column of every view, with the column names lower-cased to compare with dateNames.
    auto views = m_connection.select(QStringLiteral(
        "select m.name, lower(p.name) from sqlite_schema m, pragma_table_info(m.name) p where m.type = 'view'"));
    while (views->fetch(row))
        viewColumns.append({row.at(0).toString(), row.at(1).toString()});
    // A small count would mean the schema query missed the views, so a minimum is required before
    // checking them.
    QVERIFY(viewColumns.size() > 500);
    for (const auto &[view, column] : viewColumns) {
        if (dateNames.contains(column)) {
            // The column is double-quoted because view columns include names such as tamaño and
            // año; limit 1 stops at the first value that is neither real nor null.
            const int wrong = count(
                QStringLiteral("select 1 from %1 where typeof(\"%2\") not in ('real', 'null') limit 1")
                    .arg(view, column));
            QVERIFY2(wrong == 0, qPrintable(view + "." + column + " holds values that are not dates"));
        } else {
            // A view column whose name contains fecha must also be a base date column's name, or
            // the data layer would not recognise it as a date.
            QVERIFY2(!column.contains(QLatin1String("fecha")), qPrintable(view + "." + column + " looks like a date"));
        }
    }
}

// Runs the test object under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestDemoSchema)
#include "tst_demoschema.moc"
