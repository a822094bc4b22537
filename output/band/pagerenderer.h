#pragma once
// PageRenderer: draws the pages of a laid-out report with QPainter, at any
// resolution: the preview on screen, a printer, or a PDF file.

#include "output/band/renderedreport.h"

class QPainter;
class QPrinter;

namespace rbi::output {

class PageRenderer {
public:
    explicit PageRenderer(const RenderedReport &report);

    // Paints page `pageIndex` (0-based) with its top-left corner at the
    // painter's origin; one millimetre is dotsPerMm device pixels.
    void paintPage(QPainter &painter, int pageIndex, qreal dotsPerMm) const;

    // Prints on a printer set up by the print dialog (page range, copies,
    // collation) or by the caller. Raises rbi::Error when the printer fails.
    void print(QPrinter &printer) const;

    // Writes the report as a PDF file, replacing `path` whole or not at all.
    // Raises rbi::Error with a Spanish message on failure.
    void writePdf(const QString &path) const;

private:
    const RenderedReport &m_report;
};

} // namespace rbi::output
