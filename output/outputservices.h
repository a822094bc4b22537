#pragma once
// The report output services every report window ends in.
//
// Spreadsheet output (a report's print button, after its queries are open):
//
//   if (rbi::output::noRecordsFound(*qrydatos))   // only in reports that test it
//       return;
//   rbi::output::SpreadsheetOutput out;
//   out.templateName = "/template/t_antiguedad_saldos_cxc_resumen.xls";
//   out.fileName = "antiguedad_saldos_cxc_resumen.xls";
//   out.dataSets = {{"qrydatos", qrydatos}};
//   out.namedValues = {{"fechadecorte", fecha}};
//   rbi::output::writeSpreadsheet(out, &aReportName);
//
// fills the template into the documents folder (".xls" names become ".xlsx"
// with the same stem), replacing the previous file only when the new one is
// complete, stores the path in the window's field and opens the file with
// AbrirEnExcel. A failure raises rbi::Error, leaves the old file as it was
// and opens nothing.
//
// Grid export (a window's ExportGrid, without a template):
//
//   rbi::output::exportGrid(*dbgDetalle, "AntiguedadDetalleCXP.xlsx", &aReportName);
//
// writes the grid's rows into the documents folder the same way: the folder
// is created when missing, the file is written beside the target and
// replaces it only when complete, and the written file is announced like
// every other output (it is not opened).
//
// Band report output: imprimir(rep1) lays the report out and shows it in a
// maximised preview window.
//
// Automation mode (setBatchMode): spreadsheet files are written but not
// opened, and a band report is written as "<window object name>.pdf" in the
// documents folder instead of previewed; each written file is announced as
// the line "archivo: PATH".

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace rbi::data {
class DataSet;
}

namespace rbi::output {

class BandReport;
class ExportGrid;
class XlsxTemplate;

// --- folders and names ----------------------------------------------------------

// The documents folder path of an output file name (".xls" -> ".xlsx").
QString documentPath(const QString &fileName);
// The folders searched for templates, in order: the base folder's
// "template/", the "templates/" folder beside the program, the source tree's
// templates folder.
QStringList templateFolders();
// The file of a template named as the reports name it ("/template/t_x.xls");
// raises rbi::Error naming the template when no folder has it.
QString templatePath(const QString &templateName);

// --- spreadsheet output ---------------------------------------------------------

// Shows "No se encontraron registros." and returns true when the data set has
// no rows (a closed data set counts as empty).
bool noRecordsFound(rbi::data::DataSet &dataSet,
                    const QString &message = QStringLiteral("No se encontraron registros."));

struct SpreadsheetOutput {
    QString templateName; // "/template/t_x.xls"
    QString fileName; // "x.xls"
    QList<QPair<QString, rbi::data::DataSet *>> dataSets; // by component name
    // The members below are optional: "= {}" lets a window leave them out of
    // its brace list without a missing-initializer warning.
    QList<QPair<QString, QVariant>> namedValues = {};
    // Data set name → a column its rows are written stably ordered by first
    // (e.g. the currency, so that each currency's rows stay together under
    // their own total); the data set's order holds within each value.
    QList<QPair<QString, QString>> leadingColumns = {};
};

// Fills, writes, stores the written path in *reportPath (when given) and
// opens the file. Returns the path. Raises rbi::Error on failure.
QString writeSpreadsheet(const SpreadsheetOutput &output, QString *reportPath = nullptr);
// The same with the window's own template component, its named values and
// data sets already set.
QString writeSpreadsheet(XlsxTemplate &engine, const QString &templateName, const QString &fileName,
                         QString *reportPath = nullptr);

// --- grid export ------------------------------------------------------------------

// Exports the grid to fileName in the documents folder (".xls" -> ".xlsx"),
// stores the path in *reportPath (when given), announces the file and, when
// the rows took several worksheets, says so. Returns the path. Raises
// rbi::Error naming the folder when the documents folder cannot be created,
// and rbi::Error when the file cannot be written (the old file stays).
QString exportGrid(ExportGrid &grid, const QString &fileName, QString *reportPath = nullptr);

// --- band report output ------------------------------------------------------------

// Shows the report in its preview window (maximised), or in automation mode
// writes it as PDF. Raises rbi::Error when the report cannot be laid out or
// written.
void imprimir(BandReport &report);
// The PDF a band report is written to in automation mode.
QString batchPdfPath(const BandReport &report);

// --- automation mode ------------------------------------------------------------------

// printLine receives the "archivo: PATH" lines; by default they go to stdout.
void setBatchMode(bool on, std::function<void(const QString &)> printLine = {});
bool batchMode();
// Announces a file the program wrote without opening it (the grid export):
// in automation mode the line "archivo: PATH"; otherwise the written-file
// notifier (the main window's status bar names the file).
void announceWrittenFile(const QString &path);
// Tells the user that a report took several worksheets of its workbook
// because one holds no more than rowLimit rows; nothing for one worksheet.
void announceSheetSpan(int sheets, int rowLimit);

// Told of every file written (opened or not) outside automation mode: the
// main window shows the path in its status bar. Empty: nobody is told.
void setWrittenFileNotifier(std::function<void(const QString &path)> notifier);

// How AbrirEnExcel starts the spreadsheet application; returns false when it
// could not. The default uses LibreOffice when installed, otherwise the
// desktop's handler for the file (Excel by association on Windows). Tests
// replace it; an empty function restores the default.
using SpreadsheetLauncher = std::function<bool(const QString &path)>;
void setSpreadsheetLauncher(SpreadsheetLauncher launcher);

} // namespace rbi::output

namespace rbi {

// Opens a written spreadsheet file in the spreadsheet application. When none
// can be started, a message says where the file was written (the file stays).
// In automation mode it only announces the file.
void AbrirEnExcel(const QString &path);

// Maximises the report's preview window (called from the report's
// preview-creation handler).
void MaximizarVistaPrevia(output::BandReport &report);

} // namespace rbi
