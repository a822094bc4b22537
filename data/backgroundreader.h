#pragma once
// Reads a result on a thread of its own while the thread that owns the
// reader uses the rows: the producer runs on the reading thread and hands
// rows over in batches through a bounded RowBatchQueue. The owning thread
// takes them one at a time with next(); while it waits for rows it keeps
// reporting "Consultando…" (so progress and cancel stay live). An exception
// the producer throws reaches next() after the rows produced before it.
// Destroying the reader, or stop(), closes the queue and waits for the
// thread: nothing is left running.

#include "data/rowbatchqueue.h"

#include <functional>
#include <thread>

namespace rbi::data {

class BackgroundReader {
public:
    // Fills batches and pushes them; returns at the end of the result or as
    // soon as a push fails (the queue was closed).
    using Producer = std::function<void(RowBatchQueue &queue)>;

    BackgroundReader(Producer producer, int capacity);
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader &) = delete;
    BackgroundReader &operator=(const BackgroundReader &) = delete;

    // The next row into row (swapped with the batch's, so both sides reuse
    // their vectors); false at the end. Raises the producer's error in its
    // place and rbi::Cancelled when the user cancels while waiting.
    bool next(QVector<QVariant> &row);
    // Lets the producer read the rest of the result into memory and waits
    // until it has (reporting progress; rbi::Cancelled stops it).
    void readToEnd();
    // Closes the queue and waits for the thread to end.
    void stop();
    // Whether the thread is still running (or its rows still unread).
    bool isRunning() const { return m_thread.joinable(); }

private:
    RowBatchQueue m_queue;
    std::thread m_thread;
    RowBatch m_current;
    int m_next = 0;
};

} // namespace rbi::data
