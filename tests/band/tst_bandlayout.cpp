// Band layouts given as data: caption lines and column rows placed by the
// cursor, laid out by the engine and read back from the rendered page.

#include "data/error.h"
#include "data/progress.h"
#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/band/memorypipeline.h"

#include <QTemporaryDir>
#include <QtTest>

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace rbi::output;

namespace {

// One printed text and its box on the page.
struct Placed {
    QString text;
    QRectF rect;
};

// The texts of the first page in reading order, with their boxes.
QList<Placed> placedTexts(const RenderedReport &r)
{
    QList<Placed> out;
    // Only the first page's text elements count. elementText resolves each text for page index 0.
    for (const PageElement &e : r.pages.at(0).elements)
        if (e.type == PageElement::Type::Text)
            out.append({r.elementText(e, 0), e.rect});
    // Tops within 0.01 count as one line, ordered by left edge. Otherwise the higher top comes
    // first: tops 10.000 and 10.005 share a line. The stable sort keeps page order for equal
    // positions.
    std::stable_sort(out.begin(), out.end(), [](const Placed &a, const Placed &b) {
        return a.rect.top() < b.rect.top() - 0.01
            || (qAbs(a.rect.top() - b.rect.top()) <= 0.01 && a.rect.left() < b.rect.left());
    });
    return out;
}

// Index of the first text equal to text, or -1 when none is.
int indexOf(const QList<Placed> &texts, const QString &text)
{
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].text == text)
            return i;
    return -1;
}

// Two rows of location 01. fac_neto sums to 1500.50, and the last row carries 500.5 and 2, the
// values a plain field shows in a summary.
std::unique_ptr<MemoryPipeline> oneSale()
{
    auto rows = std::make_unique<MemoryPipeline>(QStringLiteral("pl"),
                                                 QStringList{"fac_neto", "cantidad", "loc_codigo"});
    rows->addRow({1000.0, 3, QStringLiteral("01")});
    rows->addRow({500.5, 2, QStringLiteral("01")});
    return rows;
}

// A progress observer that asks to cancel on its n-th call.
class CancelOnCall : public rbi::data::ProgressObserver {
public:
    // Counts progress calls and asks to stop on call number n.
    explicit CancelOnCall(int n)
        : m_n(n)
    { }
    bool progress(const QString &what, qint64 done, qint64) override
    {
        texts << what;
        lastDone = done;
        // With n = 3, calls 1 and 2 return true. Call 3 makes calls 3 and returns false, and from
        // then on cancelled() is true.
        return ++calls < m_n;
    }
    bool cancelled() const override { return calls >= m_n; }

    int calls = 0;
    qint64 lastDone = -1;
    QStringList texts;

private:
    int m_n;
};

} // namespace

class TestBandLayout : public QObject {
    Q_OBJECT
private slots:
    void captionLinesStackDown();
    void columnRowsFollowTheColumns();
    void cancelledLayoutKeepsPreviousPdf();
    void standardFrame();
    void standardHeadingTexts_data();
    void standardHeadingTexts();
    void fontSizesOfCellsCursorsAndColumns();
    void setVariableRefusesUnknownNames();
};

void TestBandLayout::captionLinesStackDown()
{
    // A detail height of 0 keeps the rows from printing, so only the summary's texts appear on the
    // page.
    BandReport rep;
    rep.setPipeline(oneSale());
    rep.detail().setHeight(0);
    Band &summary = rep.summary();
    // The cursor places lines down the summary band, starting 2 mm from its top.
    BandCursor c(summary, LineGeometry{}, 2);
    c.lines({
        {.caption = "Ventas", .field = "fac_neto", .bold = true},
        {.captionVariable = "lblTipo", .variable = "vCosto"},
        {.caption = "Utilidad", .variable = "vUtilidad", .percentage = "vPorciento"},
        {.caption = "Cantidad", .field = "cantidad", .format = kCountFormat},
    });
    c.heading(QStringLiteral("Totales"));
    c.rule(QStringLiteral("linTotales"));
    c.line({.caption = "Cobrado", .variable = "vCobrado"});
    c.fit(4);
    // Runs before the summary prints and fills each variable by the name given to it in the lines
    // above. A name not created there would not be found.
    summary.setBeforePrint([](Band &band) {
        band.itemAs<VariableField>(QStringLiteral("lblTipo"))->setValue(QStringLiteral("Costo al Contado"));
        band.itemAs<VariableField>(QStringLiteral("vCosto"))->setValue(600.0);
        band.itemAs<VariableField>(QStringLiteral("vUtilidad"))->setValue(400.0);
        band.itemAs<VariableField>(QStringLiteral("vPorciento"))->setValue(40.0);
        band.itemAs<VariableField>(QStringLiteral("vCobrado"))->setValue(1234.5);
    });

    // Seven lines of 5 mm from 2 mm, the heading (4 mm gap, 6 mm high) and
    // the rule (2 mm), then the bottom padding.
    QCOMPARE(summary.height(), 2 + 4 * 5 + 4 + 6 + 2 + 5 + 4.0);
    QVERIFY(summary.item(QStringLiteral("linTotales")));

    const QList<Placed> texts = placedTexts(rep.generate());
    // Fields print the last row's values, so 500.50 and 2. The percentage prints as three texts
    // "(", "40.00" and "%)". kCountFormat prints no decimals. The rule prints no text.
    const QStringList expected{"Ventas", "500.50", "Costo al Contado", "600.00", "Utilidad", "400.00",  "(",
                               "40.00",  "%)",     "Cantidad",         "2",      "Totales",  "Cobrado", "1,234.50"};
    QStringList printed;
    for (const Placed &p : texts)
        printed << p.text;
    QCOMPARE(printed, expected);

    // Each line stands one line height below the one before; captions share
    // one left edge and amounts one right edge.
    const QStringList captions{"Ventas", "Costo al Contado", "Utilidad", "Cantidad"};
    const QStringList amounts{"500.50", "600.00", "400.00", "2"};
    for (int i = 0; i < captions.size(); ++i) {
        const Placed &caption = texts[indexOf(texts, captions[i])];
        const Placed &amount = texts[indexOf(texts, amounts[i])];
        QCOMPARE(caption.rect.left(), texts[indexOf(texts, captions[0])].rect.left());
        QCOMPARE(amount.rect.top(), caption.rect.top());
        QCOMPARE(amount.rect.right(), texts[indexOf(texts, amounts[0])].rect.right());
        if (i > 0)
            QCOMPARE(caption.rect.top() - texts[indexOf(texts, captions[i - 1])].rect.top(), 5.0);
    }
    // The percentage sits after the amount, between its brackets.
    const Placed &open = texts[indexOf(texts, QStringLiteral("("))];
    QVERIFY(open.rect.left() >= texts[indexOf(texts, QStringLiteral("400.00"))].rect.right());
    QVERIFY(texts[indexOf(texts, QStringLiteral("%)"))].rect.left()
            >= texts[indexOf(texts, QStringLiteral("40.00"))].rect.right() - 0.01);
    // The line after the heading starts below the heading's bottom.
    QVERIFY(texts[indexOf(texts, QStringLiteral("Cobrado"))].rect.top()
            > texts[indexOf(texts, QStringLiteral("Totales"))].rect.bottom());
}

void TestBandLayout::columnRowsFollowTheColumns()
{
    BandReport rep;
    rep.setPipeline(oneSale());
    // Widths 20, 40, 30 and 20. The two amount columns are right-aligned with kAmountFormat.
    const QList<BandColumn> columns{
        {.width = 20},
        {.width = 40},
        {.width = 30, .align = Qt::AlignRight, .format = kAmountFormat},
        {.width = 20, .align = Qt::AlignRight, .format = kAmountFormat},
    };
    // Columns start 10 mm from the left. Each column takes its width plus a 1 mm gap, as
    // columnLeft shows below.
    BandCursor header(rep.pageHeader(), columns, 0, 10);
    // The empty second caption prints nothing, so only LOC, NETO and PARTE appear.
    header.captions({"LOC", "", "NETO", "PARTE"}, true);
    header.fit(1);
    BandCursor detail(rep.detail(), columns, 0, 10);
    // The skip cell leaves column 1 empty. The row has three cells for four columns, so the last
    // stays empty too.
    detail.row(
        {BandCell::field(QStringLiteral("loc_codigo")), BandCell::skip(), BandCell::field(QStringLiteral("fac_neto"))});
    detail.fit(0);
    BandCursor summary(rep.summary(), columns, 0, 10);
    // The label spans columns 0 and 1: 20 + 1 + 40 = 61 mm wide, the gap included.
    summary.row({BandCell::label(QStringLiteral("Total general")).withSpan(2),
                 BandCell::sum(QStringLiteral("fac_neto")).inBold(),
                 BandCell::variable(QStringLiteral("vParte")).withSuffix(QStringLiteral("%"))});
    summary.fit(0);
    rep.summary().setBeforePrint(
        [](Band &band) { band.itemAs<VariableField>(QStringLiteral("vParte"))->setValue(100.0); });

    // Columns follow one another with their gaps from the left edge.
    QCOMPARE(header.columnLeft(0), 10.0);
    QCOMPARE(header.columnLeft(2), 10 + 21 + 41.0);
    // The header is one 5 mm line plus the 1 mm given to fit.
    QCOMPARE(rep.pageHeader().height(), 6.0);

    const QList<Placed> texts = placedTexts(rep.generate());
    QStringList printed;
    for (const Placed &p : texts)
        printed << p.text;
    QCOMPARE(printed,
             (QStringList{"LOC", "NETO", "PARTE", "01", "1,000.00", "01", "500.50", "Total general", "1,500.50",
                          "100.00", "%"}));

    // LOC sits at the first column's 10 mm offset, so subtracting 10 gives the page's left edge.
    const qreal pageLeft = texts[indexOf(texts, QStringLiteral("LOC"))].rect.left() - 10;
    // A value takes its column's place and alignment; a spanned cell the
    // width of its columns; a suffix follows its value.
    QCOMPARE(texts[indexOf(texts, QStringLiteral("NETO"))].rect.left() - pageLeft, 72.0);
    // The sum is right-aligned in column 2: 10 + 21 + 41 + 30 = 102 mm from the left edge.
    QCOMPARE(texts[indexOf(texts, QStringLiteral("1,500.50"))].rect.right() - pageLeft, 102.0);
    QCOMPARE(texts[indexOf(texts, QStringLiteral("Total general"))].rect.width(), 61.0);
    QCOMPARE(texts[indexOf(texts, QStringLiteral("%"))].rect.left(),
             texts[indexOf(texts, QStringLiteral("100.00"))].rect.right());
}

// The frame every printed report shares: the footer with the print date and
// time and "Página n de m" at the foot of every page (never over a report's
// own footer), and the heading memo with the filters.
void TestBandLayout::standardFrame()
{
    BandReport rep;
    auto rows = std::make_unique<MemoryPipeline>(QStringLiteral("pl"), QStringList{QStringLiteral("n")});
    // 120 rows of 5 mm detail fill more than one page, so every page's footer and heading can be
    // checked.
    for (int i = 0; i < 120; ++i)
        rows->addRow({i});
    rep.setPipeline(std::move(rows));
    BandCursor heading(rep.pageHeader(), LineGeometry{}, 0);
    heading.setBandWidth(rep.contentWidth());
    heading.heading(QStringLiteral("Listado"), 11, 0);
    Memo *filters = heading.filters();
    heading.fit(1);
    rep.detail().addField(QStringLiteral("n"), {0, 0, 20, 5});
    rep.detail().setHeight(5);

    BandReport plain;
    // fillFilters returns false for a report without a filters memo.
    QVERIFY(!fillFilters(plain, {QStringLiteral("x")})); // no memo: nothing to fill
    QVERIFY(fillFilters(rep, {}));
    // An empty filter list prints "Sin filtros". Otherwise the filters are joined with "; " after
    // "Filtros: ".
    QCOMPARE(filters->lines(), QStringList{QStringLiteral("Sin filtros")});
    QVERIFY(fillFilters(rep, {QStringLiteral("Compañía: 01"), QStringLiteral("Vendedor: O'B")}));
    QCOMPARE(filters->lines(), QStringList{QStringLiteral("Filtros: Compañía: 01; Vendedor: O'B")});

    QVERIFY(standardPageFooter(rep));
    QVERIFY(!standardPageFooter(rep)); // once only
    // Kept to show that the refused call on another report below leaves this footer untouched.
    const size_t footerItems = rep.pageFooter().items().size();

    const RenderedReport pages = rep.generate();
    QVERIFY(pages.pageCount() >= 2);
    const QRegularExpression printed(QStringLiteral("^Impreso el \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"));
    // On each page: "Página p de n" with the final page count, exactly one print stamp, and the
    // filters line repeated by the heading. No other text may reach below the footer's top.
    for (int p = 0; p < pages.pageCount(); ++p) {
        QStringList texts;
        qreal lowestDetail = 0;
        qreal footerTop = 1e9;
        for (const PageElement &e : pages.pages[p].elements) {
            if (e.type != PageElement::Type::Text)
                continue;
            const QString text = pages.elementText(e, p);
            texts << text;
            if (text.startsWith(QStringLiteral("Impreso")) || text.startsWith(QStringLiteral("Página")))
                footerTop = qMin(footerTop, e.rect.top());
            else
                lowestDetail = qMax(lowestDetail, e.rect.bottom());
        }
        QVERIFY2(texts.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.pageCount())),
                 qPrintable(texts.join('|')));
        QCOMPARE(texts.filter(printed).size(), 1);
        QVERIFY(texts.contains(QStringLiteral("Filtros: Compañía: 01; Vendedor: O'B")));
        QVERIFY(lowestDetail <= footerTop);
    }

    // A report with a footer of its own keeps it as it is.
    BandReport own;
    // A footer of the report's own makes standardPageFooter refuse and leaves its single item
    // alone.
    own.pageFooter().addLabel(QStringLiteral("Propio"), {0, 0, 40, 5});
    QVERIFY(!standardPageFooter(own));
    QCOMPARE(own.pageFooter().items().size(), size_t(1));
    QCOMPARE(rep.pageFooter().items().size(), footerItems);
}

void TestBandLayout::standardHeadingTexts_data()
{
    QTest::addColumn<int>("stamp");
    QTest::addColumn<bool>("filtersLeft");
    // Texts sharing one line are joined with " | ". A leading date becomes DATE and a trailing
    // time TIME, as standardHeadingTexts masks them.
    QTest::addColumn<QStringList>("lines"); // the first page's lines, dates and times masked
    QTest::newRow("no stamp") << int(PageHeading::Stamp::None) << false
                              << QStringList{"Comercial Uno", "Resumen de Prueba",
                                             "Desde el 01/03/2026 Hasta el 31/03/2026", "Filtros: Vendedor: O'B",
                                             "LOC | NETO"};
    QTest::newRow("pages") << int(PageHeading::Stamp::Pages) << false
                           << QStringList{"Comercial Uno | Página 1 de 1", "Resumen de Prueba",
                                          "Desde el 01/03/2026 Hasta el 31/03/2026", "Filtros: Vendedor: O'B",
                                          "LOC | NETO"};
    QTest::newRow("date and pages, filters at the left")
        << int(PageHeading::Stamp::DateAndPages) << true
        << QStringList{"Filtros: Vendedor: O'B | Comercial Uno | DATE TIME", "Página 1 de 1", "Resumen de Prueba",
                       "Desde el 01/03/2026 Hasta el 31/03/2026", "LOC | NETO"};
    QTest::newRow("labelled") << int(PageHeading::Stamp::Labelled) << false
                              << QStringList{
                                     "Comercial Uno | Fecha: | DATE",   "Hora: | TIME",
                                     "Resumen de Prueba | Pagina: | 1", "Desde el 01/03/2026 Hasta el 31/03/2026",
                                     "Filtros: Vendedor: O'B",          "LOC | NETO"};
}

// The standard heading prints the company of the row, the title, the range
// the window set and the filters, with the stamp the report asks for, each on
// its line and nothing over another; the column captions follow below it.
void TestBandLayout::standardHeadingTexts()
{
    QFETCH(int, stamp);
    QFETCH(bool, filtersLeft);
    QFETCH(QStringList, lines);
    BandReport rep;
    auto rows = std::make_unique<MemoryPipeline>(QStringLiteral("pl"), QStringList{"cia_descripcion", "fac_neto"});
    rows->addRow({QStringLiteral("Comercial Uno"), 10.0});
    rep.setPipeline(std::move(rows));
    // The range label gets the name passed as .range, so the window can find it by name.
    const PageHeadingItems h = standardPageHeading(
        rep,
        {.company = "cia_descripcion",
         .title = "Resumen de Prueba",
         .range = "lblfecha",
         .filters = kFiltersMemo,
         .filtersAt = filtersLeft ? PageHeading::FiltersAt::Left : PageHeading::FiltersAt::Below,
         .stamp = PageHeading::Stamp(stamp),
         .side = 60});
    QVERIFY(h.company && h.title && h.range && h.filters);
    QCOMPARE(rep.itemAs<Label>(QStringLiteral("lblfecha")), h.range);
    h.range->setCaption(QStringLiteral("Desde el 01/03/2026 Hasta el 31/03/2026"));
    QVERIFY(fillFilters(rep, {QStringLiteral("Vendedor: O'B")}));
    // The column captions start 1 mm below the heading's bottom.
    BandCursor captions(rep.pageHeader(), {{.width = 20}, {.width = 30, .align = Qt::AlignRight}}, h.bottom + 1);
    captions.captions({"LOC", "NETO"}, true);
    captions.fit(1);

    const QList<Placed> texts = placedTexts(rep.generate());
    QStringList printed;
    qreal lastTop = -1;
    for (const Placed &p : texts) {
        QString text = p.text;
        // The print date and time change on every run, so they are masked before comparing.
        text.replace(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}")), QStringLiteral("DATE"));
        text.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?$")), QStringLiteral("TIME"));
        // Texts whose tops are within 0.01 of the previous text are joined onto the same line, the
        // tolerance placedTexts sorts by.
        if (printed.isEmpty() || qAbs(p.rect.top() - lastTop) > 0.01)
            printed << text;
        else
            printed.last() += QStringLiteral(" | ") + text;
        lastTop = p.rect.top();
    }
    QCOMPARE(printed, lines);
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts[i].rect.adjusted(0.05, 0.05, -0.05, -0.05).intersects(texts[j].rect),
                     qPrintable(texts[i].text + QStringLiteral(" over ") + texts[j].text));
}

// A cell's own size comes first, then its cursor's, then its column's; a
// suffix prints in its cell's size.
void TestBandLayout::fontSizesOfCellsCursorsAndColumns()
{
    BandReport rep;
    // Column 0 has no size of its own. Columns 1 and 2 have 7.
    const QList<BandColumn> columns{{.width = 20}, {.width = 30, .fontSize = 7}, {.width = 30, .fontSize = 7}};
    BandCursor plain(rep.detail(), columns);
    const QList<TextItem *> a = plain.row(
        {BandCell::label(QStringLiteral("a")), BandCell::label(QStringLiteral("b")),
         BandCell::variable(QStringLiteral("vC")).withFontSize(9).withSuffix(QStringLiteral("%"))});
    BandCursor small(rep.detail(), columns, 10);
    small.setFontSize(8.5);
    const QList<TextItem *> b = small.row({BandCell::label(QStringLiteral("d")), BandCell::label(QStringLiteral("e")),
                                           BandCell::label(QStringLiteral("f")).withFontSize(6)});
    const auto size = [](const TextItem *item) { return item->font().pointSizeF(); };
    // The plain cursor has no size. So cell a gets the default font, b its column's 7, and c its
    // own 9 over the column's 7.
    QCOMPARE(size(a[0]), TextItem::defaultFont().pointSizeF());
    QCOMPARE(size(a[1]), 7.0);
    QCOMPARE(size(a[2]), 9.0);
    // The cursor's 8.5 beats column 1's 7. Cell f's own 6 beats the cursor.
    QCOMPARE(size(b[0]), 8.5);
    QCOMPARE(size(b[1]), 8.5);
    QCOMPARE(size(b[2]), 6.0);
    Label *percent = nullptr;
    // The "%" suffix is a separate label in the band, found by its caption. It must print in its
    // cell's 9.
    for (const auto &item : rep.detail().items())
        if (auto *label = dynamic_cast<Label *>(item.get()); label && label->caption() == QLatin1String("%"))
            percent = label;
    QVERIFY(percent);
    QCOMPARE(size(percent), 9.0);
}

// Variables are set by name, in the report's bands and its sub-reports'; a
// name no variable has raises an error naming it instead of leaving the
// variable's previous value on the page.
void TestBandLayout::setVariableRefusesUnknownNames()
{
    BandReport rep;
    rep.summary().addVariable(QStringLiteral("vTotal"), {0, 0, 40, 5}, kAmountFormat);
    rep.summary().addLabel(QStringLiteral("Etiqueta"), {50, 0, 40, 5}, QStringLiteral("lblEtiqueta"));
    SubReportItem *sub = rep.summary().addSubReport(QStringLiteral("sub"), {0, 6, 100, 5});
    sub->report()->detail().addVariable(QStringLiteral("vDentro"), {0, 0, 40, 5});

    // Looked up case-insensitively across the report's bands. vDentro lives in the sub-report's
    // detail and is still reached from the report.
    rep.setVariable(QStringLiteral("VTOTAL"), 1234.5); // names are case-insensitive
    rep.setVariable(QStringLiteral("vDentro"), QStringLiteral("x"));
    QCOMPARE(rep.itemAs<VariableField>(QStringLiteral("vTotal"))->currentValue(), QVariant(1234.5));
    QCOMPARE(rep.itemAs<VariableField>(QStringLiteral("vDentro"))->currentValue(), QVariant(QStringLiteral("x")));
    rep.summary().setVariable(QStringLiteral("vTotal"), 7.0);
    QCOMPARE(rep.itemAs<VariableField>(QStringLiteral("vTotal"))->currentValue(), QVariant(7.0));

    // A misspelled name, a label's name and an empty name must each raise an error. The message
    // quotes the name, so the empty one shows as "". The band-level call must throw too.
    for (const QString &wrong : {QStringLiteral("vTotl"), QStringLiteral("lblEtiqueta"), QString()}) {
        try {
            rep.setVariable(wrong, 1.0);
            QFAIL(qPrintable(QStringLiteral("no error for \"%1\"").arg(wrong)));
        } catch (const rbi::Error &e) {
            QVERIFY2(e.message().contains(QLatin1Char('"') + wrong + QLatin1Char('"')), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(rbi::Error, rep.summary().setVariable(wrong, 1.0));
    }
    // None of the refused calls changed vTotal.
    QCOMPARE(rep.itemAs<VariableField>(QStringLiteral("vTotal"))->currentValue(), QVariant(7.0));
}

void TestBandLayout::cancelledLayoutKeepsPreviousPdf()
{
    auto rows = std::make_unique<MemoryPipeline>(QStringLiteral("pl"), QStringList{"fac_codigo"});
    // 5000 rows give the export enough progress calls to reach the third, cancelling one.
    for (int i = 1; i <= 5000; ++i)
        rows->addRow({QStringLiteral("F%1").arg(i)});
    BandReport rep;
    rep.setPipeline(std::move(rows));
    BandCursor detail(rep.detail(), QList<BandColumn>{{.width = 30}});
    detail.row({BandCell::field(QStringLiteral("fac_codigo"))});
    detail.fit(0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reporte.pdf"));
    // A previous PDF at the target path, whose contents must survive the cancelled export.
    QFile previous(path);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
    previous.close();

    CancelOnCall watch(3);
    {
        // The observer is installed only within this block. It is gone again before the checks.
        rbi::data::ProgressScope scope(&watch);
        QVERIFY_THROWS_EXCEPTION(rbi::Cancelled, rep.exportPdf(path));
    }
    QCOMPARE(watch.texts.first(), QStringLiteral("Escribiendo fila"));
    // The third, cancelling call reported 600 rows done.
    QCOMPARE(watch.lastDone, 600);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), QByteArray("previous"));
    // Hidden files are listed too, so any leftover file from the export would show here beside
    // reporte.pdf.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"reporte.pdf"});
}

QTEST_MAIN(TestBandLayout)
#include "tst_bandlayout.moc"
