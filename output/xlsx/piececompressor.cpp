#include "output/xlsx/piececompressor.h"

#include "data/error.h"
#include "output/xlsx/deflateblockend.h"

#include <condition_variable>
#include <cstring>
#include <exception>
#include <libdeflate.h>
#include <mutex>
#include <thread>
#include <utility>
#include <zlib.h>

#include <QByteArray>
#include <QtGlobal>

namespace rbi::output::xlsx {

namespace {

// An empty stored block (its three header bits are zero, in the padding of
// the byte before or in a byte of their own).
constexpr unsigned char kStoredEmpty[] = {0x00, 0x00, 0xFF, 0xFF};

} // namespace

struct PieceEncoder::Private {
    int level = 0;
    libdeflate_compressor *pieces = nullptr;
    z_stream stream{};
    bool zlibReady = false;

    ~Private()
    {
        if (zlibReady)
            deflateEnd(&stream);
        if (pieces)
            libdeflate_free_compressor(pieces);
    }

    // zlib with a sync flush: the same kind of ending, for the rare piece
    // libdeflate's block cannot be chained from.
    void zlibPiece(const char *data, std::size_t size, std::vector<unsigned char> &out)
    {
        if (!zlibReady) {
            if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                throw rbi::Error(QStringLiteral("No se pudo iniciar la compresión del libro."));
            zlibReady = true;
        }
        deflateReset(&stream);
        out.resize(deflateBound(&stream, uLong(size)) + 16);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream.avail_in = uInt(size);
        std::size_t used = 0;
        do {
            if (used == out.size())
                out.resize(out.size() * 2);
            stream.next_out = out.data() + used;
            stream.avail_out = uInt(out.size() - used);
            const int rc = deflate(&stream, Z_SYNC_FLUSH);
            if (rc == Z_STREAM_ERROR)
                throw rbi::Error(QStringLiteral("Error interno al comprimir el libro."));
            used = out.size() - stream.avail_out;
        } while (stream.avail_out == 0 || stream.avail_in > 0);
        out.resize(used);
    }
};

PieceEncoder::PieceEncoder(int level)
    : d(std::make_unique<Private>())
{
    d->level = level;
    d->pieces = libdeflate_alloc_compressor(level);
    if (!d->pieces)
        throw rbi::Error(QStringLiteral("No se pudo iniciar la compresión del libro."));
}

PieceEncoder::~PieceEncoder() = default;

void PieceEncoder::encode(const char *data, std::size_t size, std::vector<unsigned char> &out)
{
    out.resize(libdeflate_deflate_compress_bound(d->pieces, size) + 1 + sizeof kStoredEmpty);
    const std::size_t written = libdeflate_deflate_compress(d->pieces, data, size, out.data(), out.size());
    const std::optional<std::uint64_t> end = written ? singleDynamicBlockEnd(out.data(), written) : std::nullopt;
    if (!end) {
        // Rare (a piece too small or too random for dynamic codes, or an
        // end that cannot be placed).
        d->zlibPiece(data, size, out);
        return;
    }
    out[0] &= 0xFE; // not the final block
    std::size_t used = written;
    const std::uint64_t padding = std::uint64_t(written) * 8 - *end;
    if (padding < 3)
        out[used++] = 0; // the stored block's header in a byte of its own
    std::memcpy(out.data() + used, kStoredEmpty, sizeof kStoredEmpty);
    out.resize(used + sizeof kStoredEmpty);
}

// The worker and the caller share one slot: the caller puts a piece in and
// the worker puts its bytes back. The encoder belongs to whichever thread
// compresses.
struct PieceCompressor::Private {
    PieceEncoder encoder;
    Sink sink;
    bool onWorker = false;
    std::vector<unsigned char> out;

    std::thread worker;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> input; // the piece being compressed (owned by the worker while busy)
    bool busy = false; // a piece is in flight
    bool ready = false; // its bytes are in out
    bool stopping = false;
    std::exception_ptr error;

    Private(int level, Sink s, bool worker)
        : encoder(level)
        , sink(std::move(s))
        , onWorker(worker)
    { }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || (busy && !ready); });
            if (stopping)
                return;
            lock.unlock();
            std::exception_ptr failed;
            try {
                encoder.encode(input.data(), input.size(), out);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            error = failed;
            ready = true;
            changed.notify_all();
        }
    }

    void deliver()
    {
        if (!out.empty())
            sink(out.data(), out.size());
    }
};

PieceCompressor::PieceCompressor(int level, Sink sink, bool onWorker)
    : d(std::make_unique<Private>(level, std::move(sink), onWorker))
{ }

PieceCompressor::~PieceCompressor()
{
    if (d->worker.joinable()) {
        {
            const std::lock_guard lock(d->mutex);
            d->stopping = true;
        }
        d->changed.notify_all();
        d->worker.join();
    }
}

void PieceCompressor::submit(std::vector<char> &piece)
{
    if (!d->onWorker) {
        d->encoder.encode(piece.data(), piece.size(), d->out);
        d->deliver();
        piece.clear();
        return;
    }
    drain();
    if (!d->worker.joinable())
        d->worker = std::thread([this] { d->run(); });
    {
        const std::lock_guard lock(d->mutex);
        d->input.swap(piece);
        d->busy = true;
        d->ready = false;
    }
    d->changed.notify_all();
    piece.clear();
    piece.reserve(PieceEncoder::kPieceSize);
}

void PieceCompressor::drain()
{
    if (!d->onWorker || !d->worker.joinable())
        return;
    std::exception_ptr failed;
    {
        std::unique_lock lock(d->mutex);
        if (!d->busy)
            return;
        d->changed.wait(lock, [&] { return d->ready; });
        d->busy = false;
        failed = std::exchange(d->error, nullptr);
    }
    if (failed)
        std::rethrow_exception(failed);
    d->deliver();
}

bool PieceCompressor::workerWanted()
{
    const QByteArray threads = qgetenv("REPORTERIA_XLSX_THREADS");
    if (!threads.isEmpty())
        return threads.toInt() > 1;
    static const bool cores = std::thread::hardware_concurrency() > 1; // asked once: it reads system files
    return cores;
}

} // namespace rbi::output::xlsx
