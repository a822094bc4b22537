#pragma once
// One run of a report (query, then fill / band layout / export), watched by
// the user:
//  - the busy cursor at once and the window's buttons disabled, so that one
//    click gives one run;
//  - past about half a second, a progress dialog in Spanish with what is
//    happening ("Consultando…", "Escribiendo fila 120,000 de 345,172") and
//    "Cancelar"; the rest of the program keeps repainting;
//  - "Cancelar" makes the data layer and the writers stop (they raise
//    rbi::Cancelled), nothing is written and the previous file stays.
// In automation mode no dialog is shown.
//
// A ReportRun lives on the stack for the duration of the run; it installs
// itself as the data layer's progress observer.

#include "data/progress.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace rbi::report {

class ReportRun : public data::ProgressObserver {
public:
    // disabled: the widgets to disable for the run (the window's buttons).
    explicit ReportRun(QWidget *window, const QList<QWidget *> &disabled = {});
    ~ReportRun() override;
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    bool progress(const QString &what, qint64 done, qint64 total) override;
    bool cancelled() const override { return m_cancelled; }

    // Whether some report run is active in the program.
    static bool active();

    // The delay before the dialog shows (milliseconds); tests shorten it.
    static void setDialogDelay(int milliseconds);

    // The dialog's text: "what n de N" when the total is known, otherwise
    // "what n" (or "what") with the time elapsed since the run began.
    static QString progressText(const QString &what, qint64 done, qint64 total, qint64 elapsedMs);

private:
    void showDialog();

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_disabled;
    QProgressDialog *m_dialog = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    bool m_cancelled = false;
    data::ProgressScope m_scope;
};

} // namespace rbi::report
