#include "common/report/reportrun.h"

#include "data/connection.h"
#include "output/band/displayformat.h"

#include "output/outputservices.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

namespace rbi::report {

namespace {
int g_dialogDelay = 500;
int g_activeRuns = 0;
// How often the event loop is given a turn during a run (milliseconds).
constexpr qint64 EventInterval = 50;

// Counts in the program's own number format, the one of its reports:
// comma thousands ("703,500"), never the dot a reader here takes for
// decimals.
QString thousands(qint64 n)
{
    return output::DisplayFormat::formatNumber(double(n), QStringLiteral("#,0"));
}

} // namespace

// "Escribiendo fila 120,000 de 345,172" when the total is known; otherwise
// the time the run has taken, so that a long count still shows movement:
// "Escribiendo fila 572,750 (1:05 transcurrido)".
QString ReportRun::progressText(const QString &what, qint64 done, qint64 total, qint64 elapsedMs)
{
    QString text = what;
    if (done >= 0)
        text += QLatin1Char(' ') + thousands(done);
    if (done >= 0 && total > 0)
        return text + QStringLiteral(" de ") + thousands(total);
    const qint64 seconds = elapsedMs / 1000;
    const QString clock = seconds >= 3600
        ? QStringLiteral("%1:%2:%3")
              .arg(seconds / 3600)
              .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
              .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text + QStringLiteral(" (") + clock + QStringLiteral(" transcurrido)");
}

ReportRun::ReportRun(QWidget *window, const QList<QWidget *> &disabled)
    : m_window(window)
    , m_scope(this)
{
    ++g_activeRuns;
    m_clock.start();
    for (QWidget *widget : disabled) {
        if (widget && widget->isEnabled()) {
            widget->setEnabled(false);
            m_disabled << widget;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ReportRun::~ReportRun()
{
    delete m_dialog;
    QApplication::restoreOverrideCursor();
    for (const QPointer<QWidget> &widget : m_disabled)
        if (widget)
            widget->setEnabled(true);
    // A run that stopped half-way through a streamed result (an error, a
    // cancel) leaves nothing open behind it: the result would hold the
    // connection, and on the embedded database a read lock that blocks
    // everyone else's saves while the program sits idle.
    if (--g_activeRuns == 0)
        data::Connection::releaseAllResults();
}

bool ReportRun::active()
{
    return g_activeRuns > 0;
}

void ReportRun::setDialogDelay(int milliseconds)
{
    g_dialogDelay = milliseconds;
}

void ReportRun::showDialog()
{
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setWindowTitle(QStringLiteral("Reportería (BI)"));
    m_dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setRange(0, 0);
    m_dialog->setMinimumWidth(360);
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { m_cancelled = true; });
    m_dialog->show();
}

bool ReportRun::progress(const QString &what, qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    const qint64 now = m_clock.elapsed();
    if (now - m_lastEvents < EventInterval)
        return true;
    m_lastEvents = now;
    if (output::batchMode())
        return true;
    if (!m_dialog && now >= g_dialogDelay)
        showDialog();
    if (m_dialog) {
        m_dialog->setLabelText(progressText(what, done, total, now));
        if (total > 0 && done >= 0) {
            if (m_dialog->maximum() != 1000)
                m_dialog->setRange(0, 1000);
            m_dialog->setValue(int(qMin<qint64>(1000, done * 1000 / total)));
        }
        // The dialog is application-modal: input reaches only "Cancelar".
        QApplication::processEvents();
    } else {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_cancelled;
}

} // namespace rbi::report
