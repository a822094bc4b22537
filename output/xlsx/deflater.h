#pragma once
// Raw deflate compression into a sink, in segments.
//
// A segment ended with finish(false) stops on a byte boundary without the
// final-block flag, so the compressed bytes of several segments, written one
// after another, form a single valid deflate stream when only the last one
// is ended with finish(true). This lets a worksheet be assembled from parts
// compressed at different times (the data rows while streaming, the rows
// around them at the end) without compressing anything twice.
//
// At level 1 the input is compressed in pieces of 64 KiB by libdeflate
// (see deflater.cpp); other levels stream through zlib.

#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>

namespace rbi::output::xlsx {

class Deflater {
public:
    using Sink = std::function<void(const char *data, size_t size)>;

    Deflater(int level, Sink sink);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void write(const char *data, size_t size);
    void finish(bool finalSegment);

    quint32 crc() const;
    quint64 rawSize() const;
    quint64 compressedSize() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The CRC-32 of two pieces joined, from their CRCs and the second's length.
quint32 crc32Combine(quint32 first, quint32 second, quint64 secondSize);
quint32 crc32Of(const char *data, size_t size, quint32 crc = 0);

} // namespace rbi::output::xlsx
