/*
 * Reads a zip archive held in memory: it finds the end-of-directory record, walks the central
 * directory, resolves ZIP64 values and inflates each file entry, checking its size and CRC-32.
 * Every read goes through Bytes, which throws Invalid on any read past the end; readZipPackage
 * catches Invalid and turns it into an rbi::Error naming the template. readTemplateFile supplies
 * the bytes and reports a missing or unreadable file with its own messages.
 */
#include "output/xlsx/zipreader.h"

#include "data/error.h"
#include "output/xlsx/deflater.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <zlib.h>

namespace rbi::output::xlsx {

namespace {

// The records of a zip file (APPNOTE.TXT 4.3), little-endian.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64EndOfDirectory = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
// Fixed sizes of the records, before their variable-length name, extra field and comment.
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kDirectoryEntrySize = 46;
constexpr qsizetype kEndOfDirectorySize = 22;
constexpr qsizetype kZip64LocatorSize = 20;
constexpr qsizetype kZip64EndOfDirectorySize = 56;
constexpr quint16 kZip64Extra = 0x0001;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint16 kEncrypted = 0x0001;
// An entry of a template is read whole into memory.
constexpr quint64 kEntryLimit = quint64(1) << 31;

// Thrown by every check in this file and caught only in readZipPackage.
struct Invalid { };

// The bytes of the file, read with bounds checked: a read past the end is
// an invalid package.
class Bytes {
public:
    // Only a pointer is kept, so the QByteArray must outlive the Bytes.
    explicit Bytes(const QByteArray &data)
        : m_data(reinterpret_cast<const uchar *>(data.constData()))
        , m_size(quint64(data.size()))
    { }

    quint64 size() const { return m_size; }
    const uchar *at(quint64 offset, quint64 length) const
    {
        // Written as a subtraction so offset + length cannot wrap: an offset near 2^64 from a
        // corrupt field still fails the check.
        if (offset > m_size || length > m_size - offset)
            throw Invalid{};
        return m_data + offset;
    }
    quint16 u16(quint64 offset) const
    {
        const uchar *p = at(offset, 2);
        // Little-endian: bytes 50 4B give 0x4B50.
        return quint16(p[0] | (p[1] << 8));
    }
    quint32 u32(quint64 offset) const
    {
        const uchar *p = at(offset, 4);
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    }
    quint64 u64(quint64 offset) const { return quint64(u32(offset)) | (quint64(u32(offset + 4)) << 32); }

private:
    const uchar *m_data;
    quint64 m_size;
};

struct Directory {
    quint64 entries = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

// The end-of-directory record is the last thing in the file, before a
// comment of at most 64 KiB; a ZIP64 file points from there to the record
// with the 64-bit counts.
Directory findDirectory(const Bytes &bytes)
{
    // A file shorter than the fixed 22-byte record cannot hold one.
    if (bytes.size() < quint64(kEndOfDirectorySize))
        throw Invalid{};
    const quint64 last = bytes.size() - quint64(kEndOfDirectorySize);
    // The record can start at most 0xFFFF bytes, the largest comment a 16-bit length allows,
    // before its last possible place; the search runs backward so the last record found wins.
    const quint64 first = last > 0xFFFF ? last - 0xFFFF : 0;
    for (quint64 end = last + 1; end-- > first;) {
        // A signature whose comment length, at offset 20, would run past the end of the file is a
        // chance match inside other data and is skipped.
        if (bytes.u32(end) != kEndOfDirectory
            || end + quint64(kEndOfDirectorySize) + bytes.u16(end + 20) > bytes.size())
            continue;
        // One disk only.
        if (bytes.u16(end + 4) != 0 || bytes.u16(end + 6) != 0)
            throw Invalid{};
        // Record fields: total entries at 10, directory size at 12, directory offset at 16;
        // Directory takes them as entries, offset, size.
        Directory d{bytes.u16(end + 10), bytes.u32(end + 16), bytes.u32(end + 12)};
        // The 20-byte ZIP64 locator sits right before the record and holds, at 8, the 64-bit
        // offset of the ZIP64 end record, whose values at 32, 40 and 48 replace the 16- and 32-bit
        // ones.
        if (end >= quint64(kZip64LocatorSize) && bytes.u32(end - kZip64LocatorSize) == kZip64Locator) {
            const quint64 record = bytes.u64(end - kZip64LocatorSize + 8);
            if (bytes.u32(record) != kZip64EndOfDirectory)
                throw Invalid{};
            // Called only for its check that the whole record lies in the file.
            bytes.at(record, quint64(kZip64EndOfDirectorySize));
            d = {bytes.u64(record + 32), bytes.u64(record + 48), bytes.u64(record + 40)};
        }
        // Likewise checks that the directory lies in the file before readEntries walks it.
        bytes.at(d.offset, d.size);
        return d;
    }
    throw Invalid{};
}

// The data of one entry, checked against its size and CRC-32.
QByteArray entryData(const Bytes &bytes, quint16 method, quint64 offset, quint64 compressed, quint64 size, quint32 crc)
{
    if (bytes.u32(offset) != kLocalHeader)
        throw Invalid{};
    // Data starts after the local header's own name and extra field, whose lengths at 26 and 28
    // can differ from those in the directory.
    const quint64 start = offset + quint64(kLocalHeaderSize) + bytes.u16(offset + 26) + bytes.u16(offset + 28);
    const uchar *source = bytes.at(start, compressed);
    // Sized from the directory's uncompressed size, which readEntries keeps at most 2^31 so it
    // fits a qsizetype.
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (method == kStored) {
        if (compressed != size)
            throw Invalid{};
        std::copy(source, source + size, data.data());
    } else {
        z_stream stream{};
        // Negative window bits select raw deflate without a zlib header, the form zip stores.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            throw Invalid{};
        stream.next_in = const_cast<Bytef *>(source);
        // readEntries refuses compressed sizes above 0xFFFFFFFF, so the cast to uInt keeps the
        // whole input.
        stream.avail_in = uInt(compressed);
        Bytef none = 0; // zlib wants somewhere to write even when nothing comes
        stream.next_out = size > 0 ? reinterpret_cast<Bytef *>(data.data()) : &none;
        stream.avail_out = uInt(size);
        // One Z_FINISH call suffices because all input and output are in memory; the entry is
        // whole only when the stream ends exactly as the buffer fills, so streams both shorter and
        // longer than the stated size are refused.
        const int rc = inflate(&stream, Z_FINISH);
        const bool whole = rc == Z_STREAM_END && stream.avail_out == 0;
        // inflateEnd runs before the check so zlib's state is freed on either outcome.
        inflateEnd(&stream);
        if (!whole)
            throw Invalid{};
    }
    // Compared with the CRC-32 the directory gives for the entry.
    if (crc32Of(data.constData(), size_t(data.size())) != crc)
        throw Invalid{};
    return data;
}

QVector<ZipEntry> readEntries(const QByteArray &file)
{
    const Bytes bytes(file);
    const Directory directory = findDirectory(bytes);
    QVector<ZipEntry> entries;
    quint64 at = directory.offset;
    // Entries are read in directory order, which is the order returned.
    for (quint64 i = 0; i < directory.entries; ++i) {
        if (bytes.u32(at) != kDirectoryEntry)
            throw Invalid{};
        // Central directory fields: flags at 8, method at 10, CRC at 16, compressed and
        // uncompressed sizes at 20 and 24, name, extra and comment lengths at 28, 30 and 32, local
        // header offset at 42.
        const quint16 flags = bytes.u16(at + 8);
        const quint16 method = bytes.u16(at + 10);
        const quint32 crc = bytes.u32(at + 16);
        quint64 compressed = bytes.u32(at + 20);
        quint64 size = bytes.u32(at + 24);
        const quint16 nameLength = bytes.u16(at + 28);
        const quint16 extraLength = bytes.u16(at + 30);
        const quint16 commentLength = bytes.u16(at + 32);
        quint64 offset = bytes.u32(at + 42);
        const quint64 name = at + quint64(kDirectoryEntrySize);
        // Values that do not fit in 32 bits are in the ZIP64 extra field,
        // in this order, each only when its 32-bit field is all ones.
        const quint64 extras = name + nameLength + extraLength;
        // Each extra block is a 16-bit id and length followed by its data; a block running past
        // the extra field is invalid.
        for (quint64 extra = name + nameLength; extra + 4 <= extras;) {
            const quint16 id = bytes.u16(extra);
            const quint16 length = bytes.u16(extra + 2);
            quint64 value = extra + 4;
            const quint64 end = value + length;
            if (end > extras)
                throw Invalid{};
            if (id == kZip64Extra) {
                // With size and offset at 0xFFFFFFFF and a small compressed size, the block holds
                // two 8-byte values, size first, then offset.
                for (quint64 *field : {&size, &compressed, &offset}) {
                    if (*field != 0xFFFFFFFFu)
                        continue;
                    if (value + 8 > end)
                        throw Invalid{};
                    *field = bytes.u64(value);
                    value += 8;
                }
            }
            extra = end;
        }
        ZipEntry entry;
        const uchar *text = bytes.at(name, nameLength);
        entry.name = QString::fromUtf8(reinterpret_cast<const char *>(text), nameLength);
        // at moves to the next record before the folder check below, so skipping a folder keeps
        // the walk in step.
        at = extras + commentLength;
        // Names ending in '/' are folders and carry no data.
        if (entry.name.endsWith(u'/'))
            continue;
        // Bit 0 of the flags marks an encrypted entry.
        if ((flags & kEncrypted) || (method != kStored && method != kDeflated) || size > kEntryLimit
            || compressed > 0xFFFFFFFFu)
            throw Invalid{};
        entry.data = entryData(bytes, method, offset, compressed, size, crc);
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace

QByteArray readTemplateFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing file and one present but unreadable get different messages.
    if (!info.exists())
        throw rbi::Error(QStringLiteral("No se encontró la plantilla \"%1\".").arg(path));
    if (!info.isFile() || !info.isReadable())
        throw rbi::Error(QStringLiteral("No se puede leer la plantilla \"%1\".").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rbi::Error(QStringLiteral("No se puede leer la plantilla \"%1\".").arg(path));
    const QByteArray bytes = file.readAll();
    // readAll reports no failure by itself, so the device's error is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw rbi::Error(QStringLiteral("No se puede leer la plantilla \"%1\".").arg(path));
    return bytes;
}

QVector<ZipEntry> readZipPackage(const QByteArray &file, const QString &path)
{
    try {
        // Only Invalid is converted; an rbi::Error or any other exception passes through
        // unchanged.
        return readEntries(file);
    } catch (const Invalid &) {
        throw rbi::Error(QStringLiteral("La plantilla \"%1\" no es un libro de Excel (.xlsx) válido.").arg(path));
    }
}

QVector<ZipEntry> readZipPackage(const QString &path)
{
    return readZipPackage(readTemplateFile(path), path);
}

} // namespace rbi::output::xlsx
