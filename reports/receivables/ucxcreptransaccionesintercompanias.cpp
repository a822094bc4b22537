/*
 * Defines the intercompany income receipts window. It declares the menu entry and a single
 * workbook output, keeps a forward-only query, and takes the base window's selection under the
 * viewreporte_ingreso head. Its run opens the documents and writes them to that workbook.
 */
#include "reports/receivables/ucxcreptransaccionesintercompanias.h"

#include "common/datamodulo.h"
#include "output/outputservices.h"
#include "reports/receivables/receivabledocumentssql.h"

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
    return report::incomeReceiptsHead();
}

void TFCxcRepTransaccionesIntercompanias::run()
{
    // openDocuments binds both dates and shows the message itself when nothing is found, so run
    // only has to stop.
    if (!openDocuments(qryreporte, QStringLiteral("No hay registros con el criterio especificado.")))
        return;
    output::SpreadsheetOutput hoja;
    // Output 0 is the only workbook the identity declares.
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryreporte"), &qryreporte}};
    // "fecha" carries the range text built from the two date fields.
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
