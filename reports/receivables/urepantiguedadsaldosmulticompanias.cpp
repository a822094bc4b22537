#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"

#include "common/datamodulo.h"
#include "common/report/cutoffdatefield.h"
#include "common/report/locationmemo.h"
#include "common/report/where.h"
#include "common/validadores.h"
#include "output/outputservices.h"
#include "reports/receivables/agingsql.h"

#include <QLineEdit>

namespace rbi {

ui::WindowIdentity TFRepAntiguedadSaldosMultiCompanias::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniAntiguedaddeSaldos1"),
                              QStringLiteral("TFRepAntiguedadSaldosMultiCompanias"),
                              QStringLiteral("FRepAntiguedadSaldosMultiCompanias"),
                              QStringLiteral("Antiguedad de Saldo Cuentas por Cobrar"))
        .inMenu(QStringLiteral("mniCuentasporCobrar1"), 10, QStringLiteral("Antiguedad de Saldos Clientes"))
        .writes(
            {ui::workbook(QStringLiteral("t_antiguedad_saldos_cxc_detalle.xlsx"),
                          QStringLiteral("antiguedad_saldos_cxc_detalle.xlsx"), {QStringLiteral("rgTipo=Detallado")}),
             ui::workbook(QStringLiteral("t_antiguedad_saldos_cxc_resumen.xlsx"),
                          QStringLiteral("antiguedad_saldos_cxc_resumen.xlsx"), {QStringLiteral("rgTipo=Resumido")})});
}

TFRepAntiguedadSaldosMultiCompanias::TFRepAntiguedadSaldosMultiCompanias(QWidget *parent)
    : report::AgingReportWindow(windowIdentity(), parent)
    , cliente(this, QStringLiteral("clt_codigo"), QStringLiteral("editcliente"),
              [](const QString &code) { return ValidarCliente(code); })
    , cobrador(this, QStringLiteral("cob_codigo"), QStringLiteral("editcobrador"),
               [](const QString &code) { return ValidarCobrador(code); })
    , grupo(this, QStringLiteral("cgr_codigo"), QStringLiteral("editgrupo"),
            [](const QString &code) { return ValidarGrupoCliente(code); })
    , qrydatos(QStringLiteral("qrydatos"), &dm().vizEziraruvav, this)
{
    // The result only streams into the spreadsheet: keep one row in memory.
    qrydatos.setUniDirectional(true);

    layoutParameters({
        row(QStringLiteral("Compañía"), compania),
        row(QStringLiteral("Localidad"), *mmoLocalidad),
        row(QStringLiteral("Status"), status),
        row(QStringLiteral("Cliente"), cliente),
        row(QStringLiteral("Cobrador"), cobrador),
        row(QStringLiteral("Moneda"), moneda),
        row(QStringLiteral("Grupo"), grupo),
        row(QStringLiteral("Fecha"), *editcxc_fecha_corte),
    });
}

TFRepAntiguedadSaldosMultiCompanias::~TFRepAntiguedadSaldosMultiCompanias() = default;

void TFRepAntiguedadSaldosMultiCompanias::limpiar()
{
    report::AgingReportWindow::limpiar();
    cliente.clear();
}

QStringList TFRepAntiguedadSaldosMultiCompanias::seleccion() const
{
    report::Where where(QStringLiteral("cxc."));
    where.raw(QStringLiteral("where cxc.cxc_fecha <= :cxc_fecha"))
        .equals(QStringLiteral("cia_codigo"), compania)
        .orLines(QStringLiteral("loc_codigo"), mmoLocalidad->codes())
        .equals(QStringLiteral("clt_codigo"), cliente, report::Where::Spaced)
        .raw({QStringLiteral(" and cxc.cxc_balance > 0.05"), QStringLiteral("   and cxc.cxc_estado <> 'R'")})
        .equals(QStringLiteral("mon_codigo"), moneda, report::Where::Spaced)
        .equals(QStringLiteral("cgr_codigo"), grupo, report::Where::Spaced)
        .equals(QStringLiteral("cob_codigo"), cobrador, report::Where::Spaced)
        .raw({QStringLiteral("   and cxc.tdo_tipo = 'FT'"), QStringLiteral("   and cxc.tdo_debito_credito = 'D'")});
    return where.lines();
}

void TFRepAntiguedadSaldosMultiCompanias::GetDetalle()
{
    QStringList lines{QStringLiteral("select cxc.*,char(39)+pag_codigo pagcodigo,")};
    lines << report::agingBucketLines(QStringLiteral(":fecha%1 - cxc_fecha_vence"), QStringLiteral("cxc_balance"),
                                      report::BucketSum::No, false);
    lines << QStringLiteral("from vwtransacciones_cxc cxc");
    lines << seleccion();
    if (ordenPorNombre())
        lines << QStringLiteral(" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.clt_nombres,cxc.clt_apellidos,"
                                "cxc.tdo_codigo,cxc.cxc_codigo,cxc.cxc_item");
    else
        lines << QStringLiteral(" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.clt_codigo,"
                                "cxc.tdo_codigo,cxc.cxc_codigo,cxc.cxc_item");

    if (!openQuery(qrydatos, lines, editcxc_fecha_corte->params(), QStringLiteral("No se encontraron registros:1")))
        return;
    escribirHoja(identity().outputs.at(0).templateName, identity().outputs.at(0).fileName);
}

void TFRepAntiguedadSaldosMultiCompanias::GetResumen()
{
    QStringList lines{
        QStringLiteral("select cia_codigo,max(cia_descripcion) cia_descripcion,loc_codigo,"),
        QStringLiteral("max(div_codigo) div_codigo,max(div_descripcion) div_descripcion,"),
        QStringLiteral(
            "max(glo_codigo) glo_codigo,max(glo_descripcion) glo_descripcion,max(stc_descripcion) stc_descripcion,"),
        QStringLiteral(
            "max(loc_descripcion) loc_descripcion,max(cgr_codigo) cgr_codigo,max(cgr_descripcion) cgr_descripcion,"),
        QStringLiteral(
            "clt_codigo,max(clt_nombre_completo) clt_nombre_completo,max(cob_codigo) cob_codigo,max(cob_nombre) cob_nombre,"),
        // One row per customer and currency: pesos and dollars are never added.
        QStringLiteral("mon_codigo,"),
        QStringLiteral("sum(cxc_monto_original) cxc_monto_original,sum(cxc_balance) cxc_balance,"),
    };
    lines << report::agingBucketLines(QStringLiteral(":fecha%1 - cxc_fecha_vence"), QStringLiteral("cxc_balance"),
                                      report::BucketSum::Yes, true);
    lines << QStringLiteral("(select max(cc.cxc_fecha_ultimo_pago) from transacciones_cxc cc")
          << QStringLiteral("where cc.cia_codigo = cxc.cia_codigo and cc.clt_codigo = cxc.clt_codigo")
          << QStringLiteral(") cxc_fecha_ultimo_pago") << QStringLiteral("from vwtransacciones_cxc cxc");
    lines << seleccion();
    lines << QStringLiteral("group by cia_codigo,loc_codigo,clt_codigo,mon_codigo")
          << QStringLiteral("order by cia_codigo,loc_descripcion,clt_codigo");

    if (!openQuery(qrydatos, lines, editcxc_fecha_corte->params(),
                   QStringLiteral("No se encontraron registros: resumen")))
        return;
    escribirHoja(identity().outputs.at(1).templateName, identity().outputs.at(1).fileName);
}

void TFRepAntiguedadSaldosMultiCompanias::escribirHoja(const QString &plantilla, const QString &archivo)
{
    output::SpreadsheetOutput hoja;
    hoja.templateName = plantilla;
    hoja.fileName = archivo;
    hoja.dataSets = {{QStringLiteral("qrydatos"), &qrydatos}};
    hoja.namedValues = {{QStringLiteral("fechadecorte"), editcxc_fecha_corte->text()}};
    // The sheet groups by currency, then company: amounts of different
    // currencies are never added, each currency gets its own general total.
    hoja.leadingColumns = {{QStringLiteral("qrydatos"), QStringLiteral("mon_codigo")}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
