#include "common/report/reportwindow.h"

#include "common/messages.h"
#include "common/report/parameterform.h"
#include "common/report/reportrun.h"
#include "data/dataset.h"
#include "output/outputservices.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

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

    QWidget *previous = nullptr;
    for (QWidget *widget : order) {
        if (!widget || widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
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

void ReportWindow::runReport()
{
    ReportRun watch(this, {btnImprimir, btnLimpiar});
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

QString ReportWindow::writeSpreadsheet(const output::SpreadsheetOutput &output)
{
    return output::writeSpreadsheet(output, &aReportName);
}

void ReportWindow::printBand(output::BandReport &report)
{
    output::imprimir(report);
}

} // namespace rbi::report
