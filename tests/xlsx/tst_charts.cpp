// Charts of a filled template, read back with openpyxl: series over a
// repeated block are repeated once per data row or per group, a column of
// the detail row is taken from every data row (a list of areas when group
// rows lie between them), other references move with their rows, drawings
// below the band move down, and a sheet that goes on on copies keeps its
// charts on its first worksheet. Series repeated per row in pairs (a bar and
// a line per company) stay together past the chart's limit, share a colour
// per row, and a band without data rows gives them no series.

#include "testutil/testutil.h"
#include "xlsx/xlsxtestutil.h"

#include "output/xlsx/xlsxtemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using rbi::output::XlsxTemplate;
using rbi::test::VectorRowSource;

namespace {

// 'Reporte'!$C$5:$E$5 for rows {5}, or a list of areas for runs of rows.
QString areas(const QString &columns, const QVector<int> &rows)
{
    const QString first = columns.section(u':', 0, 0), last = columns.section(u':', 1, 1);
    QStringList parts;
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        QString part = QStringLiteral("'Reporte'!$%1$%2").arg(first).arg(rows[i]);
        const QString end = last.isEmpty() ? first : last;
        if (j > i || !last.isEmpty())
            part += QStringLiteral(":$%1$%2").arg(end).arg(rows[j]);
        parts << part;
        i = j + 1;
    }
    return parts.size() == 1 ? parts.first() : u'(' + parts.join(u',') + u')';
}

QJsonArray seriesOf(const QJsonObject &book, const QString &sheet, int chart)
{
    return book[QStringLiteral("sheets")][sheet][QStringLiteral("charts")]
        .toArray()[chart][QStringLiteral("series")]
        .toArray();
}

} // namespace

class TestCharts : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_template;
    QString m_paired;

    QString fill(const QString &name, const QVector<QVariantList> &rows, int rowLimit = 0,
                 const QString &templateFile = {})
    {
        XlsxTemplate xlsx;
        xlsx.setTemplateFile(templateFile.isEmpty() ? m_template : templateFile);
        xlsx.setNamedValue(QStringLiteral("titulo"), QStringLiteral("Ventas"));
        xlsx.addRowSource(QStringLiteral("qrydatos"),
                          std::make_shared<VectorRowSource>(QStringList{"cia", "nombre", "m1", "m2", "m3"}, rows));
        if (rowLimit > 0)
            xlsx.setRowLimit(rowLimit);
        const QString target = m_dir.filePath(name + QStringLiteral(".xlsx"));
        xlsx.fill(target);
        return target;
    }

    static QVector<QVariantList> companies(const QVector<int> &sizes)
    {
        QVector<QVariantList> rows;
        for (int c = 0; c < sizes.size(); ++c)
            for (int i = 0; i < sizes[c]; ++i)
                rows.append({QStringLiteral("0%1").arg(c + 1), QStringLiteral("V%1-%2").arg(c + 1).arg(i + 1), i + 1,
                             i + 2, i + 3});
        return rows;
    }

private slots:
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        QVERIFY(m_dir.isValid());
        m_template = m_dir.filePath(QStringLiteral("charts-template.xlsx"));
        QVERIFY2(rbi::test::makeFixture(QStringLiteral("charts"), m_template),
                 "openpyxl (python3-openpyxl) is needed for these tests");
        m_paired = m_dir.filePath(QStringLiteral("paired-template.xlsx"));
        QVERIFY(rbi::test::makeFixture(QStringLiteral("paired"), m_paired));
    }

    void seriesFollowTheFilledRows_data()
    {
        QTest::addColumn<QVector<int>>("sizes"); // data rows per company
        QTest::addColumn<QVector<int>>("details"); // output rows of the detail row
        QTest::addColumn<QVector<int>>("footers"); // output rows of the company footer
        QTest::addColumn<int>("bandEnd");
        QTest::addColumn<bool>("lineRows"); // a line per data row (none without data)
        // Band: header 4, detail 5, footer 6; "Fin" on 8; bar chart anchored on row 10.
        QTest::newRow("three companies") << QVector<int>{2, 1, 3} << QVector<int>{5, 6, 9, 12, 13, 14}
                                         << QVector<int>{7, 10, 15} << 15 << true;
        QTest::newRow("one row") << QVector<int>{1} << QVector<int>{5} << QVector<int>{6} << 6 << true;
        // The detail row written once, blank: no line over it (a legend
        // entry "Row 4" over nothing).
        QTest::newRow("no rows: the detail row once, blank")
            << QVector<int>{} << QVector<int>{4} << QVector<int>{} << 4 << false;
    }

    void seriesFollowTheFilledRows()
    {
        QFETCH(QVector<int>, sizes);
        QFETCH(QVector<int>, details);
        QFETCH(QVector<int>, footers);
        QFETCH(int, bandEnd);
        QFETCH(bool, lineRows);
        const QJsonObject book = rbi::test::readWorkbook(fill(QStringLiteral("filled"), companies(sizes)));
        QVERIFY(!book.isEmpty());
        const QString months = QStringLiteral("'Reporte'!$C$3:$E$3");

        // A line per data row, named by its salesperson.
        QJsonArray lines = seriesOf(book, QStringLiteral("Gráfico"), 0);
        QCOMPARE(lines.size(), lineRows ? details.size() : 0);
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i][QStringLiteral("values")].toString(), areas(QStringLiteral("C:E"), {details[i]}));
            QCOMPARE(lines[i][QStringLiteral("name")].toString(), areas(QStringLiteral("B"), {details[i]}));
            QCOMPARE(lines[i][QStringLiteral("categories")].toString(), months);
        }
        // A line per company total.
        lines = seriesOf(book, QStringLiteral("Gráfico"), 1);
        QCOMPARE(lines.size(), footers.size());
        for (int i = 0; i < footers.size(); ++i) {
            QCOMPARE(lines[i][QStringLiteral("values")].toString(), areas(QStringLiteral("C:E"), {footers[i]}));
            QCOMPARE(lines[i][QStringLiteral("name")].toString(), areas(QStringLiteral("A"), {footers[i]}));
        }
        // Over the whole band: every row it wrote, as a formula would.
        lines = seriesOf(book, QStringLiteral("Gráfico"), 2);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][QStringLiteral("values")].toString(), QStringLiteral("'Reporte'!$C$4:$C$%1").arg(bandEnd));
        QCOMPARE(lines[0][QStringLiteral("name")].toString(), QStringLiteral("'Reporte'!$A$1"));

        // One bar per data row: the detail rows only, not the group rows.
        const QJsonArray bars = seriesOf(book, QStringLiteral("Reporte"), 0);
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars[0][QStringLiteral("values")].toString(), areas(QStringLiteral("F"), details));
        QCOMPARE(bars[0][QStringLiteral("categories")].toString(), areas(QStringLiteral("B"), details));
        QCOMPARE(bars[0][QStringLiteral("name")].toString(), QStringLiteral("'Reporte'!$F$3"));
        // Anchored two rows below "Fin", which moved with the band.
        const int fin = 8 + bandEnd - 6;
        QCOMPARE(book[QStringLiteral("sheets")][QStringLiteral("Reporte")][QStringLiteral("cells")]
                     [QStringLiteral("A%1").arg(fin)][QStringLiteral("value")]
                         .toString(),
                 QStringLiteral("Fin del reporte"));
        QCOMPARE(book[QStringLiteral("sheets")][QStringLiteral("Reporte")][QStringLiteral("charts")][0]
                     [QStringLiteral("anchor_row")]
                         .toInt(),
                 fin + 2 - 1);

        // As written: each series its own index, no stale cached values.
        const QJsonObject parts = book[QStringLiteral("package")][QStringLiteral("charts")].toObject();
        QCOMPARE(parts.size(), 4);
        for (const QString &part : parts.keys()) {
            QVERIFY2(!parts[part][QStringLiteral("caches")].toBool(), qPrintable(part));
            const QJsonArray idx = parts[part][QStringLiteral("idx")].toArray();
            for (int i = 0; i < idx.size(); ++i)
                QCOMPARE(idx[i].toInt(), i);
        }
    }

    void seriesStopAtWhatAChartHolds()
    {
        // 300 data rows: the spreadsheet refuses a chart of more than 255
        // series; one series gathering a column takes every row.
        const QJsonObject book = rbi::test::readWorkbook(fill(QStringLiteral("many"), companies({300})));
        const QJsonArray lines = seriesOf(book, QStringLiteral("Gráfico"), 0);
        QCOMPARE(lines.size(), 255);
        QCOMPARE(lines[254][QStringLiteral("values")].toString(), QStringLiteral("'Reporte'!$C$259:$E$259"));
        QCOMPARE(seriesOf(book, QStringLiteral("Reporte"), 0)[0][QStringLiteral("values")].toString(),
                 QStringLiteral("'Reporte'!$F$5:$F$304"));
    }

    void pairedSeriesStayTogether_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shown"); // pairs in the chart
        QTest::addColumn<bool>("note"); // the title says rows were left out
        QTest::newRow("three rows") << 3 << 3 << false;
        QTest::newRow("127 rows: 254 series") << 127 << 127 << false;
        QTest::newRow("133 rows") << 133 << 127 << true;
        QTest::newRow("300 rows") << 300 << 127 << true;
        QTest::newRow("no rows") << 0 << 0 << false;
    }

    void pairedSeriesStayTogether()
    {
        QFETCH(int, rows);
        QFETCH(int, shown);
        QFETCH(bool, note);
        const QString filled = fill(QStringLiteral("paired%1").arg(rows), companies({rows}), 0, m_paired);
        // RBI_KEEP_XLSX=DIR keeps the workbooks, to look at them in a spreadsheet.
        if (qEnvironmentVariableIsSet("RBI_KEEP_XLSX"))
            QFile::copy(filled, QDir(qEnvironmentVariable("RBI_KEEP_XLSX")).filePath(QFileInfo(filled).fileName()));
        const QJsonObject book = rbi::test::readWorkbook(filled);
        QVERIFY(!book.isEmpty());
        const QJsonObject chart
            = book[QStringLiteral("sheets")][QStringLiteral("Gráfico")][QStringLiteral("charts")][0].toObject();
        const QJsonArray series = chart[QStringLiteral("series")].toArray();
        // The bars of the first rows, then the lines of the same rows.
        QCOMPARE(series.size(), 2 * shown);
        QSet<QString> colours;
        for (int i = 0; i < shown; ++i) {
            const QJsonObject bar = series[i].toObject(), line = series[shown + i].toObject();
            QCOMPARE(bar[QStringLiteral("kind")].toString(), QStringLiteral("barChart"));
            QCOMPARE(line[QStringLiteral("kind")].toString(), QStringLiteral("lineChart"));
            QCOMPARE(bar[QStringLiteral("values")].toString(), areas(QStringLiteral("C:E"), {5 + i}));
            QCOMPARE(line[QStringLiteral("values")].toString(), areas(QStringLiteral("C:E"), {5 + i}));
            // One colour per row, its line dashed.
            QVERIFY(!bar[QStringLiteral("colour")].toString().isEmpty());
            QCOMPARE(line[QStringLiteral("colour")].toString(), bar[QStringLiteral("colour")].toString());
            QCOMPARE(line[QStringLiteral("dash")].toString(), QStringLiteral("dash"));
            colours.insert(bar[QStringLiteral("colour")].toString());
        }
        if (shown > 1)
            QVERIFY(colours.size() > 1);
        // The title says how many rows the chart shows when some did not fit.
        const QString title = chart[QStringLiteral("title")].toString();
        QVERIFY(title.startsWith(QStringLiteral("Ventas y presupuesto")));
        QCOMPARE(title.contains(QStringLiteral("se muestran %1 de %2").arg(shown).arg(rows)), note);
        // The legend names the first rows only, in both kinds.
        const QJsonArray hidden = chart[QStringLiteral("legend_hidden")].toArray();
        const int named = qMin(shown, 12);
        QCOMPARE(hidden.size(), 2 * shown > 24 ? 2 * (shown - named) : 0);
        if (!hidden.isEmpty()) {
            QCOMPARE(hidden.first().toInt(), named);
            QCOMPARE(hidden.last().toInt(), 2 * shown - 1);
        }
    }

    void keepsToTheFirstWorksheet()
    {
        // 12 rows a worksheet: rows 1-3 repeat on every copy.
        const QString target = fill(QStringLiteral("continued"), companies({4, 4, 4, 4}), 12);
        const QJsonObject book = rbi::test::readWorkbook(target);
        QVERIFY(!book.isEmpty());
        QVERIFY(book[QStringLiteral("order")].toArray().contains(QStringLiteral("Reporte (2)")));

        // The detail rows on the first worksheet: those with a salesperson.
        QVector<int> details;
        const QJsonObject cells
            = book[QStringLiteral("sheets")][QStringLiteral("Reporte")][QStringLiteral("cells")].toObject();
        for (int row = 4; row <= 12; ++row)
            if (cells[QStringLiteral("B%1").arg(row)][QStringLiteral("value")].toString().startsWith(u'V'))
                details.append(row);
        QVERIFY(details.size() >= 2);

        const QJsonArray lines = seriesOf(book, QStringLiteral("Gráfico"), 0);
        QCOMPARE(lines.size(), details.size());
        for (int i = 0; i < details.size(); ++i)
            QCOMPARE(lines[i][QStringLiteral("values")].toString(), areas(QStringLiteral("C:E"), {details[i]}));
        const QJsonArray bars = seriesOf(book, QStringLiteral("Reporte"), 0);
        QCOMPARE(bars[0][QStringLiteral("values")].toString(), areas(QStringLiteral("F"), details));
        // The copies carry no drawing.
        QVERIFY(book[QStringLiteral("sheets")]["Reporte (2)"][QStringLiteral("charts")].toArray().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCharts)
#include "tst_charts.moc"
