// The grid export writes every row of its data set under one header row:
// read back with openpyxl for values, types, header style and widths.

#include "testutil/testutil.h"
#include "xlsx/xlsxtestutil.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "output/gridexport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using rbi::test::cellOf;

// The tests share one SQLite database and the ordered data set built in initTestCase, so that slot
// must succeed before any other test runs.
class TestGridExport : public QObject {
    Q_OBJECT

private:
    // Holds the database file and every exported workbook. QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Declared before m_query, so it is destroyed after it; the data set keeps a raw pointer to
    // this connection.
    std::unique_ptr<rbi::data::Connection> m_connection;
    std::unique_ptr<rbi::data::DataSet> m_query;
    // Each entry gives a field name, then its header caption. Their order sets the sheet columns A
    // to E.
    const QVector<rbi::data::GridColumn> m_columns{
        {QStringLiteral("emp_codigo"), QStringLiteral("Empleado")},
        {QStringLiteral("emp_nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("monto"), QStringLiteral("Monto")},
        {QStringLiteral("cantidad"), QStringLiteral("Cant.")},
        {QStringLiteral("fecha"), QStringLiteral("Fecha")},
    };

private slots:
    void initTestCase()
    {
        // Python is needed to read each workbook back. A skip in initTestCase skips every test in
        // the class.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        QVERIFY(m_dir.isValid());
        m_connection = std::make_unique<rbi::data::Connection>(QStringLiteral("grid"));
        // The database file lives in the temporary folder, so every run starts with an empty file.
        m_connection->open(QStringLiteral("Provider=SQLite;Data Source=") + m_dir.filePath(QStringLiteral("grid.db")));
        m_connection->execute(QStringLiteral(
            "create table nomina (emp_codigo varchar(10), emp_nombre varchar(60), monto numeric(12,2), cantidad int, fecha date)"));
        // The three rows cover accented text, a 51-character name that drives column widths, a
        // negative amount, a zero amount, and null quantity, name and date. Their codes sort as
        // '007', '012', '020', which fixes their rows.
        m_connection->execute(
            QStringLiteral("insert into nomina values ('007', 'José Núñez', 1234.5, 3, '2026-01-15'),"
                           " ('012', 'Un nombre bastante largo para la columna de nombres', -20, null, '2026-02-01'),"
                           " ('020', null, 0, 7, null)"));
        // This data set is reused by three tests, each exporting it in full.
        m_query = std::make_unique<rbi::data::DataSet>(QStringLiteral("qrydatos"), m_connection.get());
        m_query->addSql(QStringLiteral("select * from nomina order by emp_codigo"));
        m_query->open();
    }

    void headingAboveTheHeaders()
    {
        // Title, filters and date above the column headers; the headers stay
        // frozen and repeat on every printed page, one page wide.
        rbi::output::ExportGrid grid;
        grid.setDataSet(m_query.get(), m_columns);
        // The three heading lines fill rows 1 to 3 and row 4 stays blank. Headers sit on row 5 and
        // the three data rows on 6 to 8, which gives max_row 8 and the filter range A5:E8 checked
        // below.
        grid.setHeading({QStringLiteral("Resumen de Transacciones por Empleados"),
                         QStringLiteral("Filtros: Compañía: 01"), QStringLiteral("Emitido el 12/12/2026 10:30")});
        const QString path = m_dir.filePath(QStringLiteral("encabezado.xlsx"));
        grid.exportToXlsx(path);
        const QJsonObject book = rbi::test::readWorkbook(path);
        const auto cell = [&](const char *ref) {
            return cellOf(book, QStringLiteral("Hoja1"), QString::fromLatin1(ref));
        };
        QCOMPARE(cell("A1")["value"].toString(), QStringLiteral("Resumen de Transacciones por Empleados"));
        QVERIFY(cell("A1")["bold"].toBool());
        QCOMPARE(cell("A2")["value"].toString(), QStringLiteral("Filtros: Compañía: 01"));
        QCOMPARE(cell("A3")["value"].toString(), QStringLiteral("Emitido el 12/12/2026 10:30"));
        // The blank row separates the heading from the headers.
        QVERIFY(cell("A4")["value"].isNull());
        QCOMPARE(cell("A5")["value"].toString(), QStringLiteral("Empleado"));
        QVERIFY(cell("A5")["bold"].toBool());
        QCOMPARE(cell("A6")["value"].toString(), QStringLiteral("007"));
        // The numeric(12,2) column gets the two-decimal format with thousands separators.
        QCOMPARE(cell("C6")["format"].toString(), QStringLiteral("#,##0.00"));
        // Freezing at A6 keeps rows 1 to 5 in view: the heading and the headers.
        QCOMPARE(book["sheets"]["Hoja1"]["freeze"].toString(), QStringLiteral("A6"));
        // Only the header row repeats on printed pages; the heading lines do not.
        QCOMPARE(book["sheets"]["Hoja1"]["print_titles"].toString(), QStringLiteral("$5:$5"));
        QCOMPARE(book["sheets"]["Hoja1"]["max_row"].toInt(), 8);
        // The autofilter spans the five columns A to E, from the header row to the last data row.
        QVERIFY(book["package"]["definedNames"].toObject()["_xlnm._FilterDatabase"].toString().contains("$A$5:$E$8"));
    }

    void exportsEveryRowWithTypes()
    {
        // With no heading, the headers sit on row 1 and the data starts on row 2.
        rbi::output::ExportGrid grid;
        grid.setDataSet(m_query.get(), m_columns);
        const QString path = m_dir.filePath(QStringLiteral("nomina.xlsx"));
        grid.exportToXlsx(path);
        const QJsonObject book = rbi::test::readWorkbook(path);
        const auto cell = [&](const char *ref) {
            return cellOf(book, QStringLiteral("Hoja1"), QString::fromLatin1(ref));
        };

        const QStringList headers{"Empleado", "Nombre", "Monto", "Cant.", "Fecha"};
        for (int c = 0; c < headers.size(); ++c) {
            // Adding c to 'A' gives letters A to E for c from 0 to 4. This only works for
            // single-letter columns.
            const QString ref = QChar(u'A' + c) + QStringLiteral("1");
            QCOMPARE(cellOf(book, "Hoja1", ref)["value"].toString(), headers[c]);
            QVERIFY(cellOf(book, "Hoja1", ref)["bold"].toBool());
        }
        QCOMPARE(cell("A2")["value"].toString(), QStringLiteral("007"));
        // Type "s" means "007" stays text, keeping its leading zeros instead of becoming the
        // number 7.
        QCOMPARE(cell("A2")["type"].toString(), QStringLiteral("s"));
        QCOMPARE(cell("B2")["value"].toString(), QStringLiteral("José Núñez"));
        QCOMPARE(cell("C2")["value"].toDouble(), 1234.5);
        QCOMPARE(cell("C2")["format"].toString(), QStringLiteral("#,##0.00"));
        // Row 3 is employee '012', whose amount is -20.
        QCOMPARE(cell("C3")["value"].toDouble(), -20.0);
        QCOMPARE(cell("D2")["value"].toInt(), 3);
        QCOMPARE(cell("D2")["type"].toString(), QStringLiteral("n"));
        // The null quantity leaves an empty cell, not 0.
        QVERIFY(cell("D3")["value"].isNull());
        // A date column reads back as a datetime at midnight, displayed with the day/month/year
        // format.
        QCOMPARE(cell("E2")["value"].toString(), QStringLiteral("2026-01-15T00:00:00"));
        QCOMPARE(cell("E2")["format"].toString(), QStringLiteral("dd/mm/yyyy"));
        // Row 4 is '020', whose name is null.
        QVERIFY(cell("B4")["value"].isNull());
        // One header row plus three data rows gives 4.
        QCOMPARE(book["sheets"]["Hoja1"]["max_row"].toInt(), 4);
        QCOMPARE(book["sheets"]["Hoja1"]["freeze"].toString(), QStringLiteral("A2"));

        const QJsonObject widths = book["sheets"]["Hoja1"]["widths"].toObject();
        // The name in B3 has 51 characters, so the width follows the content.
        QVERIFY(widths["B"].toDouble() > 50); // the long name
        // Column D holds only "Cant." and single digits, so it stays narrow.
        QVERIFY(widths["D"].toDouble() < 12);
        // A null here means Python's zip integrity check found no bad member.
        QVERIFY(book["package"]["testzip"].isNull());
    }

    void exportsAnEmptyQueryAsItsHeader()
    {
        // The condition 1 = 0 returns no rows but keeps the table's columns, so the headers can
        // still be written.
        rbi::data::DataSet empty(QStringLiteral("qryvacio"), m_connection.get());
        empty.addSql(QStringLiteral("select * from nomina where 1 = 0"));
        empty.open();
        rbi::output::ExportGrid grid;
        grid.setDataSet(&empty, m_columns);
        const QString path = m_dir.filePath(QStringLiteral("vacio.xlsx"));
        grid.exportToXlsx(path);
        const QJsonObject book = rbi::test::readWorkbook(path);
        // Only the header row is written.
        QCOMPARE(book["sheets"]["Hoja1"]["max_row"].toInt(), 1);
        QCOMPARE(cellOf(book, "Hoja1", "E1")["value"].toString(), QStringLiteral("Fecha"));
    }

    // A streamed (uniDirectional) result longer than a sheet continues on
    // "Hoja2", "Hoja3"... each with the header row; no row passes the limit.
    void continuesOnNewSheets_data()
    {
        // The limit counts the header row, so each sheet holds limit - 1 data rows.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVector<int>>("lastRows"); // the last row of each sheet
        QTest::newRow("fits") << 4 << 3 << QVector<int>{4};
        // With a limit of 4, sheet 1 takes data rows 1 to 3 on rows 2 to 4, and sheet 2 takes row
        // 4 alone on row 2.
        QTest::newRow("one row over") << 4 << 4 << QVector<int>{4, 2};
        // Six rows fill two sheets of three exactly, and no empty third sheet is added.
        QTest::newRow("exactly two sheets") << 4 << 6 << QVector<int>{4, 4};
        // With a limit of 3, five rows split as 2, 2 and 1, ending on rows 3, 3 and 2.
        QTest::newRow("three sheets") << 3 << 5 << QVector<int>{3, 3, 2};
        // With no rows, a single sheet keeps just the header.
        QTest::newRow("empty") << 3 << 0 << QVector<int>{1};
    }

    void continuesOnNewSheets()
    {
        QFETCH(int, limit);
        QFETCH(int, rows);
        QFETCH(QVector<int>, lastRows);
        rbi::data::DataSet query(QStringLiteral("qryserie"), m_connection.get());
        // The recursive series always yields 1 from its anchor, so with rows = 0 only the n <= %1
        // filter in the select empties the result.
        query.addSql(
            QStringLiteral("with recursive s(n) as (select 1 union all select n + 1 from s where n < %1)").arg(rows));
        query.addSql(
            QStringLiteral("select n, 'fila ' || n as texto, n * 1.5 as monto from s where n <= %1").arg(rows));
        query.setUniDirectional(true);
        query.open();
        rbi::output::ExportGrid grid;
        // The list puts texto first and n second, unlike the select, so the sheet columns follow
        // this list rather than the query order.
        grid.setDataSet(&query,
                        {{QStringLiteral("texto"), QStringLiteral("Texto")},
                         {QStringLiteral("n"), QStringLiteral("Número")},
                         {QStringLiteral("monto"), QStringLiteral("Monto")}});
        grid.setRowLimit(limit);
        const QString path = m_dir.filePath(QStringLiteral("serie.xlsx"));
        grid.exportToXlsx(path);
        // The count reported by the exporter must match the number of sheets actually in the file.
        QCOMPARE(grid.sheetCount(), int(lastRows.size()));

        const QJsonObject book = rbi::test::readWorkbook(path);
        QCOMPARE(book["sheets"].toObject().size(), lastRows.size());
        QVERIFY(book["package"]["testzip"].isNull());
        // Holds the next series value expected. It carries across sheets, so any gap, repeat or
        // reordering at a sheet break fails the check.
        int expected = 1;
        for (int s = 0; s < lastRows.size(); ++s) {
            const QString sheet = QStringLiteral("Hoja%1").arg(s + 1);
            QCOMPARE(book["sheets"][sheet]["max_row"].toInt(), lastRows[s]);
            QCOMPARE(book["sheets"][sheet]["freeze"].toString(), QStringLiteral("A2"));
            QCOMPARE(cellOf(book, sheet, "A1")["value"].toString(), QStringLiteral("Texto"));
            QVERIFY(cellOf(book, sheet, "A1")["bold"].toBool());
            // Starts at 2 to skip each sheet's header row.
            for (int r = 2; r <= lastRows[s]; ++r, ++expected) {
                const QString row = QString::number(r);
                QCOMPARE(cellOf(book, sheet, "A" + row)["value"].toString(), QStringLiteral("fila %1").arg(expected));
                QCOMPARE(cellOf(book, sheet, "B" + row)["value"].toInt(), expected);
                // Every n * 1.5 is a multiple of 0.5 and exact in a double, for example 3 gives
                // 4.5.
                QCOMPARE(cellOf(book, sheet, "C" + row)["value"].toDouble(), expected * 1.5);
            }
        }
        // It ends at rows + 1 only if every row was seen once. In the empty case no loop runs and
        // 1 equals 0 + 1.
        QCOMPARE(expected, rows + 1); // every row, once
    }

    // On SQLite a computed column takes its type from its first row: an
    // amount column starting with 0 reads as integers. Its cells still get
    // the amount format; a column of whole numbers keeps the general one.
    void computedAmountKeepsItsFormat_data()
    {
        // Both reading modes are checked, since the column type is taken from the first row in
        // either case.
        QTest::addColumn<bool>("uniDirectional");
        QTest::newRow("streamed") << true;
        QTest::newRow("kept") << false;
    }

    void computedAmountKeepsItsFormat()
    {
        QFETCH(bool, uniDirectional);
        rbi::data::DataSet query(QStringLiteral("qrycalc"), m_connection.get());
        // Row '007' makes saldo the integer 0 first, so the column reads as integer; '012' gives
        // -20 * 1.01 = -20.2 and '020' gives 0 * 1.01 = 0. For veces, 3 * 2 = 6, the null quantity
        // gives 0, and 7 * 2 = 14.
        query.addSql(QStringLiteral("select emp_codigo, coalesce(cantidad, 0) * 2 as veces,"
                                    " case when emp_codigo = '007' then 0 else monto * 1.01 end as saldo"
                                    " from nomina order by emp_codigo"));
        query.setUniDirectional(uniDirectional);
        query.open();
        rbi::output::ExportGrid grid;
        grid.setDataSet(&query,
                        {{QStringLiteral("emp_codigo"), QStringLiteral("Empleado")},
                         {QStringLiteral("veces"), QStringLiteral("Veces")},
                         {QStringLiteral("saldo"), QStringLiteral("Saldo")}});
        const QString path = m_dir.filePath(QStringLiteral("calculado.xlsx"));
        grid.exportToXlsx(path);
        const QJsonObject book = rbi::test::readWorkbook(path);
        // All three saldo cells get the amount format, including the integer 0 in C2.
        for (const char *ref : {"C2", "C3", "C4"})
            QCOMPARE(cellOf(book, "Hoja1", ref)["format"].toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(cellOf(book, "Hoja1", "C2")["value"].toDouble(), 0.0);
        // QCOMPARE on doubles allows for rounding, so -20 * 1.01 matches -20.2.
        QCOMPARE(cellOf(book, "Hoja1", "C3")["value"].toDouble(), -20.2);
        // The veces column holds only whole numbers, so it keeps the General format.
        for (const char *ref : {"B2", "B3", "B4"})
            QCOMPARE(cellOf(book, "Hoja1", ref)["format"].toString(), QStringLiteral("General"));
        QCOMPARE(cellOf(book, "Hoja1", "B4")["value"].toInt(), 14);
    }

    void failuresLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // The target is old.xlsx itself, and the error comes from the missing field.
        QTest::newRow("unknown column") << "old.xlsx"
                                        << "no_existe"
                                        << "no tiene la columna \"no_existe\"";
        // The target is the existing folder created below.
        QTest::newRow("target is a folder") << "carpeta"
                                            << "monto"
                                            << "es una carpeta";
        // The parent folder falta does not exist.
        QTest::newRow("folder missing") << "falta/old.xlsx"
                                        << "monto"
                                        << "No existe la carpeta";
    }

    void failuresLeaveTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, field);
        QFETCH(QString, message);
        // mkpath also succeeds when the folder already exists, as it does for the second data row
        // and after.
        QDir(m_dir.path()).mkpath(QStringLiteral("carpeta"));
        const QString path = m_dir.filePath(target);
        {
            QFile old(m_dir.filePath(QStringLiteral("old.xlsx")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        rbi::output::ExportGrid grid;
        grid.setDataSet(m_query.get(), {{field, QStringLiteral("Columna")}});
        try {
            grid.exportToXlsx(path);
            // QFAIL returns from the test instead of throwing, so the catch below cannot swallow
            // it.
            QFAIL("exportToXlsx() did not fail");
        } catch (const rbi::Error &error) {
            // The message is matched by substring, and the full text is printed on failure.
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        // In every case old.xlsx keeps its content: in the first case it is the failed target, in
        // the others a file beside it.
        QFile old(m_dir.filePath(QStringLiteral("old.xlsx")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("anterior"));
    }
};

// The moc output is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
