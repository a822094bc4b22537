#include "common/report/reportwindow.h"

#include "common/report/codefield.h"
#include "common/report/parameterform.h"
#include "common/report/reportrun.h"
#include "data/dataset.h"
#include "data/messages.h"
#include "output/band/bandlayout.h"
#include "output/gridexport.h"
#include "output/outputservices.h"

#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "common/ui/taborder.h"
#include "common/validadores.h"
#include "data/error.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>

namespace rbi::report {

ReportWindow::ReportWindow(const ui::WindowIdentity &identity, QWidget *parent)
    : ui::ChildWindow(parent)
    , btnImprimir(new QPushButton(QStringLiteral("&Imprimir"), this))
    , btnLimpiar(new QPushButton(QStringLiteral("&Limpiar"), this))
    , m_identity(identity)
{
    setObjectName(identity.objectName);
    setWindowTitle(identity.caption);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnLimpiar->setObjectName(QStringLiteral("btnLimpiar"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnLimpiar, &QPushButton::clicked, this, [this] { guarded([this] { btnLimpiarClick(); }); });
}

ReportWindow::Row ReportWindow::row(const QString &label, ReportParameter &parameter)
{
    return {label, parameter.widgets(), &parameter};
}

ReportWindow::Row ReportWindow::row(const QString &label, QWidget *widget)
{
    return {label, {widget}, nullptr};
}

ReportWindow::Row ReportWindow::also(ReportParameter &parameter)
{
    return {QString(), {}, &parameter};
}

void ReportWindow::addParameter(ReportParameter &parameter)
{
    if (!m_parameters.contains(&parameter))
        m_parameters << &parameter;
}

void ReportWindow::withoutLimpiar()
{
    delete btnLimpiar;
    btnLimpiar = nullptr;
}

void ReportWindow::layoutParameters(const QList<Row> &rows, const QList<QWidget *> &strip)
{
    m_rows = rows;
    m_strip = strip;
    ParameterForm form(this);
    QList<QWidget *> order;
    for (const Row &r : rows) {
        if (r.parameter)
            addParameter(*r.parameter);
        if (r.widgets.isEmpty())
            continue;
        form.addRow(r.label, r.widgets.value(0), r.widgets.value(1));
        for (int i = 2; i < r.widgets.size(); ++i)
            form.addRow(QString(), r.widgets.at(i));
        order << r.widgets;
    }
    if (!strip.isEmpty())
        form.addStrip(strip);
    QList<QWidget *> buttons{btnImprimir};
    if (btnLimpiar)
        buttons << btnLimpiar;
    form.addButtons(buttons);
    order << strip << buttons;

    setKeyboardOrder(order);
}

void ReportWindow::setKeyboardOrder(const QList<QWidget *> &widgets)
{
    ui::chainTabOrder(widgets);
    m_firstField = nullptr;
    for (QWidget *widget : widgets) {
        const QList<QWidget *> stops = ui::tabStops(widget);
        if (!stops.isEmpty()) {
            m_firstField = stops.first();
            break;
        }
    }
}

void ReportWindow::showEvent(QShowEvent *event)
{
    ui::ChildWindow::showEvent(event);
    // The window opens with the focus on its first field, wherever the
    // toolkit's focus chain happens to begin.
    if (!m_shown && m_firstField && m_firstField->isEnabled()) {
        m_shown = true;
        m_firstField->setFocus();
    }
}

void ReportWindow::btnImprimirClick()
{
    if (m_running)
        return;
    m_running = true;
    guarded([this] { runReport(); });
    m_running = false;
}

QList<QWidget *> ReportWindow::inputFields() const
{
    QList<QWidget *> candidates;
    for (const Row &r : m_rows) {
        if (r.parameter)
            candidates << r.parameter->widgets();
        candidates << r.widgets;
    }
    candidates << m_strip;
    for (const ReportParameter *parameter : m_parameters)
        candidates << parameter->widgets();
    // Only widgets that take a value, each once.
    const QList<QWidget *> takers = ChildWindow::inputFields();
    QList<QWidget *> fields;
    for (QWidget *widget : std::as_const(candidates))
        if (widget && takers.contains(widget) && !fields.contains(widget))
            fields << widget;
    return fields;
}

void ReportWindow::runReport()
{
    ReportRun watch(this, {btnImprimir, btnLimpiar});
    // Nothing typed with control characters reaches a statement, also when
    // the field was never left.
    for (QWidget *field : inputFields()) {
        try {
            ui::checkTypedText(field);
        } catch (const Refusal &) {
            field->setFocus();
            throw;
        }
        // A parameter laid out as a plain widget makes its check all the same.
        if (auto *parameter = dynamic_cast<ReportParameter *>(field); parameter && !m_parameters.contains(parameter))
            parameter->check();
    }
    for (ReportParameter *parameter : std::as_const(m_parameters))
        parameter->check();
    checkParameters();
    run();
}

void ReportWindow::btnLimpiarClick()
{
    limpiar();
}

void ReportWindow::limpiar()
{
    resetParameters();
}

void ReportWindow::resetParameters()
{
    for (ReportParameter *parameter : std::as_const(m_parameters))
        parameter->reset();
}

void ReportWindow::onActivate()
{
    for (ReportParameter *parameter : std::as_const(m_parameters))
        parameter->activate();
}

void ReportWindow::onSessionChanged()
{
    for (ReportParameter *parameter : std::as_const(m_parameters))
        parameter->sessionChanged();

    // The checks run the fields' exit handlers, which may take the focus
    // back to a field that refuses its code: the focus stays where it was.
    QPointer<QWidget> focus = QApplication::focusWidget();
    for (ReportParameter *parameter : std::as_const(m_parameters)) {
        auto *field = dynamic_cast<CodeField *>(parameter);
        if (!field || !field->edit() || !field->isFilled() || field->column() == QLatin1String("cia_codigo"))
            continue;
        bool refused = false;
        {
            QuietMessages quiet;
            refused = !ui::runOnExit(field->edit()) || quiet.said()
                || DescripcionNoExiste(field->description()->text());
        }
        if (refused)
            field->clear();
    }
    if (focus && QApplication::focusWidget() != focus)
        focus->setFocus();
}

bool ReportWindow::openQuery(data::DataSet &query, const QStringList &lines,
                             const QList<QPair<QString, QVariant>> &params, const QString &emptyMessage)
{
    query.reopen(lines, params);
    if (!emptyMessage.isEmpty() && query.eof()) {
        showMessage(emptyMessage);
        return false;
    }
    return true;
}

QStringList ReportWindow::filterDescriptions() const
{
    QStringList lines;
    const auto add = [&lines](const QString &text) {
        if (!text.trimmed().isEmpty())
            lines << text.trimmed();
    };
    const auto describeWidget = [&](const QString &label, QWidget *widget) {
        if (auto *group = qobject_cast<ui::RadioGroup *>(widget)) {
            // A group without a caption or a label of its own says nothing
            // the reader could place (such groups change nothing in the output).
            const QString caption = QString(group->title().isEmpty() ? label : group->title()).remove(QLatin1Char('&'));
            if (!group->currentText().isEmpty() && !caption.trimmed().isEmpty())
                add(caption + QStringLiteral(": ") + group->currentText().remove(QLatin1Char('&')));
        } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
            if (box->isChecked())
                add(box->text().remove(QLatin1Char('&')));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            if (!edit->text().trimmed().isEmpty() && edit->focusPolicy() != Qt::NoFocus)
                add(label + QStringLiteral(": ") + edit->text().trimmed());
        }
    };
    // A parameter laid out over several rows (a date range's "desde" and
    // "hasta") describes itself once, through also(): its widgets are not
    // described again row by row.
    QSet<QWidget *> described;
    for (const Row &r : m_rows) {
        if (r.parameter) {
            for (QWidget *widget : r.parameter->widgets())
                described.insert(widget);
        }
    }
    for (const Row &r : m_rows) {
        if (r.parameter) {
            add(r.parameter->describe(r.label));
            continue;
        }
        for (QWidget *widget : r.widgets) {
            if (!described.contains(widget))
                describeWidget(r.label, widget);
        }
    }
    for (QWidget *widget : m_strip)
        describeWidget(QString(), widget);
    return lines;
}

QString ReportWindow::writeSpreadsheet(const output::SpreadsheetOutput &output)
{
    for (const auto &value : output.namedValues)
        if (value.first.compare(QLatin1String("filtros"), Qt::CaseInsensitive) == 0)
            return output::writeSpreadsheet(output, &aReportName);
    output::SpreadsheetOutput withFilters = output;
    withFilters.namedValues.append({QStringLiteral("filtros"), filtersText()});
    return output::writeSpreadsheet(withFilters, &aReportName);
}

QString ReportWindow::filtersText() const
{
    const QStringList filters = filterDescriptions();
    return filters.isEmpty() ? QStringLiteral("Sin filtros")
                             : QStringLiteral("Filtros: ") + filters.join(QStringLiteral("; "));
}

QStringList ReportWindow::reportHeading() const
{
    return {windowTitle(), filtersText(),
            QStringLiteral("Emitido el ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"))};
}

QString ReportWindow::exportGrid(output::ExportGrid &grid, const QString &fileName)
{
    // A grid export has no template to carry a heading: it gets the window's
    // title, filters and the date it was written.
    grid.setHeading(reportHeading());
    return output::exportGrid(grid, fileName, &aReportName);
}

void ReportWindow::printBand(output::BandReport &report)
{
    // Every printed report carries the print date and time and "Página n de
    // m" at the foot of its pages, and its heading's filter memo (if any)
    // shows the filters it ran with.
    output::standardPageFooter(report);
    output::fillFilters(report, filterDescriptions());
    output::imprimir(report);
}

} // namespace rbi::report
