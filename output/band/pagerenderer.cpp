/*
 * Turns the laid-out pages of a report into QPainter calls at a given number of device pixels per
 * millimetre. paintPage draws one page, and print and writePdf drive it page after page through
 * one shared PageTextPainter, so fonts set up for the device on one page are reused on the next.
 * print honours the printer's page range, copies and collation, and writePdf writes through an
 * AtomicFile that is committed only after the painter has ended.
 */
#include "output/band/pagerenderer.h"

#include "data/atomicfile.h"
#include "data/error.h"
#include "output/band/textmetrics_p.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <optional>
#include <vector>

namespace rbi::output {

// Draws the texts of the pages. A text element is one line: it is drawn at
// its baseline, placed by its alignment with the width the layout measured
// (cached per font and text), which is what QPainter::drawText(rect, flags)
// does for one line without laying the text out as a paragraph first. The
// painter's font is set only when it changes.
class PageTextPainter {
public:
    PageTextPainter(QPainter &painter, qreal dotsPerMm)
        : m_painter(painter)
        , m_dotsPerMm(dotsPerMm)
    { }

    // The painter's state was restored (a new page): its font is set again.
    void beginPage() { m_painterFont = nullptr; }

    void draw(const PageElement &element, const QRectF &boxPx, const QString &text)
    {
        if (text.isEmpty())
            return;
        const Fonted &fonted = fontedFor(element.font);
        // Compared by address: each Fonted lives in its own heap block, so the pointer stays valid
        // as m_fonts grows.
        if (m_painterFont != &fonted) {
            m_painter.setFont(fonted.deviceFont);
            m_painterFont = &fonted;
        }
        qreal x = boxPx.left();
        // Left-aligned text starts at the box's left edge. Otherwise, for a 20 mm text in a box 60
        // mm wide at 10 dots per mm, right alignment starts it 200 px before the right edge and
        // centring starts it 200 px after the left edge.
        if (element.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            // The layout's measure holds unless the text is a page number.
            const qreal widthMm = element.textWidth >= 0 && element.token == TextItem::PageToken::None
                ? element.textWidth
                : detail::textWidthMm(element.font, text);
            const qreal width = widthMm * m_dotsPerMm;
            x = element.alignment & Qt::AlignRight ? boxPx.right() - width : boxPx.left() + (boxPx.width() - width) / 2;
        }
        // drawText at a point places the baseline there, so the box's top is moved down by the
        // font's ascent.
        m_painter.drawText(QPointF(x, boxPx.top() + fonted.ascent), text);
    }

private:
    struct Fonted {
        QFont font;
        QFont deviceFont;
        qreal ascent = 0; // device pixels
    };

    const Fonted &fontedFor(const QFont &font)
    {
        // The font used last is checked first, since consecutive elements mostly share a font.
        if (m_last && m_last->font == font)
            return *m_last;
        for (auto &fonted : m_fonts)
            if (fonted->font == font)
                return *(m_last = fonted.get());
        // Each new font is converted for this painter's device and resolution once, and its ascent
        // is measured once with it.
        const QFont deviceFont = detail::fontForDevice(font, m_painter.device(), m_dotsPerMm);
        const qreal ascent = QFontMetricsF(deviceFont, m_painter.device()).ascent();
        m_fonts.push_back(std::make_unique<Fonted>(Fonted{font, deviceFont, ascent}));
        return *(m_last = m_fonts.back().get());
    }

    QPainter &m_painter;
    qreal m_dotsPerMm;
    std::vector<std::unique_ptr<Fonted>> m_fonts;
    const Fonted *m_last = nullptr;
    const Fonted *m_painterFont = nullptr;
};

PageRenderer::PageRenderer(const RenderedReport &report)
    : m_report(report)
{ }

void PageRenderer::paintPage(QPainter &painter, int pageIndex, qreal dotsPerMm) const
{
    // An index outside the report's pages paints nothing.
    if (pageIndex < 0 || pageIndex >= m_report.pages.size())
        return;
    paintPage(painter, m_report.pages.at(pageIndex), pageIndex, m_report.pageCount(), dotsPerMm);
}

void PageRenderer::paintPage(QPainter &painter, const RenderedPage &page, int pageIndex, int pageCount, qreal dotsPerMm,
                             PageTextPainter *texts)
{
    // Without a shared text painter, one is made for this page only.
    std::optional<PageTextPainter> ownTexts;
    if (!texts)
        texts = &ownTexts.emplace(painter, dotsPerMm);
    // A point is 1/72 inch and an inch is 25.4 mm: at 300 dpi (about 11.81 dots per mm) a 0.75 pt
    // pen is 3.125 px wide.
    const qreal pointsToPx = dotsPerMm * 25.4 / 72.0;
    const auto toPx = [dotsPerMm](const QRectF &mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    painter.save();
    // The previous page's restore() reset the painter's font, so it is set again on this page's
    // first text.
    texts->beginPage();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Shapes first, so that texts and rules lie on top of fills.
    for (const PageElement &e : page.elements) {
        if (e.type != PageElement::Type::Rectangle && e.type != PageElement::Type::RoundedRectangle
            && e.type != PageElement::Type::Ellipse)
            continue;
        // A zero pen width draws no outline, and an invalid fill colour leaves the shape unfilled.
        painter.setPen(e.penWidth > 0 ? QPen(e.color, e.penWidth * pointsToPx) : QPen(Qt::NoPen));
        painter.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
        const QRectF r = toPx(e.rect);
        if (e.type == PageElement::Type::Ellipse)
            painter.drawEllipse(r);
        else if (e.type == PageElement::Type::RoundedRectangle)
            painter.drawRoundedRect(r, 2 * dotsPerMm, 2 * dotsPerMm);
        else
            painter.drawRect(r);
    }
    // The brush is cleared so that no shape's fill carries over to the lines and texts drawn after
    // it.
    painter.setBrush(Qt::NoBrush);
    for (const PageElement &e : page.elements) {
        if (e.type == PageElement::Type::Line) {
            // At least one pixel wide so thin rules stay visible; the flat cap keeps the line from
            // running past its box.
            painter.setPen(QPen(e.color, qMax<qreal>(e.penWidth * pointsToPx, 1.0), Qt::SolidLine, Qt::FlatCap));
            // The line runs from the box's top-left to its bottom-right corner, so a horizontal
            // rule has zero height and a vertical one zero width.
            painter.drawLine(QPointF(e.rect.left() * dotsPerMm, e.rect.top() * dotsPerMm),
                             QPointF(e.rect.right() * dotsPerMm, e.rect.bottom() * dotsPerMm));
        } else if (e.type == PageElement::Type::Text) {
            // The pen is replaced only when its colour or style differs, saving a state change for
            // runs of texts in one colour.
            if (painter.pen().color() != e.color || painter.pen().style() != Qt::SolidLine)
                painter.setPen(e.color);
            texts->draw(e, toPx(e.rect), RenderedReport::elementText(e, pageIndex, pageCount));
        }
    }
    painter.restore();
}

void PageRenderer::print(QPrinter &printer) const
{
    if (m_report.pageCount() == 0)
        return;
    // Page coordinates start at the paper's corner; the report's own margins are already in the
    // element positions.
    printer.setFullPage(true);
    printer.setPageLayout(m_report.pageSetup.pageLayout());
    if (!m_report.title.isEmpty())
        printer.setDocName(m_report.title);

    // Page numbers here are 1-based. With 10 pages and a range of 3 to 0, pages 3 to 10 print; a
    // range past the end is cut to 10, and an empty range prints nothing.
    int from = 1, to = m_report.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(m_report.pageCount(), printer.toPage() > 0 ? printer.toPage() : m_report.pageCount());
    }
    if (from > to)
        return;
    // When the printer system does not make the copies itself, print them.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    const bool collate = printer.collateCopies();

    QPainter painter;
    if (!painter.begin(&printer))
        throw rbi::Error(QStringLiteral("No se pudo iniciar la impresión en \"%1\".").arg(printer.printerName()));
    // Printer resolution is in dots per inch.
    const qreal dotsPerMm = printer.resolution() / 25.4;
    PageTextPainter texts(painter, dotsPerMm);
    bool firstPage = true;
    const auto emitPage = [&](int page) {
        // Every page but the first starts a new sheet; the first already exists once begin()
        // succeeds.
        if (!firstPage)
            printer.newPage();
        firstPage = false;
        paintPage(painter, m_report.pages.at(page - 1), page - 1, m_report.pageCount(), dotsPerMm, &texts);
    };
    // With 2 copies of pages 1 to 2, collation gives 1, 2, 1, 2 and no collation gives 1, 1, 2, 2.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int page = from; page <= to; ++page)
                emitPage(page);
    } else {
        for (int page = from; page <= to; ++page)
            for (int c = 0; c < copies; ++c)
                emitPage(page);
    }
    if (!painter.end())
        throw rbi::Error(QStringLiteral("Error al imprimir en \"%1\".").arg(printer.printerName()));
}

QString PageRenderer::writePdf(const QString &path) const
{
    return writePdf(path, m_report.pageSetup, m_report.title, int(m_report.pages.size()),
                    [this](int page) -> const RenderedPage & { return m_report.pages.at(page); });
}

QString PageRenderer::writePdf(const QString &path, const PageSetup &pageSetup, const QString &title, int pageCount,
                               const PageSource &pageAt)
{
    // Written to the atomic file's device; the target path is replaced only by commit().
    rbi::data::AtomicFile file(path);
    file.open();
    {
        QPdfWriter writer(file.device());
        // At 1200 dpi, one millimetre is about 47.24 device pixels.
        writer.setResolution(1200);
        writer.setPageLayout(pageSetup.pageLayout());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Reportería (BI)"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw rbi::Error(QStringLiteral("No se pudo crear el PDF \"%1\".").arg(QDir::toNativeSeparators(path)));
        const qreal dotsPerMm = writer.resolution() / 25.4;
        PageTextPainter texts(painter, dotsPerMm);
        // A report without pages still writes one blank page.
        for (int page = 0; page < qMax(1, pageCount); ++page) {
            if (page > 0)
                writer.newPage();
            if (page < pageCount)
                paintPage(painter, pageAt(page), page, pageCount, dotsPerMm, &texts);
        }
        // A failed write is the file's to tell (commit() below).
        if (!painter.end() && !file.deviceFailed())
            throw rbi::Error(QStringLiteral("No se pudo terminar el PDF \"%1\".").arg(QDir::toNativeSeparators(path)));
    }
    return file.commit();
}

} // namespace rbi::output
