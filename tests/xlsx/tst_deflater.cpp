// The deflate streams the workbooks are written with: whatever the input and
// however it is cut into writes and segments, zlib must inflate exactly the
// input back, and the checksum must be zlib's.

#include "data/error.h"
#include "output/xlsx/deflateblockend.h"
#include "output/xlsx/deflater.h"

#include <QRandomGenerator>
#include <QTest>
#include <libdeflate.h>
#include <zlib.h>

using namespace rbi::output::xlsx;

namespace {

// Spreadsheet rows, the usual input: long repeated stretches, changing
// numbers and names.
QByteArray sheetRows(int rows, quint32 seed)
{
    QRandomGenerator random(seed);
    static const char *const names[] = {"Sucursal Santiago Centro", "Juana Josefina Paulino Peña",
                                        "Domingo Brito Matos", "Pago pagaré 1/6 factura FCR-27", "RI"};
    QByteArray xml;
    for (int r = 1; r <= rows; ++r) {
        xml += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < 6; ++c) {
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r);
            if (c % 2)
                xml += "<c r=\"" + ref + "\" s=\"7\" t=\"inlineStr\"><is><t>" + names[random.bounded(5)]
                    + "</t></is></c>";
            else
                xml += "<c r=\"" + ref + "\" s=\"9\"><v>" + QByteArray::number(random.bounded(1000000) / 100.0)
                    + "</v></c>";
        }
        xml += "</row>";
    }
    return xml;
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

QByteArray inflated(const QByteArray &stream, bool *complete)
{
    z_stream z{};
    inflateInit2(&z, -15);
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = uInt(stream.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer.data());
        z.avail_out = uInt(buffer.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer.constData(), buffer.size() - qsizetype(z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    *complete = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return out;
}

quint32 zlibCrc(const QByteArray &data)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), size_t(data.size())));
}

// The bit just after the final block's end, by zlib's inflate stopping at
// block ends: the reference for singleDynamicBlockEnd.
quint64 zlibBlockEnd(const QByteArray &stream)
{
    z_stream z{};
    inflateInit2(&z, -15);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = uInt(stream.size());
    quint64 end = 0;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(buffer.data());
        z.avail_out = uInt(buffer.size());
        const int rc = inflate(&z, Z_BLOCK);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // After an end-of-block code: the bytes taken, less the bits of the
        // last byte not used yet.
        if (z.data_type & 128)
            end = quint64(stream.size() - qsizetype(z.avail_in)) * 8 - quint64(z.data_type & 7);
        if (rc == Z_STREAM_END)
            break;
    }
    inflateEnd(&z);
    return end;
}

} // namespace

class TestDeflater : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("writeSize"); // 0: one write

        const QByteArray rows = sheetRows(20000, 1);
        QTest::newRow("nothing") << 1 << QByteArray() << 0;
        QTest::newRow("one byte") << 1 << QByteArray("a") << 0;
        QTest::newRow("rows, one write") << 1 << rows << 0;
        QTest::newRow("rows, byte by byte") << 1 << rows.left(200000) << 1;
        QTest::newRow("rows, uneven writes") << 1 << rows << 9973;
        QTest::newRow("rows, a piece exactly") << 1 << rows.left(65535) << 0;
        QTest::newRow("rows, a piece and one byte") << 1 << rows.left(65536) << 0;
        QTest::newRow("random bytes") << 1 << randomBytes(300000, 2) << 4096;
        QTest::newRow("rows, random, rows")
            << 1 << rows.left(100000) + randomBytes(70000, 3) + rows.left(90000) << 30000;
        QTest::newRow("one byte repeated") << 1 << QByteArray(500000, 'x') << 0;
        QTest::newRow("level 6") << 6 << rows << 9973;
    }

    // Compressed on the caller's thread and with the pieces on a second
    // thread: the same bytes, read back whole.
    void roundTrip()
    {
        QFETCH(int, level);
        QFETCH(QByteArray, input);
        QFETCH(int, writeSize);
        QByteArray streams[2];
        for (int threads : {1, 2}) {
            qputenv("REPORTERIA_XLSX_THREADS", QByteArray::number(threads));
            QByteArray &stream = streams[threads - 1];
            Deflater deflater(level, [&](const char *data, size_t size) { stream.append(data, qsizetype(size)); });
            const int step = writeSize > 0 ? writeSize : int(qMax<qsizetype>(input.size(), 1));
            for (qsizetype at = 0; at < input.size(); at += step)
                deflater.write(input.constData() + at, size_t(qMin<qsizetype>(step, input.size() - at)));
            deflater.finish(true);

            bool complete = false;
            QCOMPARE(inflated(stream, &complete), input);
            QVERIFY(complete);
            QCOMPARE(deflater.crc(), zlibCrc(input));
            QCOMPARE(deflater.rawSize(), quint64(input.size()));
            QCOMPARE(deflater.compressedSize(), quint64(stream.size()));
        }
        qunsetenv("REPORTERIA_XLSX_THREADS");
        QCOMPARE(streams[1], streams[0]);
    }

    // A sink that fails (a full disk under the temporary file) stops the
    // deflater with that error, on the caller's thread, at the same piece
    // either way; the deflater then goes away without waiting forever.
    void failingSinkStops()
    {
        const QByteArray rows = sheetRows(20000, 9);
        for (int threads : {1, 2}) {
            qputenv("REPORTERIA_XLSX_THREADS", QByteArray::number(threads));
            for (int failAt : {0, 1, 3}) {
                int calls = 0;
                QString caught;
                qsizetype writtenBefore = -1;
                try {
                    Deflater deflater(1, [&](const char *, size_t) {
                        if (calls++ == failAt)
                            throw rbi::Error(QStringLiteral("No hay espacio en el disco"));
                    });
                    for (qsizetype at = 0; at < rows.size(); at += 5000) {
                        writtenBefore = at;
                        deflater.write(rows.constData() + at, size_t(qMin<qsizetype>(5000, rows.size() - at)));
                    }
                    deflater.finish(true);
                } catch (const rbi::Error &e) {
                    caught = e.message();
                }
                QCOMPARE(caught, QStringLiteral("No hay espacio en el disco"));
                QCOMPARE(calls, failAt + 1);
                QVERIFY(writtenBefore >= 0);
            }
        }
        qunsetenv("REPORTERIA_XLSX_THREADS");
    }

    // Segments written by separate deflaters, each but the last ended
    // without the final flag, read as one stream with one checksum.
    void segmentsJoin()
    {
        const QByteArray parts[] = {sheetRows(50, 4), sheetRows(30000, 5), QByteArray(), randomBytes(1000, 6),
                                    sheetRows(3000, 7)};
        const int levels[] = {6, 1, 1, 1, 6};
        QByteArray stream, whole;
        quint32 crc = 0;
        for (int i = 0; i < 5; ++i) {
            Deflater deflater(levels[i], [&](const char *data, size_t size) { stream.append(data, qsizetype(size)); });
            deflater.write(parts[i].constData(), size_t(parts[i].size()));
            deflater.finish(i == 4);
            crc = i == 0 ? deflater.crc() : crc32Combine(crc, deflater.crc(), deflater.rawSize());
            whole += parts[i];
        }
        bool complete = false;
        QCOMPARE(inflated(stream, &complete), whole);
        QVERIFY(complete);
        QCOMPARE(crc, zlibCrc(whole));
    }

    // The checksum of a worksheet of more than 2 or 4 GiB: zlib's length
    // is 32 bits on Windows, so long parts are passed over in steps. The
    // expected values are zlib's crc32_combine64 on Linux.
    void crcCombinedOverLongParts_data()
    {
        QTest::addColumn<quint64>("secondSize");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("2 GiB - 1") << quint64(2147483647) << quint32(0x6288bf31);
        QTest::newRow("2 GiB") << quint64(2147483648) << quint32(0x762718b7);
        QTest::newRow("past 4 GiB") << quint64(4294979641) << quint32(0xada8bbb7);
        QTest::newRow("5 GiB + 3") << quint64(5368709123) << quint32(0x548e0be3);
    }
    void crcCombinedOverLongParts()
    {
        QFETCH(quint64, secondSize);
        QFETCH(quint32, expected);
        QCOMPARE(crc32Combine(0x12345678, 0x9abcdef0, secondSize), expected);
    }

    // The end found from the block's own code tables is the end zlib finds
    // by decoding the whole block; where the end cannot be placed for sure,
    // nothing is returned (and the deflater uses zlib for that piece).
    void blockEndAgreesWithZlib()
    {
        libdeflate_compressor *compressor = libdeflate_alloc_compressor(1);
        QVERIFY(compressor);
        const QByteArray rows = sheetRows(4000, 8);
        QByteArray out(int(libdeflate_deflate_compress_bound(compressor, 65535)), Qt::Uninitialized);
        int found = 0, pieces = 0;
        for (int size = 300; size <= 65535 && size <= rows.size(); size += 997) {
            for (int offset : {0, 13, 1001}) {
                const size_t written = libdeflate_deflate_compress(compressor, rows.constData() + offset, size_t(size),
                                                                   out.data(), size_t(out.size()));
                QVERIFY(written > 0);
                const QByteArray stream = out.left(qsizetype(written));
                const std::optional<std::uint64_t> end = singleDynamicBlockEnd(
                    reinterpret_cast<const unsigned char *>(stream.constData()), written);
                ++pieces;
                if (!end)
                    continue;
                ++found;
                QCOMPARE(quint64(*end), zlibBlockEnd(stream));
            }
        }
        libdeflate_free_compressor(compressor);
        // Rows nearly always come out as one block with a placeable end.
        QVERIFY2(found * 10 >= pieces * 9, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(pieces)));

        // Not a single dynamic block: refused, not guessed.
        const unsigned char stored[] = {0x01, 0x01, 0x00, 0xFE, 0xFF, 'a'};
        QVERIFY(!singleDynamicBlockEnd(stored, sizeof stored));
        const unsigned char fixedEmpty[] = {0x03, 0x00};
        QVERIFY(!singleDynamicBlockEnd(fixedEmpty, sizeof fixedEmpty));
        const unsigned char truncated[] = {0x05, 0xE0};
        QVERIFY(!singleDynamicBlockEnd(truncated, sizeof truncated));
        QVERIFY(!singleDynamicBlockEnd(nullptr, 0));
    }
};

QTEST_GUILESS_MAIN(TestDeflater)
#include "tst_deflater.moc"
