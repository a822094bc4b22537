#pragma once
// A temporary file that holds the large parts of a workbook being written
// (the compressed rows of every band) until the package is assembled. It is
// removed when the object goes away, also after an error.

#include <QTemporaryFile>
#include <cstddef>

namespace rbi::output::xlsx {

class SpillFile {
public:
    SpillFile();
    qint64 size() const { return m_size; }
    void append(const char *data, size_t size);
    // Calls consume for consecutive chunks of [offset, offset + length).
    template<typename Consume> void read(qint64 offset, qint64 length, Consume consume);

private:
    void readChunk(qint64 offset, char *data, qint64 size);
    QTemporaryFile m_file;
    qint64 m_size = 0;
};

template<typename Consume> void SpillFile::read(qint64 offset, qint64 length, Consume consume)
{
    constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (length > 0) {
        const qint64 size = qMin(length, kChunk);
        readChunk(offset, chunk.data(), size);
        consume(chunk.constData(), size_t(size));
        offset += size;
        length -= size;
    }
}

} // namespace rbi::output::xlsx
