#include "reports/sales/urepmovimientosfacturacion.h"

#include "common/datamodulo.h"
#include "common/report/datetext.h"
#include "common/report/locationmemo.h"
#include "common/report/where.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/error.h"
#include "output/outputservices.h"

#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>

namespace rbi {

BillingMovementsWindow::BillingMovementsWindow(const ui::WindowIdentity &identity, bool withLocationGroup,
                                               QWidget *parent)
    : report::ReportWindow(identity, parent)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"), report::companyCheck())
    , mmoLocalidad(new report::LocationMemo(this))
    , documento(this, QStringLiteral("tdo_codigo"), QStringLiteral("editdocumento"),
                [this](const QString &) { return ValidarTipoDocumento(documento.edit()); })
    , fechas(this, QStringLiteral("editfac_fechad"), QStringLiteral("editfac_fechah"),
             report::DateRangeField::EmptyRule::Allowed)
    , rgOrden(new ui::RadioGroup(QStringLiteral("Ordenado por"), {QStringLiteral("Localidad"), QStringLiteral("Fecha")},
                                 this))
    , qryReporte(QStringLiteral("qryReporte"), &dm().puntoventa, this)
    , m_withGroup(withLocationGroup)
{
    // The result only streams into the spreadsheet: keep one row in memory.
    qryReporte.setUniDirectional(true);
    mmoLocalidad->setFixedHeight(QFontMetrics(mmoLocalidad->font()).lineSpacing() * 4 + 12);
    mmoLocalidad->setMaximumWidth(120);
    rgOrden->setObjectName(QStringLiteral("rgOrden"));
    rgOrden->setItemIndex(0);
    rgOrden->setColumns(2);
    // The order is always by location.
    rgOrden->setEnabled(false);

    QList<Row> rows{row(QStringLiteral("Compañía"), compania), row(QStringLiteral("Localidad"), mmoLocalidad)};
    if (m_withGroup) {
        // The group is checked in the session's company (not the typed one);
        // a group that is not found is removed, so it restricts nothing.
        grupo = report::CodeField(
            this, QStringLiteral("glo_codigo"), QStringLiteral("editgrupo"),
            [](const QString &code) {
                const QString description = DescripcionGrupoLocalidad(session().CompaniaActual, code);
                if (description.trimmed().isEmpty())
                    throw Refusal(QStringLiteral("Grupo de localidad no encontrado."));
                return description;
            },
            report::CodeField::Miss::ClearCode);
        rows << row(QStringLiteral("Grupo Loc."), grupo);
    }
    rows << row(QStringLiteral("Tipo Documento"), documento)
         << Row{QStringLiteral("Desde Fecha"), {fechas.fromEdit()}, &fechas}
         << Row{QStringLiteral("Hasta Fecha"), {fechas.toEdit()}, nullptr};
    layoutParameters(rows, {rgOrden});
}

BillingMovementsWindow::~BillingMovementsWindow() = default;

void BillingMovementsWindow::onActivate()
{
    report::ReportWindow::onActivate();
    // An empty date is refilled with today each time the window becomes active.
    for (QLineEdit *edit : {fechas.fromEdit(), fechas.toEdit()})
        if (edit->text().trimmed().isEmpty())
            edit->setText(report::dateText(QDate::currentDate()));
}

void BillingMovementsWindow::limpiar()
{
    // Every text and memo field becomes empty, the dates included.
    LimpiarCampos(this);
}

QStringList BillingMovementsWindow::ReporteDetalladoSql() const
{
    // Company, location group and locations restrict the invoices (alias
    // "fac.") and the returns (no alias) alike.
    report::Where filters;
    filters.equals(QStringLiteral("cia_codigo"), compania);
    if (m_withGroup)
        filters.equals(QStringLiteral("glo_codigo"), grupo);
    filters.in(QStringLiteral("loc_codigo"), mmoLocalidad->codes());

    QStringList lines{
        QStringLiteral("select"),
        QStringLiteral(
            "\tfac.cia_codigo,fac.cia_descripcion,fac.loc_codigo,fac.loc_descripcion,fac.cgr_codigo,fac.cgr_descripcion,"),
        QStringLiteral(
            "\tfac.clt_codigo,fac.nombre_completo_cliente,fac.tdo_codigo,fac.fac_codigo,fac.fac_fecha,fac.art_codigo,"),
        QStringLiteral(" day(fac.fac_fecha) dia,month(fac.fac_fecha) mes,year(fac.fac_fecha) ano,"),
        QStringLiteral("\tfac.art_descripcion,fac.lin_codigo,fac.lin_descripcion,fac.mar_codigo,fac.mar_descripcion,"),
        QStringLiteral(
            "\tfac.ven_nombre,fac.dfa_cantidad,fac.dfa_costo_unitario,fac.costo_unitario_tienda,fac.dfa_precio,"),
        QStringLiteral("\tfac.dfa_precio_itbis,fac.dfa_descuento,fac.dfa_subtotal,fac.dfa_impuesto,fac.dfa_neto,"),
        QStringLiteral("\tfac.condicion_credito_contado,"),
        QStringLiteral(
            "\tisnull(fad.fac_cuotas,0) fac_cuotas,(isnull(fad.fac_anticipo,0)+isnull(fad.fac_inicial,0)) fac_inicial,0 tipo,"),
        QStringLiteral(" fac.alm_codigo,fac.alm_descripcion,fad.fac_monto_cuotas,"),
        QStringLiteral(
            " fac.car_descripcion,fac.tip_descripcion,fac.sup_nombre,fac.tam_descripcion,fac.col_descripcion,fac.art_ano,"),
        QStringLiteral(" fac.art_codigo_master,fac.sbl_descripcion,fac.id_detalle"),
        QStringLiteral(
            "\tfrom vwfacturas_detalle fac left join facturas_desglose fad on fac.cia_codigo = fad.cia_codigo and"),
        QStringLiteral(
            "\tfac.loc_codigo = fad.loc_codigo and fac.tdo_codigo = fad.tdo_codigo and fac.fac_codigo = fad.fac_codigo"),
        QStringLiteral("where fac.fac_estado <> 'R'"),
    };
    lines << filters.lines(QStringLiteral("fac."));
    lines << report::Where(QStringLiteral("fac."))
                 .equals(QStringLiteral("tdo_codigo"), documento, report::Where::Spaced)
                 .lines();
    if (!fechas.fromIsEmpty())
        lines << QStringLiteral(" and fac.fac_fecha >= :fac_fechad");
    if (!fechas.toIsEmpty())
        lines << QStringLiteral(" and fac.fac_fecha <= :fac_fechah");
    lines << QStringLiteral("and fac.loc_indicador_estadisticas = 'S'");

    lines
        << QStringLiteral("union") << QStringLiteral("select")
        << QStringLiteral(
               "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,cgr_codigo,cgr_descripcion,clt_codigo,nombre_completo_cliente,")
        << QStringLiteral("tdo_codigo,dev_codigo fac_codigo,dev_fecha fac_fecha,art_codigo,")
        << QStringLiteral("day(dev_fecha) dia,month(dev_fecha) mes,year(dev_fecha) ano,")
        << QStringLiteral("art_descripcion,lin_codigo,")
        << QStringLiteral(
               "lin_descripcion,mar_codigo,mar_descripcion,ven_nombre,dde_cantidad dfa_cantidad,dde_costo_unitario dfa_costo_unitario,")
        << QStringLiteral(
               "costo_unitario_tienda,dde_precio dfa_precio,dde_precio_itbis dfa_precio_itbis,dde_descuento dfa_descuento,")
        << QStringLiteral(
               "dde_subtotal dfa_subtotal,dde_impuesto dfa_impuesto,dde_neto dfa_neto,condicion_credito_contado,")
        << QStringLiteral("0 inicial, 0 cuotas,1 tipo,alm_codigo,alm_descripcion,0 fac_monto_cuotas,")
        << QStringLiteral("car_descripcion,tip_descripcion,sup_nombre,tam_descripcion,col_descripcion,art_ano,")
        << QStringLiteral("art_codigo_master,sbl_descripcion,id_detalle")
        << QStringLiteral("from viewdevoluciones_ventas_detalle") << QStringLiteral("where dev_estado <> 'R'");
    lines << filters.lines();
    // A return is selected by the type of the document it refers to.
    lines << report::Where().equals(QStringLiteral("tdo_codigo_referencia"), documento, report::Where::Spaced).lines();
    if (!fechas.fromIsEmpty())
        lines << QStringLiteral(" and dev_fecha >= :dev_fechad");
    if (!fechas.toIsEmpty())
        lines << QStringLiteral(" and dev_fecha <= :dev_fechah");
    lines << QStringLiteral("and loc_indicador_estadisticas = 'S'") << QStringLiteral(" order by cia_codigo,");
    if (rgOrden->itemIndex() == 1)
        lines << QStringLiteral("fac_fecha,loc_codigo,tipo,tdo_codigo,fac_codigo,art_codigo");
    else
        lines << QStringLiteral("loc_descripcion,fac_fecha,tipo,tdo_codigo,fac_codigo,art_codigo");
    return lines;
}

void BillingMovementsWindow::run()
{
    ReporteDetallado();
}

void BillingMovementsWindow::ReporteDetallado()
{
    QList<QPair<QString, QVariant>> params;
    const QDate desde = fechas.from();
    const QDate hasta = fechas.to();
    if (desde.isValid())
        params << qMakePair(QStringLiteral("fac_fechad"), QVariant(desde));
    if (hasta.isValid())
        params << qMakePair(QStringLiteral("fac_fechah"), QVariant(hasta));
    if (desde.isValid())
        params << qMakePair(QStringLiteral("dev_fechad"), QVariant(desde));
    if (hasta.isValid())
        params << qMakePair(QStringLiteral("dev_fechah"), QVariant(hasta));
    if (!openQuery(qryReporte, ReporteDetalladoSql(), params))
        return;

    const QString todas = QStringLiteral("TODAS");
    const QStringList codes = mmoLocalidad->codes();
    output::SpreadsheetOutput hoja;
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryReporte"), &qryReporte}};
    hoja.namedValues = {
        {QStringLiteral("fecha"), fechas.rangeText()},
        // The other filters, for the report's heading.
        {QStringLiteral("compania"),
         compania.isFilled() ? compania.text().trimmed() + QStringLiteral(" - ") + compania.description()->text()
                             : todas},
        {QStringLiteral("localidades"), codes.isEmpty() ? todas : codes.join(QStringLiteral(", "))},
        {QStringLiteral("documento"),
         documento.isFilled() ? documento.text().trimmed() + QStringLiteral(" - ") + documento.description()->text()
                              : QStringLiteral("TODOS")},
        {QStringLiteral("grupo"),
         m_withGroup && grupo.isFilled() ? grupo.text().trimmed() + QStringLiteral(" - ") + grupo.description()->text()
                                         : todas},
    };
    writeSpreadsheet(hoja);
}

Tfrepmovimientosfacturacion::Tfrepmovimientosfacturacion(QWidget *parent)
    : BillingMovementsWindow(windowIdentity(), false, parent)
{ }

ui::WindowIdentity Tfrepmovimientosfacturacion::windowIdentity()
{
    return ui::WindowIdentity(
               QStringLiteral("mniMovimientosdeFacturacin1"), QStringLiteral("Tfrepmovimientosfacturacion"),
               QStringLiteral("frepmovimientosfacturacion"), QStringLiteral("Reporte de Movimientos de Facturación"))
        .inMenu(QStringLiteral("mniFacturacin1"), 10, QStringLiteral("Movimientos de Facturación"))
        .writes({ui::workbook(QStringLiteral("t_movimientosfacturacion.xls"),
                              QStringLiteral("Reporte de Movimientos de Facturación.xls"))});
}

TfrepmovimientosfacturacionGL::TfrepmovimientosfacturacionGL(QWidget *parent)
    : BillingMovementsWindow(windowIdentity(), true, parent)
{ }

ui::WindowIdentity TfrepmovimientosfacturacionGL::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("MovimientosFacturacinGL1"),
                              QStringLiteral("TfrepmovimientosfacturacionGL"),
                              QStringLiteral("frepmovimientosfacturacionGL"),
                              QStringLiteral("Reporte de Movimientos de Facturación (GL)"))
        .inMenu(QStringLiteral("mniFacturacin1"), 20, QStringLiteral("Mov. Fact. (Grupo Localidad)"))
        .writes({ui::workbook(QStringLiteral("t_movimientosfacturacion.xls"),
                              QStringLiteral("Reporte de Movimientos de Facturación.xls"))});
}

} // namespace rbi
