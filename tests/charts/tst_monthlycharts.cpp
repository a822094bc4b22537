// The monthly reports run by the program in automation mode on the demo
// database: the chart on their sheet "Gráfico", read back by openpyxl,
// refers to exactly the rows the report wrote (found from the cells), and
// LibreOffice prints it as a picture with coloured bars or lines.

#include "app/cargademo.h"
#include "testutil/testutil.h"
#include "xlsx/xlsxtestutil.h"

#include "demo/demodatabase.h"

#include <QColor>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <tuple>
#include <utility>

using namespace rbi;

namespace {

// Which rows a report's chart takes.
enum Kind { Companies, HistoryTotals, BudgetTotals, Salespeople, Income, Forecast, ForecastTotals };

// What a report's chart must show, as the series openpyxl reads.
struct Expected {
    // Parallel lists, one entry per chart series in chart order; an empty values list means the
    // expected layout was not found.
    QStringList kinds, names, categories, values;
};

// Wraps one sheet of the JSON that readWorkbook returns: cells keyed by address such as "C7", each
// with a value.
class Sheet {
public:
    Sheet(const QJsonObject &book, const QString &name)
        : m_name(name)
        , m_sheet(book[QStringLiteral("sheets")][name].toObject())
    { }
    // Numbers are written through QString::number, so 400.0 reads "400"; a missing cell reads as
    // an empty string.
    QString text(const QString &column, int row) const
    {
        const QJsonValue value
            = m_sheet[QStringLiteral("cells")][column + QString::number(row)][QStringLiteral("value")];
        return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    }
    int maxRow() const { return m_sheet[QStringLiteral("max_row")].toInt(); }
    // Returns the first row from `from` onward whose cell equals value, or -1.
    int rowWhere(const QString &column, const QString &value, int from = 1) const
    {
        for (int row = from; row <= maxRow(); ++row)
            if (text(column, row) == value)
                return row;
        return -1;
    }
    // Inclusive bounds; a negative `to` means up to maxRow.
    QVector<int> rowsWhere(const std::function<bool(int)> &test, int from = 1, int to = -1) const
    {
        QVector<int> rows;
        for (int row = from; row <= (to < 0 ? maxRow() : to); ++row)
            if (test(row))
                rows.append(row);
        return rows;
    }
    // 'Hoja'!$C$7:$N$7, or a list of areas for runs of rows of one column.
    QString area(const QString &from, const QString &to, int row1, int row2) const
    {
        QString text = QStringLiteral("'%1'!$%2$%3").arg(m_name, from).arg(row1);
        if (from != to || row1 != row2)
            text += QStringLiteral(":$%1$%2").arg(to).arg(row2);
        return text;
    }
    // Joins consecutive rows into one area: rows 5, 6, 7, 10 of column B on sheet S give
    // ('S'!$B$5:$B$7,'S'!$B$10); a single run has no parentheses.
    QString gathered(const QString &column, const QVector<int> &rows) const
    {
        QStringList parts;
        for (int i = 0; i < rows.size();) {
            int j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            parts << area(column, column, rows[i], rows[j]);
            i = j + 1;
        }
        return parts.size() == 1 ? parts.first() : u'(' + parts.join(u',') + u')';
    }

private:
    QString m_name;
    QJsonObject m_sheet;
};

// A line per row of `rows` over the twelve month columns first..last under
// the header row, named by the cell of `nameColumn` in nameRows.
Expected monthlyLines(const Sheet &sheet, int header, const QString &first, const QString &last,
                      const QVector<int> &rows, const QString &nameColumn, const QVector<int> &nameRows)
{
    // Each row becomes a lineChart series whose categories are the header row over first..last and
    // whose values are the same span of that row.
    Expected e;
    for (int i = 0; i < rows.size(); ++i) {
        e.kinds << QStringLiteral("lineChart");
        e.names << sheet.area(nameColumn, nameColumn, nameRows[i], nameRows[i]);
        e.categories << sheet.area(first, last, header, header);
        e.values << sheet.area(first, last, rows[i], rows[i]);
    }
    return e;
}

Expected companyRows(const QJsonObject &book, const QString &sheetName)
{
    // One row per company under the month headers, up to the first blank row.
    const Sheet sheet(book, sheetName);
    // The header is the row with "Enero" in column C; company rows follow until column A is empty,
    // and column B names each line.
    const int header = sheet.rowWhere(QStringLiteral("C"), QStringLiteral("Enero"));
    QVector<int> rows;
    for (int row = header + 1; !sheet.text(QStringLiteral("A"), row).isEmpty(); ++row)
        rows << row;
    return monthlyLines(sheet, header, QStringLiteral("C"), QStringLiteral("N"), rows, QStringLiteral("B"), rows);
}

Expected companyTotals(const QJsonObject &book, const QString &sheetName, const QString &firstMonth)
{
    // The "Total compañía" footers above any second section; in a detailed
    // budget the footer's last line ("Total presupuesto") holds the values.
    const Sheet sheet(book, sheetName);
    const int header = sheet.rowWhere(firstMonth, QStringLiteral("Enero"));
    // A sheet without a "Devoluciones" row gives -1 here, which rowsWhere reads as up to maxRow.
    const int end = sheet.rowWhere(QStringLiteral("A"), QStringLiteral("Devoluciones"), header);
    const QVector<int> labels = sheet.rowsWhere(
        [&](int row) { return sheet.text(QStringLiteral("A"), row).startsWith(QStringLiteral("Total compañía")); },
        header, end);
    QVector<int> values;
    for (int label : labels)
        values << (firstMonth == u"D" ? sheet.rowWhere(QStringLiteral("C"), QStringLiteral("Total presupuesto"), label)
                                      : label);
    const QString last = firstMonth == u"D" ? QStringLiteral("O") : QStringLiteral("N");
    return monthlyLines(sheet, header, firstMonth, last, values, QStringLiteral("A"), labels);
}

Expected salespeople(const QJsonObject &book)
{
    const Sheet sheet(book, QStringLiteral("Vendedores"));
    // One barChart: named by the "Total Ventas" header in E, categories the salesperson names in
    // B, values column E, each as runs of non-empty rows.
    const int header = sheet.rowWhere(QStringLiteral("E"), QStringLiteral("Total Ventas"));
    const QVector<int> rows = sheet.rowsWhere([&](int row) { return !sheet.text(QStringLiteral("B"), row).isEmpty(); },
                                              header + 1);
    return {{QStringLiteral("barChart")},
            {sheet.area(QStringLiteral("E"), QStringLiteral("E"), header, header)},
            {sheet.gathered(QStringLiteral("B"), rows)},
            {sheet.gathered(QStringLiteral("E"), rows)}};
}

Expected incomeAgainstBudget(const QJsonObject &book)
{
    // Two barChart series, budget column C then column D, over the rows with a name in B.
    const Sheet sheet(book, QStringLiteral("Ingresos vs Forecast"));
    const int header = sheet.rowWhere(QStringLiteral("C"), QStringLiteral("Presupuesto Total"));
    const QVector<int> rows = sheet.rowsWhere([&](int row) { return !sheet.text(QStringLiteral("B"), row).isEmpty(); },
                                              header + 1);
    Expected e;
    for (const QString &column : {QStringLiteral("C"), QStringLiteral("D")}) {
        e.kinds << QStringLiteral("barChart");
        e.names << sheet.area(column, column, header, header);
        e.categories << sheet.gathered(QStringLiteral("B"), rows);
        e.values << sheet.gathered(column, rows);
    }
    return e;
}

Expected salesAgainstBudget(const QJsonObject &book)
{
    // Per key: its sales of the twelve months as columns, then the budgets as
    // lines, named "<company> ventas" and "<company> presupuesto" by hidden
    // cells of the key's row.
    const Sheet sheet(book, QStringLiteral("Ventas vs Forecast"));
    // Each January row in column A starts a key's twelve month rows; the row above it holds the
    // series names in N and O.
    const QVector<int> januaries = sheet.rowsWhere(
        [&](int row) { return sheet.text(QStringLiteral("A"), row) == u"Enero"; });
    Expected e;
    for (int january : januaries)
        if (!sheet.text(QStringLiteral("N"), january - 1).endsWith(QStringLiteral(" ventas"))
            || !sheet.text(QStringLiteral("O"), january - 1).endsWith(QStringLiteral(" presupuesto")))
            return e;
    // All bar series (sales, column B) come first, one per key, then all line series (budget,
    // column C).
    for (const auto &[kind, column, name] :
         {std::tuple{QStringLiteral("barChart"), QStringLiteral("B"), QStringLiteral("N")},
          std::tuple{QStringLiteral("lineChart"), QStringLiteral("C"), QStringLiteral("O")}})
        for (int january : januaries) {
            e.kinds << kind;
            e.names << sheet.area(name, name, january - 1, january - 1);
            e.categories << sheet.area(QStringLiteral("A"), QStringLiteral("A"), january, january + 11);
            e.values << sheet.area(column, column, january, january + 11);
        }
    return e;
}

Expected salesAgainstBudgetTotals(const QJsonObject &book)
{
    // Per company footer: the company's sales and budget of each month, in
    // hidden cells that add up the month rows of that company only.
    const Sheet sheet(book, QStringLiteral("Ventas vs Forecast"));
    const int header = sheet.rowWhere(QStringLiteral("A"), QStringLiteral("Mes"));
    // Each "Compañía " opening row pairs with the next "Total año compañía" footer; unequal counts
    // give an empty result.
    const QVector<int> openings = sheet.rowsWhere(
        [&](int row) { return sheet.text(QStringLiteral("A"), row).startsWith(QStringLiteral("Compañía ")); }, header);
    const QVector<int> footers = sheet.rowsWhere(
        [&](int row) { return sheet.text(QStringLiteral("A"), row).startsWith(QStringLiteral("Total año compañía")); },
        header);
    Expected e;
    if (openings.size() != footers.size())
        return e;
    for (int i = 0; i < footers.size(); ++i) {
        const int body = openings[i] + 1, end = footers[i] - 1;
        // Only January's sales cell (O) and December's budget cell (AL) are checked, each a SUMIF
        // over that company's month rows from opening + 1 to footer - 1.
        if (sheet.text(QStringLiteral("O"), footers[i])
            != QStringLiteral("=SUMIF(A%1:A%2,\"Enero\",B%1:B%2)").arg(body).arg(end))
            return {};
        if (sheet.text(QStringLiteral("AL"), footers[i])
            != QStringLiteral("=SUMIF(A%1:A%2,\"Diciembre\",C%1:C%2)").arg(body).arg(end))
            return {};
    }
    // Sales span O..Z named by AO, budgets AA..AL named by AP; both use the month headers in O..Z
    // of the "Mes" row as categories.
    for (const auto &[kind, from, to, name] :
         {std::tuple{QStringLiteral("barChart"), QStringLiteral("O"), QStringLiteral("Z"), QStringLiteral("AO")},
          std::tuple{QStringLiteral("lineChart"), QStringLiteral("AA"), QStringLiteral("AL"), QStringLiteral("AP")}})
        for (int footer : footers) {
            e.kinds << kind;
            e.names << sheet.area(name, name, footer, footer);
            e.categories << sheet.area(QStringLiteral("O"), QStringLiteral("Z"), header, header);
            e.values << sheet.area(from, to, footer, footer);
        }
    return e;
}

// The share of pixels that are clearly coloured (bars, lines), not black,
// grey or white (text, grid).
double colouredShare(const QImage &image)
{
    // A pixel counts when saturation exceeds 90 and value exceeds 60 on Qt's 0-255 scale; black,
    // grey and white have low saturation or low value.
    qint64 coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() > 90 && c.value() > 60)
                ++coloured;
        }
    return double(coloured) / double(image.width() * image.height());
}

} // namespace

class TestMonthlyCharts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void references_data();
    void references();
    void libreOfficePrintsThem();
    void emptyYearHasNoSeries_data();
    void emptyYearHasNoSeries();

private:
    QString run(const QStringList &steps);
    // One demo base built in initTestCase serves every run; m_files collects each file references
    // writes for libreOfficePrintsThem.
    test::TempBase m_base;
    QStringList m_files;
};

void TestMonthlyCharts::initTestCase()
{
    RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
    QVERIFY(m_base.isValid());
    // The demo database is built with 300 invoice lines, and creation must return 0.
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
}

// Runs one window and returns the file it wrote.
QString TestMonthlyCharts::run(const QStringList &steps)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::programPath(), QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN"} + steps);
    // Three minutes per run; on timeout or a non-zero exit the output is logged and an empty path
    // returned, so the caller's existence check fails.
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        qWarning().noquote() << p.readAllStandardOutput() << p.readAllStandardError();
        return {};
    }
    // The path comes from the "archivo: " line of standard output; MultilineOption lets ^ and $
    // match at each line.
    static const QRegularExpression written(QStringLiteral("^archivo: (.*)$"), QRegularExpression::MultilineOption);
    return written.match(rbi::test::programText(p.readAllStandardOutput())).captured(1).trimmed();
}

void TestMonthlyCharts::references_data()
{
    // The year is the current one, computed when the data rows are built.
    const QString year = QString::number(QDate::currentDate().year());
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("kind");
    QTest::newRow("sales history per company")
        << QStringList{"--open", "mniVentasporMes1", "--set", "editano=" + year, "--set", "rggrupo=Compañía"}
        << int(Companies);
    QTest::newRow("sales history per division: company totals")
        << QStringList{"--open", "mniVentasporMes1", "--set", "editano=" + year, "--set", "rggrupo=División"}
        << int(HistoryTotals);
    QTest::newRow("sales by salesperson")
        << QStringList{"--open", "mniVentasporVendedor1", "--set", "editano=" + year, "--set", "cbbMes=Enero"}
        << int(Salespeople);
    QTest::newRow("sales against budget per company")
        << QStringList{"--open", "mniVentasVsForCast1", "--set", "rggrupo=Compañía"} << int(Forecast);
    QTest::newRow("sales against budget per division: company totals")
        << QStringList{"--open", "mniVentasVsForCast1", "--set", "rggrupo=División"} << int(ForecastTotals);
    QTest::newRow("sales budget per division, detailed")
        << QStringList{"--open",          "mniReportedePresupuestodeVentas1", "--set", "rggrupo=División", "--set",
                       "rgtipo=Detallado"}
        << int(BudgetTotals);
    QTest::newRow("income budget per company")
        << QStringList{"--open", "mniReportedePresupuestodeIngresos1", "--set", "rggrupo=Compañía"} << int(Companies);
    QTest::newRow("income against budget per division")
        << QStringList{"--open", "mniIngresosVsForcast1", "--set", "cbbMes=Enero", "--set", "editdia=20",
                       "--set",  "rggrupo=División"}
        << int(Income);
}

void TestMonthlyCharts::references()
{
    QFETCH(QStringList, steps);
    QFETCH(int, kind);
    // Clicking btn1 after the steps produces the report.
    const QString file = run(steps + QStringList{"--click", "btn1"});
    QVERIFY2(QFile::exists(file), qPrintable(file));
    m_files << file;
    const QJsonObject book = test::readWorkbook(file);
    QVERIFY(!book.isEmpty());
    // The chart sheet must be last; the first sheet in order holds the data that the expected
    // series are read from.
    QCOMPARE(book[QStringLiteral("order")].toArray().last().toString(), QStringLiteral("Gráfico"));
    const QJsonArray charts = book[QStringLiteral("sheets")]["Gráfico"][QStringLiteral("charts")].toArray();
    QCOMPARE(charts.size(), 1);

    const QString first = book[QStringLiteral("order")].toArray().first().toString();
    Expected expected;
    switch (Kind(kind)) {
    case Companies:
        expected = companyRows(book, first);
        break;
    case HistoryTotals:
        expected = companyTotals(book, first, QStringLiteral("C"));
        break;
    case BudgetTotals:
        expected = companyTotals(book, first, QStringLiteral("D"));
        break;
    case Salespeople:
        expected = salespeople(book);
        break;
    case Income:
        expected = incomeAgainstBudget(book);
        break;
    case Forecast:
        expected = salesAgainstBudget(book);
        break;
    case ForecastTotals:
        expected = salesAgainstBudgetTotals(book);
        break;
    }
    // An empty expectation means the sheet's layout was not found, which fails here before any
    // series is compared.
    QVERIFY(!expected.values.isEmpty());
    const QJsonArray series = charts[0][QStringLiteral("series")].toArray();
    QCOMPARE(series.size(), expected.values.size());
    for (int i = 0; i < series.size(); ++i) {
        QCOMPARE(series[i][QStringLiteral("kind")].toString(), expected.kinds[i]);
        QCOMPARE(series[i][QStringLiteral("name")].toString(), expected.names[i]);
        QCOMPARE(series[i][QStringLiteral("categories")].toString(), expected.categories[i]);
        QCOMPARE(series[i][QStringLiteral("values")].toString(), expected.values[i]);
    }
}

void TestMonthlyCharts::libreOfficePrintsThem()
{
    // Slots run in declaration order, so references has already run its eight data rows and left
    // eight files.
    QCOMPARE(m_files.size(), 8);
    QString error;
    const QStringList pages = test::renderedLastPages(m_files, m_base.path(QStringLiteral("lo")), &error);
    // Missing LibreOffice or poppler-utils skips the test; any other error fails it.
    if (error == u"sin LibreOffice" || error == u"sin poppler-utils")
        QSKIP(qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (int i = 0; i < pages.size(); ++i) {
        const QImage page(pages[i]);
        QVERIFY2(!page.isNull(), qPrintable(pages[i]));
        // The chart page (the last) shows coloured bars or lines, not just
        // a title on white.
        const double share = colouredShare(page);
        qInfo().noquote() << QFileInfo(m_files[i]).fileName() << "coloured share" << share;
        // At least 0.5% of the last page must be coloured pixels.
        QVERIFY2(share > 0.005, qPrintable(QStringLiteral("%1: %2").arg(m_files[i]).arg(share)));
    }
}

void TestMonthlyCharts::emptyYearHasNoSeries_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("sales history per company")
        << QStringList{"--open", "mniVentasporMes1", "--set", "editano=1990", "--set", "rggrupo=Compañía"};
    QTest::newRow("sales against budget per company")
        << QStringList{"--open", "mniVentasVsForCast1", "--set", "editano=1990", "--set", "rggrupo=Compañía"};
}

void TestMonthlyCharts::emptyYearHasNoSeries()
{
    // A year without sales writes the report with its band once, blank: the
    // chart has no series over that blank row (a legend "Row 7", "Column B").
    QFETCH(QStringList, steps);
    // The year 1990 is given, and the file must still be written with its chart sheet.
    const QString file = run(steps + QStringList{"--click", "btn1"});
    QVERIFY2(QFile::exists(file), qPrintable(file));
    const QJsonObject book = test::readWorkbook(file);
    QVERIFY(!book.isEmpty());
    const QJsonArray charts = book[QStringLiteral("sheets")]["Gráfico"][QStringLiteral("charts")].toArray();
    QCOMPARE(charts.size(), 1);
    QCOMPARE(charts[0][QStringLiteral("series")].toArray().size(), 0);
}

QTEST_MAIN(TestMonthlyCharts)
#include "tst_monthlycharts.moc"
