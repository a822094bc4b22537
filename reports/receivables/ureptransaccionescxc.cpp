/*
 * Runs the receivables transactions report on top of DocumentosCxcWindow, which supplies the
 * shared fields and opens the documents with an empty date answered by a message. This class
 * contributes the head of the statement through headLines and, in run, writes the rows and both
 * dates into the single workbook output.
 */
#include "reports/receivables/ureptransaccionescxc.h"

#include "common/datamodulo.h"
#include "output/outputservices.h"
#include "reports/receivables/receivabledocumentssql.h"

#include <QLineEdit>

namespace rbi {

ui::WindowIdentity TfrepTransaccionesCxc::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniransacciones1"), QStringLiteral("TfrepTransaccionesCxc"),
                              QStringLiteral("frepTransaccionesCxc"),
                              QStringLiteral("Reporte de Transacciones de Cuentas por Cobrar"))
        .inMenu(QStringLiteral("mniCuentasporCobrar1"), 20, QStringLiteral("Transacciones"))
        .writes({ui::workbook(QStringLiteral("t_transacciones_cxc.xls"), QStringLiteral("transacciones_cxc.xls"))});
}

TfrepTransaccionesCxc::TfrepTransaccionesCxc(QWidget *parent)
    : DocumentosCxcWindow(windowIdentity(), report::DateRangeField::EmptyRule::Message, parent)
    , qrydatos(QStringLiteral("qrydatos"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qrydatos.setUniDirectional(true);
}

QStringList TfrepTransaccionesCxc::headLines() const
{
    // Only the opening of the statement comes from here, through receivableTransactionsHead().
    return report::receivableTransactionsHead();
}

void TfrepTransaccionesCxc::run()
{
    // With no rows, or a failed open, the message is shown and no workbook is written.
    if (!openDocuments(qrydatos, QStringLiteral("No se encontraron registros.")))
        return;
    output::SpreadsheetOutput hoja;
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qrydatos"), &qrydatos}};
    // The dates are passed as the edits' text, exactly as typed, in two named values instead of
    // one range text.
    hoja.namedValues = {{QStringLiteral("fechainicio"), fechas.fromEdit()->text()},
                        {QStringLiteral("fechafin"), fechas.toEdit()->text()}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
