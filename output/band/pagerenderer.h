#pragma once
// PageRenderer: draws the pages of a laid-out report with QPainter, at any
// resolution: the preview on screen, a printer, or a PDF file.

#include "output/band/renderedreport.h"

#include <functional>

class QPainter;
class QPrinter;

namespace rbi::output {

// Draws the texts of a report's pages with one painter, keeping the fonts
// it set up for the next pages (see pagerenderer.cpp).
class PageTextPainter;

class PageRenderer {
public:
    explicit PageRenderer(const RenderedReport &report);

    // Paints page `pageIndex` (0-based) with its top-left corner at the
    // painter's origin; one millimetre is dotsPerMm device pixels.
    void paintPage(QPainter &painter, int pageIndex, qreal dotsPerMm) const;
    // The same for a page of a report of pageCount pages; `texts` carries
    // the fonts set up on earlier pages with the same painter.
    static void paintPage(QPainter &painter, const RenderedPage &page, int pageIndex, int pageCount, qreal dotsPerMm,
                          PageTextPainter *texts = nullptr);

    // Prints on a printer set up by the print dialog (page range, copies,
    // collation) or by the caller. Raises rbi::Error when the printer fails.
    void print(QPrinter &printer) const;

    // Writes the report as a PDF file, replacing `path` whole or not at all
    // (data::AtomicFile): the path written. Raises rbi::Error with a Spanish
    // message on failure.
    QString writePdf(const QString &path) const;
    // The same for pages that are read one at a time: pageAt(i) is called
    // for i = 0 .. pageCount-1 in order, its page drawn before the next call.
    using PageSource = std::function<const RenderedPage &(int)>;
    static QString writePdf(const QString &path, const PageSetup &pageSetup, const QString &title, int pageCount,
                            const PageSource &pageAt);

private:
    const RenderedReport &m_report;
};

} // namespace rbi::output
