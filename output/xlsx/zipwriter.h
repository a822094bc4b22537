#pragma once
// Writes a zip package sequentially to a device: small entries compressed
// in memory, and large entries whose deflate data the caller supplies in
// pieces after announcing its size and CRC. Refuses (rbi::Error) packages
// beyond the 4 GB limits of a plain zip file.

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

namespace rbi::output::xlsx {

class ZipWriter {
public:
    explicit ZipWriter(QIODevice *device);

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
    QIODevice *m_device;
    QVector<Entry> m_entries;
    quint64 m_offset = 0;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
};

} // namespace rbi::output::xlsx
