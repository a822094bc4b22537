#pragma once
// A bounded queue of row batches between the thread that reads a result and
// the thread that uses its rows. The reading side waits while the queue is
// full, so memory stays flat however long the result; the using side waits
// while it is empty. An error met while reading travels behind the rows read
// before it and is raised to the user in its place. Either side may stop
// early: the reader by finishing, the user by closing the queue, after which
// every push fails and the reader returns.

#include <QVariant>
#include <QVector>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

namespace rbi::data {

using RowBatch = QVector<QVector<QVariant>>;

class RowBatchQueue {
public:
    // capacity: batches that may wait to be used (at least one).
    explicit RowBatchQueue(int capacity);
    RowBatchQueue(const RowBatchQueue &) = delete;
    RowBatchQueue &operator=(const RowBatchQueue &) = delete;

    // --- reading side
    // Queues batch, waiting for room; false (batch dropped) once closed.
    bool push(RowBatch &&batch);
    // No more rows; error, when set, is raised after the rows queued before.
    void finish(std::exception_ptr error = nullptr);
    // The user has closed the queue: the reader should stop soon.
    bool isClosed() const { return m_closed.load(std::memory_order_relaxed); }
    // A batch the user has finished with, to be filled again (its rows keep
    // their vectors and strings); empty when none is spare.
    RowBatch takeSpare();

    // --- using side
    enum class Taken { Batch, End, TimedOut };
    // The next batch into batch; End once the reader has finished and every
    // batch was taken; TimedOut when nothing came within wait. Raises the
    // reader's error where it stands in the result.
    Taken take(RowBatch &batch, std::chrono::milliseconds wait);
    // Hands a used batch back for takeSpare().
    void giveBack(RowBatch &&batch);
    // From now on the reader never waits for room (the rest of the result
    // is wanted in memory).
    void removeBound();
    // Stops the reader: pending and later batches are dropped.
    void close();
    // Whether the reader has finished (the queue may still hold batches).
    bool isFinished() const;
    // Waits up to wait for the reader to finish; true when it has.
    bool waitFinished(std::chrono::milliseconds wait);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<RowBatch> m_batches;
    std::vector<RowBatch> m_spares;
    int m_capacity;
    bool m_bounded = true;
    bool m_finished = false;
    std::exception_ptr m_error;
    std::atomic<bool> m_closed{false};
};

} // namespace rbi::data
