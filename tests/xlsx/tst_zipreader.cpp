// Reading a template's zip package: what spreadsheet programs write (stored
// and deflated entries, folders, a comment, sizes after the data, ZIP64
// records) reads back entry by entry, and every damaged or unsupported
// package is refused with the one Spanish message, never read half.

#include "data/atomicfile.h"
#include "data/error.h"
#include "output/xlsx/zipreader.h"
#include "output/xlsx/zipwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <zlib.h>

using namespace rbi::output::xlsx;

namespace {

// Appends the low 16 bits of v least significant byte first, the byte order of every zip field, so
// 0x0800 becomes the bytes 0x00, 0x08.
void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Writes a 32-bit field as two little-endian halves, low half first, so 0x04034b50 comes out as
// the bytes "PK\x03\x04".
void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes a 64-bit field as two 32-bit halves, low half first, for the ZIP64 records.
void put64(QByteArray &out, quint64 v)
{
    put32(out, quint32(v));
    put32(out, quint32(v >> 32));
}

// Compresses as raw deflate: window bits of -15 leave out the zlib header and checksum, as zip
// entries need, at level 6 with memory level 8.
QByteArray deflated(const QByteArray &data)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized by deflateBound, so the one Z_FINISH call below can write the whole
    // stream in one pass.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Trims the buffer to the bytes deflate actually wrote.
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

// One member of a package built byte by byte, as other programs write them.
struct Member {
    // Method 8 is deflate and is the default; 0 stores the bytes as they are.
    Member(QByteArray n, QByteArray d, quint16 m = 8)
        : name(std::move(n))
        , data(std::move(d))
        , method(m)
    { }
    QByteArray name;
    QByteArray data;
    quint16 method;
    // Bit 11 marks the name as UTF-8.
    quint16 flags = 0x0800;
    bool descriptor = false; // sizes and CRC-32 after the data, zero in the local header
    bool zip64 = false; // sizes and offset only in the ZIP64 extra field
    std::function<void(QByteArray &)> damage; // applied to the bytes stored
    // XORed into the CRC-32 written to every header, so a nonzero value makes the recorded
    // checksum disagree with the data.
    quint32 crcChange = 0;
};

struct Package {
    QList<Member> members;
    bool zip64End = false; // ZIP64 end record and locator
    QByteArray comment;
    // Written into both disk-number fields of the end record.
    quint16 disk = 0;
};

// Writes each member's local header, name and data (and a descriptor if asked) in file order,
// while building the matching central directory header in a separate buffer. The directory is then
// appended, followed by the optional ZIP64 record and locator and the end record with its comment.
QByteArray build(const Package &package)
{
    QByteArray file;
    QByteArray directory;
    for (const Member &m : package.members) {
        // Only method 8 is compressed; any other method, 12 included, stores the raw data under
        // that method number.
        QByteArray stored = m.method == 8 ? deflated(m.data) : m.data;
        if (m.damage)
            m.damage(stored);
        // The CRC is taken from the original data, before damage, so damaged bytes no longer match
        // it.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(m.data.constData()), uInt(m.data.size())))
            ^ m.crcChange;
        // Captured before the local header is written, so it points at that header's signature.
        const quint32 offset = quint32(file.size());
        QByteArray extra;
        // ZIP64 extra field with ID 1 and length 24: three 8-byte values, uncompressed size,
        // compressed size and header offset. It appears only in the directory, because the local
        // header's extra length is written as 0.
        if (m.zip64) {
            put16(extra, 0x0001);
            put16(extra, 24);
            put64(extra, quint64(m.data.size()));
            put64(extra, quint64(stored.size()));
            put64(extra, offset);
        }
        const quint16 flags = m.flags | (m.descriptor ? 0x0008 : 0);
        put32(file, 0x04034b50);
        put16(file, 20);
        put16(file, flags);
        put16(file, m.method);
        // Modification time and date are left zero.
        put32(file, 0);
        put32(file, m.descriptor ? 0 : crc);
        // Compressed size, then uncompressed size; 0xFFFFFFFF tells the reader to take the value
        // from the ZIP64 field.
        put32(file, m.descriptor ? 0 : m.zip64 ? 0xFFFFFFFF : quint32(stored.size()));
        put32(file, m.descriptor ? 0 : m.zip64 ? 0xFFFFFFFF : quint32(m.data.size()));
        put16(file, quint32(m.name.size()));
        put16(file, 0);
        file += m.name + stored;
        // Descriptor with its optional signature, carrying the CRC and 32-bit sizes that the local
        // header left at zero.
        if (m.descriptor) {
            put32(file, 0x08074b50);
            put32(file, crc);
            put32(file, quint32(stored.size()));
            put32(file, quint32(m.data.size()));
        }
        // Central directory header: version made by and version needed are both 20, followed by
        // the same flags, method, CRC and sizes as the local header.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, m.method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, m.zip64 ? 0xFFFFFFFF : quint32(stored.size()));
        put32(directory, m.zip64 ? 0xFFFFFFFF : quint32(m.data.size()));
        put16(directory, quint32(m.name.size()));
        put16(directory, quint32(extra.size()));
        // Comment length, starting disk, internal attributes and external attributes are all zero.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, m.zip64 ? 0xFFFFFFFF : offset);
        directory += m.name + extra;
    }
    const quint64 directoryOffset = quint64(file.size());
    file += directory;
    const quint16 count = quint16(package.members.size());
    // ZIP64 end record. Its size field of 44 counts the bytes after that field: 2+2+4+4+8+8+8+8.
    // The locator after it gives the record's offset and a total of one disk.
    if (package.zip64End) {
        const quint64 record = quint64(file.size());
        put32(file, 0x06064b50);
        put64(file, 44);
        put16(file, 45);
        put16(file, 45);
        put32(file, 0);
        put32(file, 0);
        put64(file, count);
        put64(file, count);
        put64(file, quint64(directory.size()));
        put64(file, directoryOffset);
        put32(file, 0x07064b50);
        put32(file, 0);
        put64(file, record);
        put32(file, 1);
    }
    put32(file, 0x06054b50);
    put16(file, package.disk);
    put16(file, package.disk);
    // With ZIP64 records present, the 16-bit counts and the 32-bit size and offset are set to all
    // ones, so the real values must come from the ZIP64 record.
    put16(file, package.zip64End ? 0xFFFF : count);
    put16(file, package.zip64End ? 0xFFFF : count);
    put32(file, package.zip64End ? 0xFFFFFFFF : quint32(directory.size()));
    put32(file, package.zip64End ? 0xFFFFFFFF : quint32(directoryOffset));
    // The comment comes last, after the end record, so a reader has to search backward for the end
    // signature instead of reading a fixed distance from the end.
    put16(file, quint32(package.comment.size()));
    file += package.comment;
    return file;
}

// Forty repeats of a row holding a non-ASCII word give a deflated entry that is much smaller than
// its data and contains multi-byte UTF-8.
const QByteArray kSheet = QByteArray("<worksheet><sheetData>")
    + QByteArray("<row><c t=\"inlineStr\"><is><t>Compañía</t></is></c></row>").repeated(40)
    + "</sheetData></worksheet>";

// Four members: deflated XML, a folder entry "xl/" with no data, the deflated sheet, and a stored
// binary containing 0x00 and 0xff bytes.
Package usual()
{
    Package p;
    p.members = {{"[Content_Types].xml", "<Types/>"},
                 {"xl/", ""},
                 {"xl/worksheets/sheet1.xml", kSheet},
                 {"xl/media/logo.bin", QByteArray("\x00\x01\x02\xff", 4), 0}};
    return p;
}

} // namespace

class TestZipReader : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    // Each call writes a new numbered file in the temporary directory. A failed or short write
    // aborts the run, so a test never reads a partly written package.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("p%1.xlsx").arg(++m_files));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("no se pudo escribir el paquete de prueba");
        return path;
    }

private slots:
    void readsWhatProgramsWrite_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QByteArrayList>("contents");
        // The folder "xl/" is not among the expected entries, so the reader must leave folders out
        // while keeping file order.
        const QByteArrayList names{"[Content_Types].xml", "xl/worksheets/sheet1.xml", "xl/media/logo.bin"};
        const QByteArrayList contents{"<Types/>", kSheet, QByteArray("\x00\x01\x02\xff", 4)};

        QTest::newRow("deflated, stored, a folder") << build(usual()) << names << contents;
        Package commented = usual();
        commented.comment = "Escrito por otro programa";
        QTest::newRow("comment after the directory") << build(commented) << names << contents;
        Package descriptor = usual();
        for (Member &m : descriptor.members)
            m.descriptor = true;
        QTest::newRow("sizes after the data") << build(descriptor) << names << contents;
        Package zip64 = usual();
        zip64.zip64End = true;
        for (Member &m : zip64.members)
            m.zip64 = true;
        QTest::newRow("ZIP64 records") << build(zip64) << names << contents;
        Package empty;
        // Unlike the folder, empty files, deflated and stored alike, are expected back with empty
        // contents.
        empty.members = {{"vacio.xml", ""}, {"vacio.bin", "", 0}};
        QTest::newRow("empty entries") << build(empty) << QByteArrayList{"vacio.xml", "vacio.bin"}
                                       << QByteArrayList{"", ""};
    }

    void readsWhatProgramsWrite()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, names);
        QFETCH(QByteArrayList, contents);
        // Entries are compared by position, so both order and content must match.
        const QVector<ZipEntry> entries = readZipPackage(write(file));
        QCOMPARE(entries.size(), names.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].name, QString::fromUtf8(names[i]));
            QCOMPARE(entries[i].data, contents[i]);
        }
    }

    // The program's own writer: every part back as it went in, in order.
    void readsTheWorkbooksWritten()
    {
        // The name containing a space and "ñ" checks that a non-ASCII name survives the round
        // trip. The writer is finished before the file is committed.
        const QString path = m_dir.filePath(QStringLiteral("libro.xlsx"));
        rbi::data::AtomicFile file(path);
        file.open();
        ZipWriter writer(file);
        writer.addFile(QStringLiteral("[Content_Types].xml"), "<Types/>");
        writer.addFile(QStringLiteral("xl/worksheets/hoja ñ.xml"), kSheet);
        writer.finish();
        file.commit();
        const QVector<ZipEntry> entries = readZipPackage(path);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1].name, QStringLiteral("xl/worksheets/hoja ñ.xml"));
        QCOMPARE(entries[1].data, kSheet);
    }

    void refusesDamagedPackages_data()
    {
        QTest::addColumn<QByteArray>("file");
        const auto with = [](const std::function<void(Package &)> &change) {
            Package p = usual();
            change(p);
            return build(p);
        };
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not a zip") << QByteArray("<worksheet/>").repeated(10);
        // Removing 30 bytes drops the whole 22-byte end record and the tail of the directory.
        QTest::newRow("cut short") << build(usual()).chopped(30);
        // The first 200 bytes hold only local data, with no directory or end record.
        QTest::newRow("only the start") << build(usual()).left(200);
        QTest::newRow("wrong checksum") << with([](Package &p) { p.members[2].crcChange = 1; });
        // Inverting a middle byte of the deflated sheet either breaks the stream or changes its
        // output, and the CRC is left as computed from the original.
        QTest::newRow("damaged deflate data") << with(
            [](Package &p) { p.members[2].damage = [](QByteArray &b) { b[b.size() / 2] = char(~b[b.size() / 2]); }; });
        QTest::newRow("deflate data cut")
            << with([](Package &p) { p.members[2].damage = [](QByteArray &b) { b.chop(8); }; });
        // The stored logo loses one byte, so its compressed size of 3 no longer equals its
        // uncompressed size of 4.
        QTest::newRow("stored size differs")
            << with([](Package &p) { p.members[3].damage = [](QByteArray &b) { b.chop(1); }; });
        // Flag bit 0 marks the entry as encrypted.
        QTest::newRow("encrypted entry") << with([](Package &p) { p.members[2].flags |= 0x0001; });
        QTest::newRow("bzip2 entry") << with([](Package &p) { p.members[2].method = 12; });
        QTest::newRow("split over disks") << with([](Package &p) { p.disk = 1; });
        QByteArray local = build(usual());
        // Breaks the first local header's signature while the directory still points to it.
        local[0] = 'Q';
        QTest::newRow("no local header") << local;
        QByteArray directory = build(usual());
        const qsizetype end = directory.lastIndexOf(QByteArray("PK\x05\x06", 4));
        // Offsets 16 to 19 of the end record hold the directory offset; setting the low and high
        // bytes to 0x7f makes it at least 0x7F000000, far past the file.
        directory[end + 16] = char(0x7f); // directory offset past the end
        directory[end + 19] = char(0x7f);
        QTest::newRow("directory past the end") << directory;
        QByteArray count = build(usual());
        // Offset 10 is the total entry count; it becomes 9 while the directory holds 4 headers and
        // the count at offset 8 still says 4.
        count[count.lastIndexOf(QByteArray("PK\x05\x06", 4)) + 10] = char(9); // more entries than listed
        QTest::newRow("entries beyond the directory") << count;
    }

    // Every damaged row must throw rbi::Error with the same message, naming the path; returning
    // normally fails the test.
    void refusesDamagedPackages()
    {
        QFETCH(QByteArray, file);
        const QString path = write(file);
        try {
            readZipPackage(path);
            QFAIL("se leyó un paquete dañado");
        } catch (const rbi::Error &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("La plantilla \"%1\" no es un libro de Excel (.xlsx) válido.").arg(path));
        }
    }

    // A missing file must give its own "not found" message rather than the damaged-package one.
    void missingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("no-existe.xlsx"));
        try {
            readZipPackage(path);
            QFAIL("se leyó un archivo que no existe");
        } catch (const rbi::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("No se encontró la plantilla \"%1\".").arg(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zipreader.moc"
