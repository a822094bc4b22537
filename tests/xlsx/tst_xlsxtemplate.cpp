// Fills template workbooks through XlsxTemplate and reads the results back
// with openpyxl: values and their types, formats kept from the template,
// formulas that grow with the band, groups, errors that leave the old file.

#include "testutil/testutil.h"
#include "xlsx/xlsxtestutil.h"

#include "data/atomicfile.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "output/xlsx/xlsxtemplate.h"
#include "output/xlsx/zipreader.h"
#include "output/xlsx/zipwriter.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using rbi::output::XlsxTemplate;
using rbi::test::cellOf;
using rbi::test::VectorRowSource;

class TestXlsxTemplate : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Generates the named fixture on first use and reuses the file after that; returns an empty
    // string when generation fails.
    QString fixture(const QString &name)
    {
        const QString file = path(name + QStringLiteral("-template.xlsx"));
        if (!QFile::exists(file) && !rbi::test::makeFixture(name, file))
            return {};
        return file;
    }
    // Row 1 has a code with a leading apostrophe, row 2 has XML special characters and a null
    // amount and date, and row 3 has an integer and a date-time. resize truncates to count, so 0
    // gives an empty data set.
    static std::shared_ptr<VectorRowSource> basicRows(int count = 3)
    {
        QVector<QVariantList> rows{
            {QStringLiteral("'00123"), QStringLiteral("Ana"), 150.5, QDate(2026, 1, 31)},
            {QStringLiteral("A-2"), QStringLiteral("Bernardo <y> & Cía"), QVariant(), QVariant()},
            {QStringLiteral("A-3"), QStringLiteral("Carla"), qlonglong(42),
             QDateTime(QDate(2026, 2, 1), QTime(13, 30))},
        };
        rows.resize(count);
        return std::make_shared<VectorRowSource>(QStringList{"codigo", "NOMBRE", "monto", "fecha"}, rows);
    }
    // Fills the basic fixture with the three named values and count rows of the qrydatos source.
    void fillBasic(const QString &target, int rows)
    {
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("basic")));
        xlsx.setNamedValue(QStringLiteral("titulo"), QStringLiteral("Antigüedad de saldos"));
        xlsx.setNamedValue(QStringLiteral("FechaDeCorte"), QDate(2026, 1, 31));
        xlsx.setNamedValue(QStringLiteral("tasa"), 0.0125);
        xlsx.addRowSource(QStringLiteral("qrydatos"), basicRows(rows));
        xlsx.fill(target);
    }

private slots:
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        QVERIFY(m_dir.isValid());
        if (qEnvironmentVariableIsSet("RBI_XLSX_KEEP")) {
            // Keeps the filled workbooks for a look in a spreadsheet application.
            m_dir.setAutoRemove(false);
            qInfo().noquote() << "workbooks kept in" << m_dir.path();
        }
        // The fixture generator needs openpyxl, so a missing fixture stops every test here.
        QVERIFY2(!fixture(QStringLiteral("basic")).isEmpty(), "openpyxl (python3-openpyxl) is needed for these tests");
    }

    void fillsValuesWithTheirTypes()
    {
        const QString target = path(QStringLiteral("basic.xlsx"));
        fillBasic(target, 3);
        const QJsonObject book = rbi::test::readWorkbook(target);
        QVERIFY(!book.isEmpty());
        const auto cell = [&](const char *ref) {
            return cellOf(book, QStringLiteral("Reporte"), QString::fromLatin1(ref));
        };

        QCOMPARE(cell("A1")["value"].toString(), QStringLiteral("Antigüedad de saldos"));
        QVERIFY(cell("A1")["bold"].toBool());
        // A field inside a text is inserted as text, with the date in dd/mm/yyyy form, while E2, a
        // cell that is only the field, keeps a real date.
        QCOMPARE(cell("A2")["value"].toString(), QStringLiteral("Fecha de corte: 31/01/2026"));
        QCOMPARE(cell("E2")["value"].toString(), QStringLiteral("2026-01-31T00:00:00"));
        QCOMPARE(cell("F2")["value"].toDouble(), 0.0125);
        // A number keeps the template's own four-decimal format.
        QCOMPARE(cell("F2")["format"].toString(), QStringLiteral("0.0000"));

        // A leading apostrophe: text without it, quote-prefixed.
        QCOMPARE(cell("A5")["value"].toString(), QStringLiteral("00123"));
        // "s" is the string type; the apostrophe is removed from the value and becomes the cell's
        // quote prefix.
        QCOMPARE(cell("A5")["type"].toString(), QStringLiteral("s"));
        QVERIFY(cell("A5")["quote"].toBool());
        // "A-2" has no apostrophe, so it gets no quote prefix.
        QVERIFY(!cell("A6")["quote"].toBool());
        QCOMPARE(cell("B6")["value"].toString(), QStringLiteral("Bernardo <y> & Cía"));
        // Numbers stay numbers in the template's number format.
        QCOMPARE(cell("C5")["type"].toString(), QStringLiteral("n"));
        QCOMPARE(cell("C5")["value"].toDouble(), 150.5);
        QCOMPARE(cell("C5")["format"].toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(cell("C7")["value"].toInt(), 42);
        // A null amount leaves the cell empty but keeps its number format.
        QVERIFY(cell("C6")["value"].isNull());
        QCOMPARE(cell("C6")["format"].toString(), QStringLiteral("#,##0.00"));
        // Dates as dates, given a date format where the cell had none.
        QCOMPARE(cell("D5")["value"].toString(), QStringLiteral("2026-01-31T00:00:00"));
        QCOMPARE(cell("D5")["format"].toString(), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(cell("D7")["value"].toString(), QStringLiteral("2026-02-01T13:30:00"));
        QCOMPARE(cell("D7")["format"].toString(), QStringLiteral("dd/mm/yyyy hh:mm"));
        QVERIFY(cell("D6")["value"].isNull());
        // G6 joins text with the row's name, with < and & kept as plain characters.
        QCOMPARE(cell("G6")["value"].toString(), QStringLiteral("Nota: Bernardo <y> & Cía"));
    }

    void formulasAndLayoutFollowTheBand()
    {
        const QString target = path(QStringLiteral("layout.xlsx"));
        fillBasic(target, 3);
        const QJsonObject book = rbi::test::readWorkbook(target);
        const QJsonObject sheet = book["sheets"]["Reporte"].toObject();
        const auto formula = [&](const char *ref) {
            return cellOf(book, QStringLiteral("Reporte"), QString::fromLatin1(ref))["value"].toString();
        };

        // With three rows the band fills rows 5..7, the total lands at 9 and the closing line at
        // 11, two and four rows below the last row.
        QCOMPARE(formula("E5"), QStringLiteral("=C5*2"));
        QCOMPARE(formula("E7"), QStringLiteral("=C7*2"));
        // A reference below the band moves with the rows it points at.
        QCOMPARE(formula("F6"), QStringLiteral("=C6/C$9"));
        QCOMPARE(formula("C9"), QStringLiteral("=SUM(C5:C7)"));
        QCOMPARE(formula("D9"), QStringLiteral("=COUNT(D5:D7)"));
        QCOMPARE(cellOf(book, "Reporte", "B9")["value"].toString(), QStringLiteral("Total"));
        QCOMPARE(cellOf(book, "Reporte", "B11")["value"].toString(), QStringLiteral("Fin del reporte"));
        // References from another sheet follow the grown band and the moved closing row too.
        QCOMPARE(cellOf(book, "Resumen", "B1")["value"].toString(), QStringLiteral("=SUM(Reporte!C5:C7)"));
        QCOMPARE(cellOf(book, "Resumen", "B2")["value"].toString(), QStringLiteral("=Reporte!B11"));

        // A1:F1 above the band stays, B11:D11 moved with the closing row, and the per-row merge
        // G:H is repeated for every data row.
        QCOMPARE(sheet["merged"].toArray(), QJsonArray({"A1:F1", "B11:D11", "G5:H5", "G6:H6", "G7:H7"}));
        // Row heights move with their rows: 30 belongs to the closing row, now row 11.
        QCOMPARE(sheet["heights"]["11"].toDouble(), 30.0);
        QCOMPARE(sheet["widths"]["B"].toDouble(), 33.0);
        QCOMPARE(sheet["freeze"].toString(), QStringLiteral("A5"));
        // The conditional format's range grows to the band, while its rule stays written against
        // the first row.
        QCOMPARE(sheet["conditional"].toArray().first().toArray().first().toString(), QStringLiteral("C5:C7"));
        QCOMPARE(sheet["conditional"].toArray().first().toArray().last().toArray().first().toArray().first().toString(),
                 QStringLiteral("$C5>100"));
        // The print area's end row follows the closing row to 11; the print titles stay on the
        // heading row 4.
        QCOMPARE(book["package"]["definedNames"]["_xlnm.Print_Area"].toString(),
                 QStringLiteral("'Reporte'!$A$1:$H$11"));
        QCOMPARE(book["package"]["definedNames"]["_xlnm.Print_Titles"].toString(), QStringLiteral("'Reporte'!4:4"));
        // A defined name over the band's column grows to the filled rows.
        QCOMPARE(book["names"]["montos"].toString(), QStringLiteral("Reporte!$C$5:$C$7"));
        // The calculation chain is dropped and a full recalculation on load is requested, so the
        // spreadsheet computes the moved formulas again.
        QCOMPARE(book["package"]["calcChain"].toBool(), false);
        QVERIFY(book["package"]["fullCalcOnLoad"].toBool());
        QVERIFY(book["package"]["testzip"].isNull());
    }

    void emptyDataSetLeavesOneBlankRow()
    {
        const QString target = path(QStringLiteral("empty.xlsx"));
        // Zero rows leave one blank band row at 5 that keeps its formats, blanks its band formulas
        // (E5), and puts the total at 7 summing C5 alone, with the closing line at 9.
        fillBasic(target, 0);
        const QJsonObject book = rbi::test::readWorkbook(target);
        QVERIFY(cellOf(book, "Reporte", "A5")["value"].isNull());
        QVERIFY(cellOf(book, "Reporte", "E5")["value"].isNull());
        QCOMPARE(cellOf(book, "Reporte", "C5")["format"].toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(cellOf(book, "Reporte", "C7")["value"].toString(), QStringLiteral("=SUM(C5)"));
        QCOMPARE(cellOf(book, "Reporte", "B9")["value"].toString(), QStringLiteral("Fin del reporte"));
    }

    void groupsBreakOnTheirColumn()
    {
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("groups")));
        // Rows are already ordered by cia, so each change of value starts a group: A holds two
        // rows and B holds one.
        xlsx.addRowSource(QStringLiteral("qrydatos"),
                          std::make_shared<VectorRowSource>(
                              QStringList{"cia", "doc", "monto"},
                              QVector<QVariantList>{{"A", "F-1", 10}, {"A", "F-2", 20}, {"B", "F-3", 5}}));
        const QString target = path(QStringLiteral("groups.xlsx"));
        xlsx.fill(target);
        const QJsonObject book = rbi::test::readWorkbook(target);
        const auto value = [&](const char *ref) {
            return cellOf(book, "Grupos", QString::fromLatin1(ref))["value"].toVariant();
        };

        // Row 1 is the heading; each group gets a heading row, its detail rows and a subtotal row,
        // and the grand total at 10 covers C2:C8.
        const QList<QPair<const char *, QVariant>> expected{
            {"A2", "Compañía A"},
            {"B3", "F-1"},
            {"C3", 10},
            {"D3", "=C3*10"},
            {"B4", "F-2"},
            {"D4", "=C4*10"},
            {"A5", "Total A"},
            {"C5", "=SUBTOTAL(9,C3:C4)"},
            {"D5", "=COUNTA(B3:B4)"},
            {"A6", "Compañía B"},
            {"B7", "F-3"},
            {"A8", "Total B"},
            {"C8", "=SUBTOTAL(9,C7)"},
            {"A10", "Total general"},
            {"C10", "=SUBTOTAL(9,C2:C8)"},
            {"E2", QVariant()},
            {"E5", QVariant()},
        };
        // An invalid expected value means that the cell must be empty.
        for (const auto &[ref, want] : expected) {
            const QVariant got = value(ref);
            QVERIFY2(want.isValid() ? got == want : got.isNull(),
                     qPrintable(QStringLiteral("%1: %2").arg(ref, got.toString())));
        }
    }

    void definedNameGivesTheBand()
    {
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("named_band")));
        // The data set is given as QRYDATOS and the band comes from a defined name; the test
        // expects the two to match regardless of case.
        xlsx.addRowSource(
            QStringLiteral("QRYDATOS"),
            std::make_shared<VectorRowSource>(QStringList{"codigo", "nombre", "monto"},
                                              QVector<QVariantList>{{"X1", "Ana", 1}, {"X2", "Beto", 2}}));
        const QString target = path(QStringLiteral("named.xlsx"));
        xlsx.fill(target);
        const QJsonObject book = rbi::test::readWorkbook(target);
        const auto value = [&](const char *ref) {
            return cellOf(book, "Hoja1", QString::fromLatin1(ref))["value"].toVariant();
        };
        // A field above the band takes the first row's value.
        QCOMPARE(value("A1"), QVariant("Primera: Ana"));
        // Each record fills a two-row band: the code at 3 and "detalle" at 4, then X2 at 5 and 6,
        // with relative formulas moved per record.
        QCOMPARE(value("A3"), QVariant("X1"));
        QCOMPARE(value("A4"), QVariant("detalle"));
        QCOMPARE(value("B4"), QVariant("=B3+1"));
        QCOMPARE(value("A5"), QVariant("X2"));
        QCOMPARE(value("B6"), QVariant("=B5+1"));
        QCOMPARE(value("A8"), QVariant("=SUM(B3:B6)"));
        // The defined name is rewritten to cover both records' rows, 3..6.
        QCOMPARE(book["names"]["qrydatos"].toString(), QStringLiteral("Hoja1!$A$3:$B$6"));
    }

    void shippedSampleTemplateFills()
    {
        XlsxTemplate xlsx;
        // The template comes from the source tree's templates folder, not from a generated
        // fixture.
        xlsx.setTemplateFile(QStringLiteral(RBI_SOURCE_TEMPLATES_DIR "/t_ejemplo.xlsx"));
        xlsx.setNamedValue(QStringLiteral("compania"), QStringLiteral("Compañía de prueba"));
        xlsx.setNamedValue(QStringLiteral("fechadecorte"), QDate(2026, 3, 31));
        xlsx.addRowSource(QStringLiteral("qrydatos"),
                          std::make_shared<VectorRowSource>(
                              QStringList{"cia_codigo", "codigo", "nombre", "fecha", "cantidad", "monto"},
                              QVector<QVariantList>{{"A", "'001", "Uno", QDate(2026, 3, 1), 2, 10.5},
                                                    {"A", "'002", "Dos", QDate(2026, 3, 2), 3, 20.25},
                                                    {"B", "'003", "Tres", QDate(2026, 3, 3), 1, 5.0}}));
        const QString target = path(QStringLiteral("ejemplo.xlsx"));
        xlsx.fill(target);
        const QJsonObject book = rbi::test::readWorkbook(target);
        const auto value = [&](const char *ref) {
            return cellOf(book, "Reporte", QString::fromLatin1(ref))["value"].toVariant();
        };
        QCOMPARE(value("A1"), QVariant("Compañía de prueba"));
        QCOMPARE(value("A3"), QVariant("Fecha de corte: 31/03/2026"));
        QCOMPARE(value("A6"), QVariant("Compañía: A"));
        // The "'001" code comes out as "001" without its apostrophe.
        QCOMPARE(value("A7"), QVariant("001"));
        QCOMPARE(value("E8"), QVariant(20.25));
        QCOMPARE(value("E9"), QVariant("=SUBTOTAL(9,E7:E8)"));
        QCOMPARE(value("A10"), QVariant("Compañía: B"));
        QCOMPARE(value("E12"), QVariant("=SUBTOTAL(9,E11)"));
        QCOMPARE(value("E14"), QVariant("=SUBTOTAL(9,E6:E12)"));
        QVERIFY(value("G6").isNull());
    }

    // Every shipped report template (the generic sample aside) shows the
    // filters the report ran with: a "${filtros}" cell merged across the
    // table, in the heading above the column headings (the frozen rows).
    void shippedTemplatesShowTheFilters()
    {
        const QDir folder(QStringLiteral(RBI_SOURCE_TEMPLATES_DIR));
        const QStringList files = folder.entryList({QStringLiteral("t_*.xlsx")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() > 40);
        // Captures the row of the freeze cell, for example 5 from "A5".
        static const QRegularExpression frozenRow(QStringLiteral("^[A-Z]+([0-9]+)$"));
        static const QRegularExpression cellRef(QStringLiteral("^([A-Z]+)([0-9]+)$"));
        QStringList faults;
        for (const QString &file : files) {
            if (file == QLatin1String("t_ejemplo.xlsx"))
                continue;
            const QJsonObject book = rbi::test::readWorkbook(folder.filePath(file));
            // Only the first sheet in workbook order is checked.
            const QString first = book["order"].toArray().first().toString();
            const QJsonObject sheet = book["sheets"].toObject()[first].toObject();
            const QJsonObject cells = sheet["cells"].toObject();
            QStringList at;
            for (auto it = cells.begin(); it != cells.end(); ++it)
                if (it.value().toObject()["value"].toString().compare(QLatin1String("${filtros}"), Qt::CaseInsensitive)
                    == 0)
                    at << it.key();
            // Exactly one ${filtros} cell is required; zero or several are reported with the
            // count.
            if (at.size() != 1) {
                faults << file + QStringLiteral(": ") + QString::number(at.size())
                        + QStringLiteral(" celdas ${filtros}");
                continue;
            }
            const auto ref = cellRef.match(at.first());
            const auto frozen = frozenRow.match(sheet["freeze"].toString());
            // The row just above the frozen pane holds the column headings.
            if (ref.captured(1) != QLatin1String("A") || !frozen.hasMatch()
                || ref.captured(2).toInt() >= frozen.captured(1).toInt() - 1)
                faults << file + QStringLiteral(": ${filtros} en ") + at.first() + QStringLiteral(", panel fijo en ")
                        + sheet["freeze"].toString();
            bool merged = false;
            for (const auto &range : sheet["merged"].toArray()) {
                const QStringList ends = range.toString().split(QLatin1Char(':'));
                // A merge counts when it starts at the ${filtros} cell, ends on the same row and
                // is more than that one cell.
                merged = merged
                    || (ends.first() == at.first() && cellRef.match(ends.last()).captured(2) == ref.captured(2)
                        && ends.last() != at.first());
            }
            if (!merged)
                faults << file + QStringLiteral(": ${filtros} sin combinar en su fila");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void secondRunReplacesTheFile()
    {
        const QString target = path(QStringLiteral("twice.xlsx"));
        fillBasic(target, 3);
        // The second run with one row must replace the first: the total at 7 sums C5 alone, and
        // max_row 9 shows that no rows of the three-row run remain.
        fillBasic(target, 1);
        const QJsonObject book = rbi::test::readWorkbook(target);
        QCOMPARE(cellOf(book, "Reporte", "C7")["value"].toString(), QStringLiteral("=SUM(C5)"));
        QCOMPARE(book["sheets"]["Reporte"]["max_row"].toInt(), 9);
        // Hidden files are included, so any temporary or side file left beside the target would
        // show up.
        const QStringList leftovers
            = QDir(m_dir.path()).entryList({QStringLiteral("twice*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers, QStringList{QStringLiteral("twice.xlsx")});
    }

    void failuresLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("message");
        // Each row gives the template, the target, the data set name offered, and a fragment the
        // error message must contain.
        QTest::newRow("template missing") << "missing"
                                          << "old.xlsx"
                                          << "qrydatos"
                                          << "No se encontró la plantilla";
        QTest::newRow("not a workbook") << "notzip"
                                        << "old.xlsx"
                                        << "qrydatos"
                                        << "no es un libro de Excel";
        QTest::newRow("data set not given") << "basic"
                                            << "old.xlsx"
                                            << "otro"
                                            << "no proporciona";
        QTest::newRow("folder missing") << "basic"
                                        << "nofolder/out.xlsx"
                                        << "qrydatos"
                                        << "No existe la carpeta";
        QTest::newRow("target is a folder") << "basic"
                                            << "afolder"
                                            << "qrydatos"
                                            << "es una carpeta";
        // /proc does not accept new files, so writing there fails after the template has been
        // read.
        QTest::newRow("folder not writable") << "basic"
                                             << "/proc/rbi-out.xlsx"
                                             << "qrydatos"
                                             << "No se pudo escribir \"rbi-out.xlsx\" en /proc: ";
        // A restyled template saved wrongly: refused before any data is read,
        // naming the template and what is missing.
        QTest::newRow("worksheet part missing") << "nosheet"
                                                << "old.xlsx"
                                                << "qrydatos"
                                                << "La plantilla \"nosheet.xlsx\" no es válida: le falta la parte "
                                                   "xl/worksheets/sheet1.xml, que el libro nombra.";
        QTest::newRow("part that is not XML") << "badxml"
                                              << "old.xlsx"
                                              << "qrydatos"
                                              << "La plantilla \"badxml.xlsx\" no es válida: la parte "
                                                 "xl/styles.xml no es XML válido";
        QTest::newRow("no sheet takes the rows") << "nobands"
                                                 << "old.xlsx"
                                                 << "qrydatos"
                                                 << "ninguna hoja tiene las filas de los datos del reporte (qrydatos)";
    }

    void failuresLeaveTheOldFile()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, target);
        QFETCH(QString, dataSet);
        QFETCH(QString, message);
        // Created for every row; the last check shows that a failed fill leaves this folder in
        // place.
        QDir(m_dir.path()).mkpath(QStringLiteral("afolder"));
        // Only "basic" comes from the fixture; the others are built below under their own names,
        // and "missing" is never written.
        QString templatePath = templateName == u"basic" ? fixture(templateName) : path(templateName + ".xlsx");
        if (templateName == u"notzip") {
            QFile file(templatePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("esto no es un libro");
        }
        if (templateName == u"nosheet" || templateName == u"badxml" || templateName == u"nobands") {
            // The basic template, one part left out or spoilt.
            rbi::data::AtomicFile file(templatePath);
            rbi::output::xlsx::ZipWriter zip(file);
            for (const rbi::output::xlsx::ZipEntry &entry :
                 rbi::output::xlsx::readZipPackage(fixture(QStringLiteral("basic")))) {
                QByteArray data = entry.data;
                // Every worksheet part is left out, while the workbook still names them.
                if (templateName == u"nosheet" && entry.name.startsWith(u"xl/worksheets/sheet"))
                    continue;
                if (templateName == u"badxml" && entry.name == u"xl/styles.xml")
                    data.chop(data.size() / 2);
                // Turning every "${qrydatos." field into plain text leaves no sheet with the data
                // set's rows.
                if (templateName == u"nobands")
                    data.replace("${qrydatos.", "(qrydatos.");
                zip.addFile(entry.name, data);
            }
            zip.finish();
            file.commit();
        }
        // Absolute targets such as /proc are used as given; the others go into the temporary
        // folder.
        const QString targetPath = target.startsWith(u'/') ? target : path(target);
        // Known bytes are placed at the target so they can be compared after the failure.
        if (target == u"old.xlsx") {
            QFile old(targetPath);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("contenido anterior");
        }

        XlsxTemplate xlsx;
        xlsx.setTemplateFile(templatePath);
        xlsx.addRowSource(dataSet, basicRows());
        try {
            xlsx.fill(targetPath);
            // Reached only when fill returned without throwing.
            QFAIL("fill() did not fail");
        } catch (const rbi::Error &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        if (target == u"old.xlsx") {
            QFile old(targetPath);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("contenido anterior"));
        }
        QVERIFY(QFileInfo(path(QStringLiteral("afolder"))).isDir());
    }

    // A template read and checked once is not read again while its bytes
    // stay the same (several reports of one run): a template spoilt, then
    // mended, between two fills at the same path is seen each time.
    void templateChangedBetweenFillsIsReadAgain()
    {
        const QString templatePath = path(QStringLiteral("cambia.xlsx"));
        // Each write goes through AtomicFile, so the template is replaced whole at the same path
        // between fills.
        const auto writeTemplate = [&](bool spoilt) {
            rbi::data::AtomicFile file(templatePath);
            rbi::output::xlsx::ZipWriter zip(file);
            for (const rbi::output::xlsx::ZipEntry &entry :
                 rbi::output::xlsx::readZipPackage(fixture(QStringLiteral("basic")))) {
                QByteArray data = entry.data;
                if (spoilt && entry.name == u"xl/styles.xml")
                    data.chop(data.size() / 2);
                zip.addFile(entry.name, data);
            }
            zip.finish();
            file.commit();
        };
        const auto fill = [&] {
            XlsxTemplate xlsx;
            xlsx.setTemplateFile(templatePath);
            xlsx.addRowSource(QStringLiteral("qrydatos"), basicRows());
            try {
                xlsx.fill(path(QStringLiteral("cambia-salida.xlsx")));
            } catch (const rbi::Error &error) {
                return error.message();
            }
            return QString();
        };
        // Good, good (read once and reused), spoilt (must be seen despite the same path), spoilt
        // again, then good (must fill again).
        for (bool spoilt : {false, false, true, true, false}) {
            writeTemplate(spoilt);
            const QString failure = fill();
            QVERIFY2(spoilt == failure.contains(u"xl/styles.xml no es XML válido"), qPrintable(failure));
            // A good template must fill without any error.
            QVERIFY2(spoilt || failure.isEmpty(), qPrintable(failure));
        }
    }

    // A sheet with more rows than a worksheet holds goes on on copies of it:
    // the heading rows on every copy, no row past the limit, every data row
    // once and in order, the rows below the band (total, closing line) once
    // after the last row, and formulas that cover the rows of every copy.
    // Rows that would not fit even on a fresh copy write nothing.
    void continuesOnCopies_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("worksheets"); // of "Reporte", in order; empty: does not fit
        // The band starts at row 5 under four heading rows; the total lands
        // two rows and "Fin del reporte" four rows below its last row.
        const QStringList one{"Reporte"};
        const QStringList two{"Reporte", "Reporte (2)"};
        const QStringList three{"Reporte", "Reporte (2)", "Reporte (3)"};
        // Worked numbers for limit 20: 12 rows fill 5..16, with the total at 18 and closing at 20;
        // 13 rows push closing to 21, so the total and closing go to a copy; rows 5..20 hold 16
        // rows, so 17 spill; 40 rows make 16 + 16 + 8.
        QTest::newRow("closing row on the limit") << 12 << 20 << one;
        QTest::newRow("closing row past the limit: total and closing on a copy") << 13 << 20 << two;
        QTest::newRow("band on the limit") << 16 << 20 << two;
        QTest::newRow("band past the limit") << 17 << 20 << two;
        QTest::newRow("three worksheets") << 40 << 20 << three;
        // With limit 6, one row at 5 puts the closing line at 9, past the limit even on a fresh
        // copy, so fill must fail.
        QTest::newRow("total and closing rows do not fit under the heading") << 3 << 6 << QStringList();
    }

    void continuesOnCopies()
    {
        QFETCH(int, rows);
        QFETCH(int, limit);
        QFETCH(QStringList, worksheets);
        QVector<QVariantList> data;
        // The expected total, checked later against the spreadsheet's recalculated values.
        double sum = 0;
        for (int i = 1; i <= rows; ++i) {
            data.append({QStringLiteral("C%1").arg(i), QStringLiteral("Nombre %1").arg(i), i * 10.0,
                         QDate(2026, 1, 1 + i % 28)});
            sum += i * 10.0;
        }
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("basic")));
        xlsx.setNamedValue(QStringLiteral("titulo"), QStringLiteral("Largo"));
        xlsx.addRowSource(QStringLiteral("qrydatos"),
                          std::make_shared<VectorRowSource>(QStringList{"codigo", "nombre", "monto", "fecha"}, data));
        xlsx.setRowLimit(limit);
        const QString target = path(QStringLiteral("continua-%1-%2.xlsx").arg(rows).arg(limit));
        // Removed first, so the failing case can show that no file is created.
        QFile::remove(target);
        try {
            xlsx.fill(target);
            QVERIFY2(!worksheets.isEmpty(), "fill() did not fail");
        } catch (const rbi::Error &error) {
            QVERIFY2(worksheets.isEmpty(), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("no cabe")), qPrintable(error.message()));
            QVERIFY(!QFile::exists(target));
            return;
        }
        // sheetSpan gives the number of worksheets the band's sheet became.
        QCOMPARE(xlsx.sheetSpan(), int(worksheets.size()));

        const QJsonObject book = rbi::test::readWorkbook(target);
        QStringList order;
        for (const auto &name : book["order"].toArray())
            order << name.toString();
        // Copies follow the original in order and come before Resumen.
        QCOMPARE(order, worksheets + QStringList{QStringLiteral("Resumen")});

        QStringList codes;
        int totals = 0, closings = 0;
        for (const QString &sheet : worksheets) {
            QVERIFY2(book["sheets"][sheet]["max_row"].toInt() <= limit, qPrintable(sheet));
            QCOMPARE(cellOf(book, sheet, "A1")["value"].toString(), QStringLiteral("Largo"));
            QCOMPARE(cellOf(book, sheet, "A4")["value"].toString(), QStringLiteral("Código"));
            QVERIFY(book["sheets"][sheet]["merged"].toArray().contains(QStringLiteral("A1:F1")));
            QCOMPARE(book["sheets"][sheet]["freeze"].toString(), QStringLiteral("A5"));
            QCOMPARE(book["sheets"][sheet]["print_titles"].toString(), QStringLiteral("4:4"));
            // The print area covers the worksheet's own rows.
            const QString area = book["sheets"][sheet]["print_area"][0].toString();
            // The number after the last '$' is the print area's last row.
            const int areaEnd = area.mid(area.lastIndexOf(u'$') + 1).toInt();
            QVERIFY2(area.contains(QStringLiteral("$A$1:$H$")) && areaEnd >= book["sheets"][sheet]["max_row"].toInt()
                         && areaEnd <= limit,
                     qPrintable(sheet + u' ' + area));
            // Scanning every row from the band's start to the limit gathers the codes across the
            // sheets in order, so a duplicate, a gap or a reordering fails the comparison.
            for (int r = 5; r <= limit; ++r) {
                const QString code = cellOf(book, sheet, QStringLiteral("A%1").arg(r))["value"].toString();
                if (code.startsWith(u'C'))
                    codes << code;
                if (cellOf(book, sheet, QStringLiteral("B%1").arg(r))["value"].toString() == u"Total")
                    ++totals;
                if (cellOf(book, sheet, QStringLiteral("B%1").arg(r))["value"].toString() == u"Fin del reporte") {
                    ++closings;
                    // The closing line must be on the last worksheet only.
                    QCOMPARE(sheet, worksheets.last());
                }
            }
        }
        QStringList expected;
        for (int i = 1; i <= rows; ++i)
            expected << QStringLiteral("C%1").arg(i);
        QCOMPARE(codes, expected);
        QCOMPARE(totals, 1);
        QCOMPARE(closings, 1);

        // The spreadsheet's own results: totals over every worksheet, the
        // share of each row against the total on another worksheet, the
        // second sheet's references that followed the moved rows.
        QString error;
        // Recalculates the file in an external spreadsheet; when none is available the error
        // explains why and the test is skipped.
        const QString calculated = rbi::test::recalculated(target, path(QStringLiteral("lo-%1").arg(rows)), &error);
        if (calculated.isEmpty())
            QSKIP(qPrintable(error));
        const QJsonObject values = rbi::test::readWorkbook(calculated, true);
        // Resumen's SUM over the band must add the rows of every copy.
        QCOMPARE(cellOf(values, "Resumen", "B1")["value"].toDouble(), sum);
        QCOMPARE(cellOf(values, "Resumen", "B2")["value"].toString(), QStringLiteral("Fin del reporte"));
        const QString last = worksheets.last();
        for (int r = 5; r <= limit; ++r) {
            if (cellOf(values, last, QStringLiteral("B%1").arg(r))["value"].toString() != u"Total")
                continue;
            QCOMPARE(cellOf(values, last, QStringLiteral("C%1").arg(r))["value"].toDouble(), sum);
            // Column D of the total row counts the rows, so it must equal the number of data rows.
            QCOMPARE(cellOf(values, last, QStringLiteral("D%1").arg(r))["value"].toDouble(), double(rows));
        }
        for (const QString &sheet : worksheets) {
            const QJsonObject share = cellOf(values, sheet, "F5");
            const QJsonObject amount = cellOf(values, sheet, "C5");
            if (cellOf(values, sheet, "A5")["value"].toString().startsWith(u'C'))
                QVERIFY2(qAbs(share["value"].toDouble() - amount["value"].toDouble() / sum) < 1e-9, qPrintable(sheet));
        }
    }

    // A group that starts on one worksheet and ends on the next: its
    // subtotal and the grand total still add every row once.
    void groupSubtotalsAcrossCopies()
    {
        // Rows 1..17 are company A (sum 153) and 18..30 are company B (sum 312), 465 in all; with
        // limit 12, group A cannot fit on one worksheet.
        QVector<QVariantList> data;
        QMap<QString, double> perCompany;
        double sum = 0;
        for (int i = 1; i <= 30; ++i) {
            const QString cia = i <= 17 ? QStringLiteral("A") : QStringLiteral("B");
            data.append({cia, QStringLiteral("F-%1").arg(i), double(i)});
            perCompany[cia] += i;
            sum += i;
        }
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("groups")));
        xlsx.addRowSource(QStringLiteral("qrydatos"),
                          std::make_shared<VectorRowSource>(QStringList{"cia", "doc", "monto"}, data));
        xlsx.setRowLimit(12);
        const QString target = path(QStringLiteral("groups-copies.xlsx"));
        xlsx.fill(target);
        // With 11 rows per sheet under the heading, 30 detail rows plus group rows need at least
        // three worksheets.
        QVERIFY(xlsx.sheetSpan() >= 3);

        QString error;
        const QString calculated = rbi::test::recalculated(target, path(QStringLiteral("lo-groups")), &error);
        if (calculated.isEmpty())
            QSKIP(qPrintable(error));
        const QJsonObject values = rbi::test::readWorkbook(calculated, true);
        QMap<QString, double> subtotals;
        double general = -1;
        int docs = 0;
        for (const auto &name : values["order"].toArray()) {
            const QString sheet = name.toString();
            QVERIFY(values["sheets"][sheet]["max_row"].toInt() <= 12);
            // The heading row 1 is repeated on every copy.
            QCOMPARE(cellOf(values, sheet, "C1")["value"].toString(), QStringLiteral("Monto"));
            for (int r = 2; r <= 12; ++r) {
                const QString label = cellOf(values, sheet, QStringLiteral("A%1").arg(r))["value"].toString();
                const double amount = cellOf(values, sheet, QStringLiteral("C%1").arg(r))["value"].toDouble();
                // "Total general" is tested first, since it also starts with "Total ".
                if (label.startsWith(QStringLiteral("Total general")))
                    general = amount;
                else if (label.startsWith(QStringLiteral("Total ")))
                    subtotals[label.mid(6)] = amount;
                if (cellOf(values, sheet, QStringLiteral("B%1").arg(r))["value"].toString().startsWith(
                        QStringLiteral("F-")))
                    ++docs;
            }
        }
        QCOMPARE(docs, 30);
        QCOMPARE(subtotals, perCompany);
        QCOMPARE(general, sum);
    }

    // A leading column keeps the rows of each of its values together, in the
    // statement's order within each value: the first row's value first, the
    // others after it in order; the same from a streamed query, and with a
    // limit that sends the rows put aside onto a second worksheet.
    void leadingColumnKeepsValuesTogether_data()
    {
        QTest::addColumn<bool>("uniDirectional");
        QTest::addColumn<int>("limit");
        QTest::newRow("buffered") << false << 1048576;
        QTest::newRow("streamed") << true << 1048576;
        QTest::newRow("streamed, past one worksheet") << true << 9;
    }

    void leadingColumnKeepsValuesTogether()
    {
        QFETCH(bool, uniDirectional);
        QFETCH(int, limit);
        // The connection name differs for each data row.
        rbi::data::Connection connection(QStringLiteral("leading%1%2").arg(uniDirectional).arg(limit));
        connection.open(QStringLiteral("Provider=SQLite;Data Source=")
                        + path(QStringLiteral("leading-%1.db").arg(limit)));
        connection.execute(QStringLiteral("drop table if exists docs"));
        connection.execute(
            QStringLiteral("create table docs (n int, cia varchar(3), doc varchar(10), monto numeric(12,2))"));
        // In n order the rows are USD F-1, DOP F-2, USD F-3, EUR F-4, DOP F-5, USD F-6, so
        // grouping by first appearance gives USD F-1 F-3 F-6, DOP F-2 F-5, EUR F-4.
        connection.execute(
            QStringLiteral("insert into docs values (1,'USD','F-1',1),(2,'DOP','F-2',2),(3,'USD','F-3',3),"
                           "(4,'EUR','F-4',4),(5,'DOP','F-5',5),(6,'USD','F-6',6)"));
        rbi::data::DataSet query(QStringLiteral("qrydatos"), &connection);
        query.addSql(QStringLiteral("select cia, doc, monto from docs order by n"));
        query.setUniDirectional(uniDirectional);
        query.open();
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("groups")));
        // The third argument names the leading column that keeps each value's rows together.
        xlsx.addDataSet(QStringLiteral("qrydatos"), &query, QStringLiteral("cia"));
        xlsx.setRowLimit(limit);
        const QString target = path(QStringLiteral("leading-%1-%2.xlsx").arg(uniDirectional).arg(limit));
        xlsx.fill(target);
        const QJsonObject book = rbi::test::readWorkbook(target);
        QStringList docs, groups;
        for (const auto &name : book["order"].toArray())
            for (int r = 2; r <= limit && r <= 40; ++r) {
                const QString sheet = name.toString();
                const QString doc = cellOf(book, sheet, QStringLiteral("B%1").arg(r))["value"].toString();
                const QString label = cellOf(book, sheet, QStringLiteral("A%1").arg(r))["value"].toString();
                if (doc.startsWith(QStringLiteral("F-")))
                    docs << doc;
                // mid(9) removes "Compañía " and leaves the currency code.
                if (label.startsWith(QStringLiteral("Compañía ")))
                    groups << label.mid(9);
            }
        QCOMPARE(groups, (QStringList{"USD", "DOP", "EUR"}));
        QCOMPARE(docs, (QStringList{"F-1", "F-3", "F-6", "F-2", "F-5", "F-4"}));
        // Only the limit of 9 sends rows onto a second worksheet.
        QCOMPARE(xlsx.sheetSpan() > 1, limit < 20);
    }

    void unknownColumnIsNamed()
    {
        // The template uses a "monto" field that the columns below lack; the fill fails with no
        // rows at all, names the column in quotes and creates no file.
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(fixture(QStringLiteral("basic")));
        xlsx.addRowSource(
            QStringLiteral("qrydatos"),
            std::make_shared<VectorRowSource>(QStringList{"codigo", "nombre", "fecha"}, QVector<QVariantList>{}));
        try {
            xlsx.fill(path(QStringLiteral("column.xlsx")));
            QFAIL("fill() did not fail");
        } catch (const rbi::Error &error) {
            QVERIFY2(error.message().contains(QStringLiteral("\"monto\"")), qPrintable(error.message()));
        }
        QVERIFY(!QFile::exists(path(QStringLiteral("column.xlsx"))));
    }
};

QTEST_GUILESS_MAIN(TestXlsxTemplate)
#include "tst_xlsxtemplate.moc"
