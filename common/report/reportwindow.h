#pragma once
// ReportWindow: the base of every report window.
//
// A window
//  1. names itself with its identity (object name and caption, declared once);
//  2. creates its parameters (CodeField, LocationMemo, DateRangeField,
//     YearField, MonthList, LookupChain, UserLocationsList, radio groups ...)
//     and lists them in screen order with layoutParameters(): that order is
//     also the tab order, and the listed parameters are reset by "Limpiar",
//     checked before any SQL and told when the window becomes active;
//  3. composes its statements and names its output in run().
//
// The base owns "Imprimir" (`btnImprimir`) and "Limpiar" (`btnLimpiar`; a
// window may rename them, e.g. `btn1`/`btn2`) and runs a report as
//   checks of every parameter → run() → the window's output,
// inside a ReportRun: busy cursor, buttons disabled (a second click does
// nothing), progress dialog with "Cancelar" for long runs. An rbi::Error
// raised anywhere stops the run and is shown; rbi::Abort stops it silently.
//
// Helpers for run():
//   if (!openQuery(qrydatos, lines, {{"fecha", fecha}})) return;   // "No se encontraron registros."
//   if (!openQuery(qrydatos, lines, fechas.params("fechad", "fechah"))) return;
//   writeSpreadsheet({template, file, {{"qrydatos", &qrydatos}}, {{"ano", year}}});
//   exportGrid(*dbgDetalle, "AntiguedadDetalleCXP.xlsx");
//   printBand(rep1);

#include "common/report/reportparameter.h"
#include "common/ui/childwindow.h"
#include "common/ui/windowidentity.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPushButton;

namespace rbi::data {
class DataSet;
}
namespace rbi::output {
class BandReport;
class ExportGrid;
struct SpreadsheetOutput;
} // namespace rbi::output

namespace rbi::report {

class ReportWindow : public ui::ChildWindow {
    Q_OBJECT
public:
    // The full path of the last file written (aReportName).
    QString aReportName;

    // The click handlers of the two buttons (also callable from tests).
    void btnImprimirClick();
    void btnLimpiarClick();

    QPushButton *btnImprimir;
    QPushButton *btnLimpiar;

    const ui::WindowIdentity &identity() const { return m_identity; }
    // The registered parameters, in screen order.
    const QList<ReportParameter *> &parameters() const { return m_parameters; }
    // The filters the report runs with, one text per restricting parameter
    // or option, in screen order, each with its label; joined with "; " they
    // are the named value "filtros" that every written spreadsheet receives
    // for its heading.
    QStringList filterDescriptions() const;
    // The filters line of an output's heading: "Filtros: a; b" or "Sin filtros".
    QString filtersText() const;
    // The heading of an output written without a template (a grid export):
    // the window's caption, the filters line and the date and time it was
    // written.
    QStringList reportHeading() const;

    // The field the window opens with the focus on (where its keyboard
    // order starts), or nullptr.
    QWidget *firstField() const { return m_firstField; }

    // The widgets of the declared parameters and of the laid-out rows and
    // strip that take a value (not the description boxes), in tab order.
    QList<QWidget *> inputFields() const override;

protected:
    ReportWindow(const ui::WindowIdentity &identity, QWidget *parent);

    // A row of the parameter area: a label and the widgets beside it.
    struct Row {
        QString label;
        QList<QWidget *> widgets;
        ReportParameter *parameter = nullptr;
    };
    // A parameter with its label (its widgets in order; a description box
    // goes on the right).
    static Row row(const QString &label, ReportParameter &parameter);
    // A plain widget (radio group, check box ...) with its label.
    static Row row(const QString &label, QWidget *widget);
    // A parameter shown on several rows (e.g. "Desde"/"Hasta" of a date range):
    // give the parameter once with also() and its widgets row by row.
    static Row also(ReportParameter &parameter);

    // Lays the rows out top to bottom, then `strip` side by side (radio
    // groups), then the buttons at the bottom right; sets the tab order in
    // that order; registers the rows' parameters.
    void layoutParameters(const QList<Row> &rows, const QList<QWidget *> &strip = {});
    // Registers a parameter that is laid out by the window itself.
    void addParameter(ReportParameter &parameter);
    // Sets the keyboard order (chained with ui::chainTabOrder) for a window
    // whose order is not the screen order of layoutParameters(); the window
    // opens with the focus on the first of them.
    void setKeyboardOrder(const QList<QWidget *> &widgets);
    // For a window that has no "Limpiar": removes the button before
    // layoutParameters() (btnLimpiar becomes null).
    void withoutLimpiar();

    // The report: compose the statements, open them, hand them to the output.
    virtual void run() = 0;
    // What "Limpiar" does: by default every listed parameter's reset(); a
    // window whose "Limpiar" resets only some of them overrides it.
    virtual void limpiar();
    void resetParameters();
    // Extra checks before run(), after every parameter's own check.
    virtual void checkParameters() { }

    // close → set SQL → set params → open: the one way a window opens its
    // statements. The date fields give their parameters (DateRangeField::
    // params(), CutOffDateField::params()). When the result is empty and
    // emptyMessage is not empty, shows it and returns false; with an empty
    // emptyMessage an empty result returns true.
    bool openQuery(data::DataSet &query, const QStringList &lines, const QList<QPair<QString, QVariant>> &params = {},
                   const QString &emptyMessage = QStringLiteral("No se encontraron registros."));

    // Writes a filled template into the documents folder, stores its path in
    // aReportName and opens it (see output::writeSpreadsheet).
    QString writeSpreadsheet(const output::SpreadsheetOutput &output);
    // Exports a grid (output::ExportGrid) into the documents folder under
    // the window's heading (reportHeading()), stores its path in aReportName
    // and announces it (see output::exportGrid). Returns the path.
    QString exportGrid(output::ExportGrid &grid, const QString &fileName);
    // Shows a band report in its preview (a PDF in automation mode). The
    // report gets the standard page footer (print date and time, "Página n
    // de m") unless it has a page footer of its own, and its `memFiltros`
    // heading memo (BandCursor::filters()) the filterDescriptions().
    void printBand(output::BandReport &report);

    void onActivate() override;
    void showEvent(QShowEvent *event) override;
    // After a change of the session's company or location: every parameter
    // reloads what it took from the session (sessionChanged()), then every
    // filled code field is checked again, without a word, in the new
    // company; a code the new company does not have is cleared, so that no
    // field keeps a description or a code of the previous company. Company
    // codes are left alone: they do not depend on the session's company.
    void onSessionChanged() override;

private:
    void runReport();

    ui::WindowIdentity m_identity;
    QList<ReportParameter *> m_parameters;
    QList<Row> m_rows;
    QList<QWidget *> m_strip;
    bool m_running = false;
    QPointer<QWidget> m_firstField; // where the focus starts when the window opens
    bool m_shown = false;
};

} // namespace rbi::report
