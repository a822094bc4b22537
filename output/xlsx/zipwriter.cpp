/*
 * Streams a zip package into an AtomicFile: each entry's local header is written, then its
 * deflated data, and finish() writes the central directory and end record from the entries
 * recorded. m_offset counts every byte written and becomes each entry's header offset, so all
 * output must go through write(). Each entry needs either addFile or beginEntry followed by
 * writeRaw, and finish() comes once at the end; ZIP64 is never written, so sizes, offsets and the
 * entry count are capped.
 */
#include "output/xlsx/zipwriter.h"

#include "data/atomicfile.h"
#include "data/error.h"
#include "output/xlsx/deflater.h"

#include <QDateTime>

namespace rbi::output::xlsx {

namespace {

// Zip fields are little-endian: low byte first.
void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

constexpr quint64 kZipLimit = 0xFFFFFFFFull;

[[noreturn]] void tooLarge()
{
    throw rbi::Error(QStringLiteral("El libro resultante supera el tamaño máximo de 4 GB."));
}

} // namespace

ZipWriter::ZipWriter(rbi::data::AtomicFile &file)
    : m_file(file)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // DOS time counts seconds in twos: 14:30:45 gives (14 << 11) | (30 << 5) | 22 = 29654. The
    // same stamp goes on every entry.
    m_dosTime = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    // Years before 1980, which a DOS date cannot hold, are written as 1980.
    m_dosDate = quint16(((qMax(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
}

void ZipWriter::write(const char *data, size_t size)
{
    if (size == 0)
        return;
    // m_offset follows the bytes handed to the file, which is where the next local header starts.
    m_file.write(data, qint64(size));
    m_offset += size;
}

void ZipWriter::addFile(const QString &name, const QByteArray &data)
{
    QByteArray compressed;
    // The whole entry is compressed in memory first because the local header must hold the CRC and
    // sizes before the data.
    Deflater deflater(6, [&](const char *bytes, size_t size) { compressed.append(bytes, qsizetype(size)); });
    deflater.write(data.constData(), size_t(data.size()));
    deflater.finish(true);
    beginEntry(name, deflater.crc(), deflater.compressedSize(), deflater.rawSize());
    writeRaw(compressed.constData(), size_t(compressed.size()));
}

void ZipWriter::beginEntry(const QString &name, quint32 crc, quint64 compressedSize, quint64 rawSize)
{
    // Both sizes and the entry's offset must fit 32-bit fields.
    if (compressedSize > kZipLimit || rawSize > kZipLimit || m_offset > kZipLimit)
        tooLarge();
    Entry entry{name.toUtf8(), crc, quint32(compressedSize), quint32(rawSize), quint32(m_offset)};
    QByteArray header;
    put32(header, 0x04034b50);
    put16(header, 20); // version needed
    // The header always names deflate, so the bytes passed to writeRaw after it must be raw
    // deflate data of the stated sizes.
    put16(header, 0x0800); // UTF-8 names
    put16(header, 8); // deflate
    put16(header, m_dosTime);
    put16(header, m_dosDate);
    put32(header, entry.crc);
    put32(header, entry.compressedSize);
    put32(header, entry.rawSize);
    put16(header, quint16(entry.name.size()));
    // No extra field.
    put16(header, 0);
    header.append(entry.name);
    write(header.constData(), size_t(header.size()));
    m_entries.append(entry);
}

void ZipWriter::writeRaw(const char *data, size_t size)
{
    write(data, size);
}

void ZipWriter::finish()
{
    const quint64 directoryStart = m_offset;
    QByteArray directory;
    for (const Entry &entry : std::as_const(m_entries)) {
        put32(directory, 0x02014b50);
        // Version made by and version needed, both 2.0.
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 8);
        put16(directory, m_dosTime);
        put16(directory, m_dosDate);
        put32(directory, entry.crc);
        put32(directory, entry.compressedSize);
        put32(directory, entry.rawSize);
        put16(directory, quint16(entry.name.size()));
        put16(directory, 0);
        // Comment length, disk number and internal attributes, then the 32-bit external
        // attributes, all zero.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, entry.offset);
        directory.append(entry.name);
    }
    // The end record holds 16-bit entry counts and a 32-bit offset, hence these limits.
    if (directoryStart + quint64(directory.size()) > kZipLimit || m_entries.size() > 0xFFFF)
        tooLarge();
    // Taken before the end record is appended to the same array.
    const quint32 directorySize = quint32(directory.size());
    put32(directory, 0x06054b50);
    // One disk: this disk and the directory's disk are both 0.
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, quint16(m_entries.size()));
    put16(directory, quint16(m_entries.size()));
    put32(directory, directorySize);
    put32(directory, quint32(directoryStart));
    put16(directory, 0);
    write(directory.constData(), size_t(directory.size()));
}

} // namespace rbi::output::xlsx
