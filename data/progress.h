#pragma once
// Progress of long operations and their cancellation.
//
// While a report runs, one observer is installed (the report run's progress
// dialog). The data layer and the output engines call reportProgress() often
// (a query step, every few hundred rows written); it returns false when the
// user asked to cancel, and the caller then stops and raises rbi::Cancelled.
// Without an observer it returns true at once and costs one pointer test.

#include <QString>
#include <QtGlobal>

namespace rbi::data {

class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // what: "Consultando…", "Escribiendo fila"; done/total: -1 when unknown.
    // Returns false to cancel.
    virtual bool progress(const QString &what, qint64 done, qint64 total) = 0;
    // Whether cancellation was asked for (without processing events).
    virtual bool cancelled() const = 0;
};

void setProgressObserver(ProgressObserver *observer);
ProgressObserver *progressObserver();

// True to go on; false when the user cancelled.
bool reportProgress(const QString &what, qint64 done = -1, qint64 total = -1);

// reportProgress() that raises rbi::Cancelled when the user cancelled.
void checkCancelled(const QString &what, qint64 done = -1, qint64 total = -1);

// Installs an observer for the lifetime of the scope, restoring the previous one.
class ProgressScope {
public:
    explicit ProgressScope(ProgressObserver *observer);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

private:
    ProgressObserver *m_previous;
};

} // namespace rbi::data
