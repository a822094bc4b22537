/*
 * The single progress observer lives in one file-level pointer, which setProgressObserver() and
 * ProgressScope both write and reportProgress() reads on every call.
 */
#include "data/progress.h"

#include "data/error.h"

namespace rbi::data {

namespace {
ProgressObserver *g_observer = nullptr;
}

void setProgressObserver(ProgressObserver *observer)
{
    g_observer = observer;
}

ProgressObserver *progressObserver()
{
    return g_observer;
}

bool reportProgress(const QString &what, qint64 done, qint64 total)
{
    // Without an observer the answer is always to go on.
    return !g_observer || g_observer->progress(what, done, total);
}

void checkCancelled(const QString &what, qint64 done, qint64 total)
{
    if (!reportProgress(what, done, total))
        throw Cancelled();
}

ProgressScope::ProgressScope(ProgressObserver *observer)
    : m_previous(g_observer)
{
    // Nested scopes restore correctly only if they end in reverse order.
    g_observer = observer;
}

ProgressScope::~ProgressScope()
{
    g_observer = m_previous;
}

} // namespace rbi::data
