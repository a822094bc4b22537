#include "reports/receivables/ucxcreptransaccionesintercompanias.h"

#include "common/datamodulo.h"
#include "output/outputservices.h"

namespace rbi {

ui::WindowIdentity TFCxcRepTransaccionesIntercompanias::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniRecibosdeIngresos1"),
                              QStringLiteral("TFCxcRepTransaccionesIntercompanias"),
                              QStringLiteral("FCxcRepTransaccionesIntercompanias"),
                              QStringLiteral("Reporte de Recibos de Ingresos Intercompañías"))
        .inMenu(QStringLiteral("mniIngresos1"), 10, QStringLiteral("Recibos de Ingresos"))
        .writes({ui::workbook(QStringLiteral("t_recibos_ingresos.xls"),
                              QStringLiteral("Reporte de recibos de ingresos.xls"))});
}

TFCxcRepTransaccionesIntercompanias::TFCxcRepTransaccionesIntercompanias(QWidget *parent)
    : DocumentosCxcWindow(windowIdentity(), report::DateRangeField::EmptyRule::FocusOnly, parent)
    , qryreporte(QStringLiteral("qryreporte"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryreporte.setUniDirectional(true);
}

QStringList TFCxcRepTransaccionesIntercompanias::headLines() const
{
    return {
        QStringLiteral("select "),
        QStringLiteral("cc.cia_codigo,cc.cia_descripcion,cc.loc_descripcion,cc.loc_codigo,cc.cgr_codigo,"),
        QStringLiteral("cc.cgr_descripcion,cc.tdo_codigo,cc.cxc_codigo,cc.dia,cc.mes,cc.ano,cc.tdo_descripcion,"),
        QStringLiteral("cc.cxc_concepto,cc.tdo_codigo_referencia,cc.cxc_codigo_referencia,cc.pag_codigo_referencia,"),
        QStringLiteral("cc.clt_codigo,cc.clt_nombre_completo,cc.cob_codigo_cxc,cc.cob_nombre_cxc,monto,monto_mora,"),
        QStringLiteral("cc.monto_descuento"),
        QStringLiteral("from viewreporte_ingreso cc"),
        QStringLiteral("where cc.cxc_fecha between :cxc_fechad and :cxc_fechah"),
    };
}

void TFCxcRepTransaccionesIntercompanias::run()
{
    if (!openDocuments(qryreporte, QStringLiteral("No hay registros con el criterio especificado.")))
        return;
    output::SpreadsheetOutput hoja;
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryreporte"), &qryreporte}};
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
