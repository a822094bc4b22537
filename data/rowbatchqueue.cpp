/*
 * Guards every field with one mutex and wakes all waiters on one condition variable after any
 * change, so push, take and the finish waits each re-check their own condition. Batches go from
 * push into m_batches and out through take; used batches return through giveBack into m_spares,
 * and takeSpare hands them back to the reader to refill. finish records the end and an optional
 * error, which take raises only once the queue has drained; close empties both lists, and every
 * push after it fails.
 */
#include "data/rowbatchqueue.h"

#include <algorithm>

namespace rbi::data {

RowBatchQueue::RowBatchQueue(int capacity)
    : m_capacity(std::max(1, capacity))
{ }

bool RowBatchQueue::push(RowBatch &&batch)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return isClosed() || !m_bounded || int(m_batches.size()) < m_capacity; });
    if (isClosed())
        return false;
    m_batches.push_back(std::move(batch));
    m_changed.notify_all();
    return true;
}

void RowBatchQueue::finish(std::exception_ptr error)
{
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    m_error = std::move(error);
    m_changed.notify_all();
}

RowBatch RowBatchQueue::takeSpare()
{
    const std::lock_guard lock(m_mutex);
    if (m_spares.empty())
        return {};
    RowBatch batch = std::move(m_spares.back());
    m_spares.pop_back();
    return batch;
}

RowBatchQueue::Taken RowBatchQueue::take(RowBatch &batch, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, wait, [&] { return !m_batches.empty() || m_finished; }))
        return Taken::TimedOut;
    if (!m_batches.empty()) {
        batch = std::move(m_batches.front());
        m_batches.pop_front();
        // Wakes a reader waiting in push for room.
        m_changed.notify_all();
        return Taken::Batch;
    }
    if (m_error) {
        // Raised once; the result ends after it.
        const std::exception_ptr error = std::exchange(m_error, nullptr);
        std::rethrow_exception(error);
    }
    return Taken::End;
}

void RowBatchQueue::giveBack(RowBatch &&batch)
{
    const std::lock_guard lock(m_mutex);
    // One spare per batch that may wait, and one being filled.
    if (int(m_spares.size()) <= m_capacity)
        m_spares.push_back(std::move(batch));
}

void RowBatchQueue::removeBound()
{
    const std::lock_guard lock(m_mutex);
    m_bounded = false;
    m_changed.notify_all();
}

void RowBatchQueue::close()
{
    const std::lock_guard lock(m_mutex);
    m_closed.store(true, std::memory_order_relaxed);
    m_batches.clear();
    m_spares.clear();
    m_changed.notify_all();
}

bool RowBatchQueue::isFinished() const
{
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

bool RowBatchQueue::waitFinished(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, wait, [&] { return m_finished; });
}

} // namespace rbi::data
