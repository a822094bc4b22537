#pragma once
// A temporary file that holds the large parts of a workbook being written
// (the compressed rows of every band) until the package is assembled. It is
// removed when the object goes away, also after an error; a write or read
// that fails raises rbi::Error (see data::ScratchFile).

#include "data/scratchfile.h"

#include <QByteArray>
#include <cstddef>

namespace rbi::output::xlsx {

class SpillFile {
public:
    SpillFile();
    qint64 size() const { return m_file.size(); }
    void append(const char *data, size_t size);
    // Calls consume for consecutive chunks of [offset, offset + length).
    template<typename Consume> void read(qint64 offset, qint64 length, Consume consume);

private:
    rbi::data::ScratchFile m_file;
};

template<typename Consume> void SpillFile::read(qint64 offset, qint64 length, Consume consume)
{
    constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk(qMin(length, kChunk), Qt::Uninitialized);
    while (length > 0) {
        const qint64 size = qMin(length, kChunk);
        m_file.readAt(offset, chunk.data(), size);
        consume(chunk.constData(), size_t(size));
        offset += size;
        length -= size;
    }
}

} // namespace rbi::output::xlsx
