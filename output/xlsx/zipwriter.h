#pragma once
// Writes a zip package sequentially to a file being written whole or not at
// all: small entries compressed in memory, and large entries whose deflate
// data the caller supplies in pieces after announcing its size and CRC.
// Refuses (rbi::Error) packages beyond the 4 GB limits of a plain zip file;
// a failed write raises the file's rbi::Error.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace rbi::data {
class AtomicFile;
}

namespace rbi::output::xlsx {

class ZipWriter {
public:
    explicit ZipWriter(rbi::data::AtomicFile &file);

    void addFile(const QString &name, const QByteArray &data);

    // An entry of deflate data written afterwards with writeRaw().
    void beginEntry(const QString &name, quint32 crc, quint64 compressedSize, quint64 rawSize);
    void writeRaw(const char *data, size_t size);

    void finish(); // the central directory

private:
    struct Entry {
        QByteArray name;
        quint32 crc;
        quint32 compressedSize;
        quint32 rawSize;
        quint32 offset;
    };
    void write(const char *data, size_t size);
    rbi::data::AtomicFile &m_file;
    QVector<Entry> m_entries;
    quint64 m_offset = 0;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
};

} // namespace rbi::output::xlsx
