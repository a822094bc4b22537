#include "output/xlsx/deflater.h"

#include "data/error.h"
#include "output/xlsx/piececompressor.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>
#include <zlib.h>

namespace rbi::output::xlsx {

namespace {

// Rows are written at level 1, where libdeflate is about twice as fast as
// zlib. It compresses whole buffers only, so the input goes to it in pieces
// small enough to come out as one block each (its fastest level ends a block
// at 64 KiB of input), and the pieces are chained into one stream: each
// block's final flag cleared and an empty stored block after it, the bytes
// zlib's sync flush writes. Each piece starts without the previous one's
// history, which at this size costs well under 1 % of the compressed size,
// and which lets a second thread compress one piece while the next is
// written (output/xlsx/piececompressor.h).
constexpr int kPieceLevel = 1;
constexpr size_t kPieceSize = PieceEncoder::kPieceSize;

// The final empty block.
constexpr unsigned char kFinalEmpty[] = {0x03, 0x00};

} // namespace

struct Deflater::Private {
    int level = 0;
    Sink sink;
    z_stream stream{};
    bool zlibReady = false;
    std::unique_ptr<PieceCompressor> pieces;
    std::vector<char> pending;
    // zlib's output, a buffer at a time: allocated when zlib starts and not
    // cleared (a workbook's dozen small parts each cleared 128 KiB before).
    static constexpr size_t kOutSize = size_t(1) << 16;
    std::unique_ptr<unsigned char[]> out;
    quint32 crc = 0;
    quint64 rawSize = 0;
    quint64 compressedSize = 0;
    bool finished = false;

    ~Private()
    {
        if (zlibReady)
            deflateEnd(&stream);
    }

    void put(const unsigned char *data, size_t size)
    {
        if (size == 0)
            return;
        sink(reinterpret_cast<const char *>(data), size);
        compressedSize += size;
    }

    void startZlib()
    {
        if (zlibReady)
            return;
        if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw rbi::Error(QStringLiteral("No se pudo iniciar la compresión del libro."));
        zlibReady = true;
        out.reset(new unsigned char[kOutSize]);
    }

    void runZlib(const char *data, size_t size, int flush)
    {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream.avail_in = uInt(size);
        do {
            stream.next_out = out.get();
            stream.avail_out = uInt(kOutSize);
            const int rc = deflate(&stream, flush);
            if (rc == Z_STREAM_ERROR)
                throw rbi::Error(QStringLiteral("Error interno al comprimir el libro."));
            put(out.get(), kOutSize - stream.avail_out);
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    }
};

Deflater::Deflater(int level, Sink sink)
    : d(std::make_unique<Private>())
{
    d->level = level;
    d->sink = std::move(sink);
    if (level == kPieceLevel) {
        Private *p = d.get();
        d->pieces = std::make_unique<PieceCompressor>(
            level, [p](const unsigned char *data, size_t size) { p->put(data, size); },
            PieceCompressor::workerWanted());
        d->pending.reserve(kPieceSize);
    } else {
        d->startZlib();
    }
}

Deflater::~Deflater() = default;

void Deflater::write(const char *data, size_t size)
{
    d->crc = crc32Of(data, size, d->crc);
    d->rawSize += size;
    if (!d->pieces) {
        // zlib counts input in 32-bit units; feed large blocks in slices.
        while (size > 0) {
            const size_t slice = std::min<size_t>(size, 1u << 30);
            d->runZlib(data, slice, Z_NO_FLUSH);
            data += slice;
            size -= slice;
        }
        return;
    }
    while (size > 0) {
        const size_t taken = std::min(size, kPieceSize - d->pending.size());
        d->pending.insert(d->pending.end(), data, data + taken);
        data += taken;
        size -= taken;
        if (d->pending.size() == kPieceSize)
            d->pieces->submit(d->pending);
    }
}

void Deflater::finish(bool finalSegment)
{
    if (d->finished)
        return;
    d->finished = true;
    if (!d->pieces) {
        d->runZlib(nullptr, 0, finalSegment ? Z_FINISH : Z_SYNC_FLUSH);
        return;
    }
    if (!d->pending.empty())
        d->pieces->submit(d->pending);
    d->pieces->drain();
    if (finalSegment)
        d->put(kFinalEmpty, sizeof kFinalEmpty);
}

quint32 Deflater::crc() const
{
    return d->crc;
}
quint64 Deflater::rawSize() const
{
    return d->rawSize;
}
quint64 Deflater::compressedSize() const
{
    return d->compressedSize;
}

quint32 crc32Combine(quint32 first, quint32 second, quint64 secondSize)
{
    // zlib takes the length as a long, 32 bits on Windows (crc32_combine64
    // is not declared there). Carrying the first checksum past n bytes is
    // the same as carrying it past a bytes and then past n - a bytes, so a
    // longer part is passed over in steps of 1 GiB.
    constexpr quint64 step = quint64(1) << 30;
    uLong crc = first;
    for (; secondSize > step; secondSize -= step)
        crc = crc32_combine(crc, 0, z_off_t(step));
    return quint32(crc32_combine(crc, second, z_off_t(secondSize)));
}

quint32 crc32Of(const char *data, size_t size, quint32 crc)
{
    // libdeflate's CRC-32 (the same checksum as zlib's) uses the carry-less
    // multiply instructions where the processor has them: several times
    // faster on a sheet of hundreds of megabytes.
    return quint32(libdeflate_crc32(crc, data, size));
}

} // namespace rbi::output::xlsx
