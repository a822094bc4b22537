/*
 * Runs the producer on a thread of its own, which fills the RowBatchQueue and then finishes it,
 * normally or with the exception it caught. The owning thread hands out rows one at a time from
 * the current batch and gives each spent batch back to the queue. Every timed-out wait reports
 * progress, and a cancel stops the thread before Cancelled is thrown.
 */
#include "data/backgroundreader.h"

#include "data/error.h"
#include "data/progress.h"

namespace rbi::data {

namespace {

// How long the owning thread waits for rows before it reports progress
// again (and sees a cancel).
constexpr std::chrono::milliseconds kProgressWait(100);

} // namespace

BackgroundReader::BackgroundReader(Producer producer, int capacity)
    : m_queue(capacity)
{
    // The thread starts only after m_queue is built. The lambda captures this, so the reader must
    // outlive the thread, which stop() ensures.
    m_thread = std::thread([this, producer = std::move(producer)] {
        try {
            producer(m_queue);
            m_queue.finish();
        } catch (...) {
            // The producer's exception is stored in the queue, so next() raises it only after the
            // rows queued before it.
            m_queue.finish(std::current_exception());
        }
    });
}

BackgroundReader::~BackgroundReader()
{
    stop();
}

void BackgroundReader::stop()
{
    // Closing comes first: a producer blocked on a full queue then fails its push and returns, so
    // the join cannot hang.
    m_queue.close();
    if (m_thread.joinable())
        m_thread.join();
}

bool BackgroundReader::next(QVector<QVariant> &row)
{
    // Loops while the batch is spent; an empty batch just leads to another take.
    while (m_next >= m_current.size()) {
        if (!m_current.isEmpty()) {
            m_queue.giveBack(std::move(m_current));
            m_current = RowBatch();
        }
        m_next = 0;
        RowBatch batch;
        switch (m_queue.take(batch, kProgressWait)) {
        case RowBatchQueue::Taken::Batch:
            m_current = std::move(batch);
            break;
        case RowBatchQueue::Taken::End:
            if (m_thread.joinable())
                m_thread.join();
            return false;
        case RowBatchQueue::Taken::TimedOut:
            // Reached every 100 ms without rows, so a cancel is seen promptly.
            if (!reportProgress(QStringLiteral("Consultando…"))) {
                stop();
                throw Cancelled();
            }
            break;
        }
    }
    row.swap(m_current[m_next++]);
    return true;
}

void BackgroundReader::readToEnd()
{
    // Unbounding the queue lets the producer buffer the whole rest without waiting on the reader.
    m_queue.removeBound();
    while (!m_queue.waitFinished(kProgressWait)) {
        if (!reportProgress(QStringLiteral("Consultando…"))) {
            stop();
            throw Cancelled();
        }
    }
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace rbi::data
