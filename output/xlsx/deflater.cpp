#include "output/xlsx/deflater.h"

#include "data/error.h"

#include <vector>
#include <zlib.h>

namespace rbi::output::xlsx {

struct Deflater::Private {
    z_stream stream{};
    Sink sink;
    std::vector<unsigned char> out = std::vector<unsigned char>(1 << 17);
    quint32 crc = 0;
    quint64 rawSize = 0;
    quint64 compressedSize = 0;
    bool finished = false;

    void run(const char *data, size_t size, int flush)
    {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream.avail_in = uInt(size);
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            const int rc = deflate(&stream, flush);
            if (rc == Z_STREAM_ERROR)
                throw rbi::Error(QStringLiteral("Error interno al comprimir el libro."));
            const size_t produced = out.size() - stream.avail_out;
            if (produced) {
                sink(reinterpret_cast<const char *>(out.data()), produced);
                compressedSize += produced;
            }
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    }
};

Deflater::Deflater(int level, Sink sink)
    : d(std::make_unique<Private>())
{
    d->sink = std::move(sink);
    if (deflateInit2(&d->stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw rbi::Error(QStringLiteral("No se pudo iniciar la compresión del libro."));
}

Deflater::~Deflater()
{
    deflateEnd(&d->stream);
}

void Deflater::write(const char *data, size_t size)
{
    // zlib counts input in 32-bit units; feed large blocks in slices.
    while (size > 0) {
        const size_t slice = std::min<size_t>(size, 1u << 30);
        d->crc = quint32(crc32_z(d->crc, reinterpret_cast<const Bytef *>(data), slice));
        d->rawSize += slice;
        d->run(data, slice, Z_NO_FLUSH);
        data += slice;
        size -= slice;
    }
}

void Deflater::finish(bool finalSegment)
{
    if (d->finished)
        return;
    d->finished = true;
    d->run(nullptr, 0, finalSegment ? Z_FINISH : Z_SYNC_FLUSH);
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
    return quint32(crc32_combine64(first, second, z_off64_t(secondSize)));
}

quint32 crc32Of(const char *data, size_t size, quint32 crc)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef *>(data), size));
}

} // namespace rbi::output::xlsx
