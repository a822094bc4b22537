// The band engine's PDF files: the same pages, texts, fonts and drawing as
// the pages painted with QPainter (the preview's drawing, here onto Qt's PDF
// writer as the reference), fonts embedded as subsets and Spanish text
// extracted as written. Checked with poppler's tools (pdftotext, pdffonts,
// pdftoppm); skipped where they are missing.

#include "output/band/pagerenderer.h"
#include "output/band/renderedreport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace rbi::output;

namespace {

// Returns true only when all three poppler tools are found on the search path. Each test calls it
// first and skips, rather than fails, when it returns false.
bool havePoppler()
{
    for (const char *tool : {"pdftotext", "pdffonts", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 60 seconds. On a timeout or a non-zero exit the result is a marker naming the
    // program and holding its stderr, so a later comparison fails and shows why, instead of
    // comparing empty output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "<" + program.toUtf8() + " failed: " + p.readAllStandardError() + ">";
    return p.readAllStandardOutput();
}

// The text of each page (pdftotext -layout; pages end with a form feed).
QStringList pageTexts(const QString &pdf)
{
    // With "-" as the output file, pdftotext writes to stdout. -layout keeps each text at its
    // position on the line, so right-aligned amounts and centred titles must match column for
    // column between the two PDFs.
    QStringList pages = QString::fromUtf8(
                            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                            .split(u'\f');
    // The form feed after the last page leaves a blank last piece after splitting. Dropping it
    // makes the list length equal the page count, which is 3 for sampleReport.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Builds a text element. The type and any field not set here keep PageElement's defaults.
PageElement text(const QString &s, const QRectF &rect, const QFont &font, Qt::Alignment alignment = Qt::AlignLeft)
{
    PageElement e;
    e.rect = rect;
    e.text = s;
    e.font = font;
    e.alignment = alignment;
    return e;
}

// Builds a shape element without text. The rounded rectangle in sampleReport passes QColor(), an
// invalid colour, as its fill.
PageElement shape(PageElement::Type type, const QRectF &rect, const QColor &fill, qreal penWidth)
{
    PageElement e;
    e.type = type;
    e.rect = rect;
    e.fill = fill;
    e.penWidth = penWidth;
    return e;
}

// Three pages of what reports print: titles, accents, amounts aligned right,
// centred captions, "Página n de m", rules, boxes filled and outlined.
RenderedReport sampleReport()
{
    // The title is written to the PDF's document information, and pdfinfo is checked for it at the
    // end of the fonts test.
    RenderedReport r;
    r.title = QStringLiteral("Antigüedad de cobros");
    QFont regular(QStringLiteral("Arial"));
    regular.setPointSizeF(9);
    QFont bold = regular;
    bold.setBold(true);
    bold.setPointSizeF(12);
    QFont italic = regular;
    italic.setItalic(true);
    QFont shrunk = regular;
    shrunk.setPointSizeF(7.5);
    const QStringList names = {QStringLiteral("Señora Núñez Peña"), QStringLiteral("Compañía Eléctrica, S.R.L."),
                               QStringLiteral("José Álvarez Ibáñez"), QStringLiteral("Ferretería «El Güiro»")};
    // Each page has the same layout. Only the order of the names and the amounts change with p.
    for (int p = 0; p < 3; ++p) {
        RenderedPage page;
        page.elements.append(shape(PageElement::Type::Rectangle, {10, 8, 190, 14}, QColor(230, 230, 240), 0.75));
        page.elements.append(
            text(QStringLiteral("Antigüedad de los cobros — año fiscal"), {10, 10, 190, 6}, bold, Qt::AlignHCenter));
        // The page number has empty text and the PageNofM token, so its text is produced while
        // painting from the page index and the count. On the second page it must read "Página 2 de
        // 3".
        PageElement number = text(QString(), {150, 262, 50, 5}, italic, Qt::AlignRight);
        number.token = TextItem::PageToken::PageNofM;
        page.elements.append(number);
        PageElement rule;
        rule.type = PageElement::Type::Line;
        rule.rect = QRectF(QPointF(10, 30), QPointF(200, 30));
        page.elements.append(rule);
        // The 34 rows run from y = 34 to 34 + 33 × 6 = 232, above the boxes at 245 and the page
        // number at 262.
        for (int row = 0; row < 34; ++row) {
            const qreal y = 34 + row * 6;
            // (p + row) % 4 rotates the names, so page 0 starts with the first name, page 1 with
            // the second and page 2 with the third.
            page.elements.append(text(names.at((p + row) % names.size()), {10, y, 80, 5}, regular));
            page.elements.append(text(QStringLiteral("¿Pagó? ¡Sí!"), {95, y, 30, 5}, italic));
            // The English locale gives a point for decimals and commas between thousands. For
            // example, page 0, row 1 is 1 × 1234.5 + 0.25 = "1,234.75", and page 2, row 33 is 101
            // × 1234.5 + 0.25 = "124,684.75".
            const QString amount = QLocale(QLocale::English).toString((p * 34 + row) * 1234.5 + 0.25, 'f', 2);
            page.elements.append(text(amount, {130, y, 40, 5}, shrunk, Qt::AlignRight));
            page.elements.append(text(QStringLiteral("€ 1.234,50"), {175, y, 25, 5}, regular, Qt::AlignRight));
        }
        page.elements.append(shape(PageElement::Type::RoundedRectangle, {10, 245, 60, 12}, QColor(), 1.0));
        page.elements.append(shape(PageElement::Type::Ellipse, {80, 245, 20, 12}, QColor(250, 200, 200), 0.5));
        r.pages.append(page);
    }
    return r;
}

// The same pages painted with QPainter onto Qt's PDF writer.
void writeWithPainter(const RenderedReport &r, const QString &path)
{
    QPdfWriter writer(path);
    // At 1200 dpi, dotsPerMm is 1200 / 25.4 ≈ 47.24. paintPage uses it to turn the element
    // rectangles into device units.
    writer.setResolution(1200);
    // Uses the report's own page layout, so both PDFs have the same page size. The pixel
    // comparison requires equal image sizes.
    writer.setPageLayout(r.pageSetup.pageLayout());
    QPainter painter(&writer);
    const qreal dotsPerMm = writer.resolution() / 25.4;
    for (int page = 0; page < r.pageCount(); ++page) {
        // The writer already has a first page open, so newPage is called only between pages;
        // calling it before the first page would add a blank page.
        if (page > 0)
            writer.newPage();
        // Passing the index and the count lets the PageNofM token resolve to the same text as in
        // writePdf.
        PageRenderer::paintPage(painter, r.pages.at(page), page, r.pageCount(), dotsPerMm);
    }
}

QImage rendered(const QString &pdf, int page, const QString &stem)
{
    // Renders one page (-f and -l are equal) in grey at 72 dpi. -singlefile writes stem.pgm with
    // no page suffix. The exit status is ignored, so a failed run shows up as a null image.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    // Grayscale8 stores one byte per pixel, which the scan-line loop in the test reads directly.
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

class TestPdfOutput : public QObject {
    Q_OBJECT

private slots:
    void sameTextsAndPixelsAsPainted();
    void fontsEmbeddedAsSubsetsAndAccentsExtracted();
};

void TestPdfOutput::sameTextsAndPixelsAsPainted()
{
    if (!havePoppler())
        QSKIP("poppler's pdftotext, pdffonts and pdftoppm are not installed");
    // The temporary directory and every file written into it are removed when dir goes out of
    // scope.
    QTemporaryDir dir;
    const RenderedReport r = sampleReport();
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString painted = dir.filePath(QStringLiteral("painted.pdf"));
    PageRenderer(r).writePdf(ours);
    writeWithPainter(r, painted);

    const QStringList oursPages = pageTexts(ours);
    const QStringList paintedPages = pageTexts(painted);
    QCOMPARE(oursPages.size(), 3);
    // Compares the laid-out text of every page, so any moved, missing or changed string fails the
    // test.
    QCOMPARE(oursPages, paintedPages);
    QVERIFY2(oursPages.at(1).contains(QStringLiteral("Página 2 de 3")), qPrintable(oursPages.at(1)));

    // The pages look the same: at 72 dpi, the pixels that differ clearly
    // (anti-aliasing of the same glyphs aside) are a small fraction.
    for (int page = 1; page <= 3; ++page) {
        // The stems "a" and "b" are reused, so each page overwrites the previous page's images.
        const QImage a = rendered(ours, page, dir.filePath(QStringLiteral("a")));
        const QImage b = rendered(painted, page, dir.filePath(QStringLiteral("b")));
        QVERIFY(!a.isNull() && !b.isNull());
        QCOMPARE(a.size(), b.size());
        qint64 differing = 0, inked = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uchar *la = a.constScanLine(y);
            const uchar *lb = b.constScanLine(y);
            for (int x = 0; x < a.width(); ++x) {
                // Inked pixels are those darker than 200 in the reference. A pixel differs only
                // when the two greys are more than 96 apart, so the lighter shading differences of
                // anti-aliasing are not counted.
                inked += lb[x] < 200;
                differing += qAbs(int(la[x]) - int(lb[x])) > 96;
            }
        }
        // Fewer than 3% of the inked pixels may differ. For example, with 10000 inked pixels at
        // most 299 may differ.
        QVERIFY2(
            differing * 100 < inked * 3,
            qPrintable(
                QStringLiteral("página %1: %2 de %3 píxeles con tinta difieren").arg(page).arg(differing).arg(inked)));
    }
}

void TestPdfOutput::fontsEmbeddedAsSubsetsAndAccentsExtracted()
{
    if (!havePoppler())
        QSKIP("poppler's pdftotext, pdffonts and pdftoppm are not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("acentos.pdf"));
    PageRenderer(sampleReport()).writePdf(pdf);

    // Regular, bold and italic: three faces, each embedded as a subset.
    const QStringList fonts
        = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf})).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The 9 pt and 7.5 pt regular texts share one face, so regular, bold and italic make three
    // fonts.
    QCOMPARE(fonts.size(), 3);
    for (const QString &line : fonts) {
        QVERIFY2(line.contains(QStringLiteral("CID TrueType")), qPrintable(line));
        // A prefix of six capital letters and "+" on the font name marks an embedded subset.
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+"))), qPrintable(line));
        // After the Identity-H encoding, the three "yes" columns are pdffonts' emb, sub and uni.
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\s+yes\\s+yes"))),
                 qPrintable(line));
    }
    // Uses no -layout here, so each expected string comes out unbroken by layout spacing.
    const QString all = QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (const QString &expected :
         {QStringLiteral("Antigüedad de los cobros — año fiscal"), QStringLiteral("Señora Núñez Peña"),
          QStringLiteral("Compañía Eléctrica, S.R.L."), QStringLiteral("José Álvarez Ibáñez"),
          QStringLiteral("Ferretería «El Güiro»"), QStringLiteral("¿Pagó? ¡Sí!"), QStringLiteral("€ 1.234,50"),
          QStringLiteral("Página 3 de 3")})
        QVERIFY2(all.contains(expected), qPrintable(expected));
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    QVERIFY2(info.contains(QStringLiteral("Antigüedad de cobros")), qPrintable(info));
}

QTEST_MAIN(TestPdfOutput)
#include "tst_pdfoutput.moc"
