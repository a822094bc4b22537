#pragma once
// PageSetup: the paper of a band report and its margins, in millimetres.
// Letter portrait is the default; a custom paper is given by its two sides
// and printed in landscape.

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

namespace rbi::output {

class PageSetup {
public:
    PageSetup(); // Letter portrait, 10 mm margins

    static PageSetup letter();
    // A custom paper of the given sides (any order), printed in landscape.
    static PageSetup customLandscape(const QSizeF &sidesMm);

    // The page as it is printed (landscape: the wider side across).
    QSizeF pageSize() const;
    bool isLandscape() const { return m_orientation == QPageLayout::Landscape; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &marginsMm) { m_margins = marginsMm; }

    // The area inside the margins, in page coordinates.
    QRectF contentRect() const;

    // For printers and PDF writers (margins zero: the engine places items).
    QPageLayout pageLayout() const;

private:
    QSizeF m_paper; // portrait sides (width <= height)
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    bool m_letter = true;
    QMarginsF m_margins;
};

} // namespace rbi::output
