#include "reports/receivables/ucxcreptransaccionesintercompanias.h"

#include "common/datamodulo.h"
#include "output/outputservices.h"
#include "reports/receivables/receivabledocumentssql.h"

namespace rbi {

ui::WindowIdentity TFCxcRepTransaccionesIntercompanias::windowIdentity()
{
    return {QStringLiteral("mniRecibosdeIngresos1"), QStringLiteral("TFCxcRepTransaccionesIntercompanias"),
            QStringLiteral("FCxcRepTransaccionesIntercompanias"),
            QStringLiteral("Reporte de Recibos de Ingresos Intercompañías")};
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
    return report::incomeReceiptsHead();
}

void TFCxcRepTransaccionesIntercompanias::run()
{
    if (!openDocuments(qryreporte, QStringLiteral("No hay registros con el criterio especificado.")))
        return;
    output::SpreadsheetOutput hoja;
    hoja.templateName = QStringLiteral("/template/t_recibos_ingresos.xls");
    hoja.fileName = QStringLiteral("Reporte de recibos de ingresos.xls");
    hoja.dataSets = {{QStringLiteral("qryreporte"), &qryreporte}};
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
