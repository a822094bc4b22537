/*
 * Keeps a band report's paper sides in portrait order with an orientation and margins, and derives
 * from them the printed page size, the area inside the margins and the QPageLayout handed to
 * printers and PDF writers.
 */
#include "output/band/pagesetup.h"

#include <QPageSize>
#include <QRectF>

namespace rbi::output {

PageSetup::PageSetup()
    : m_paper(215.9, 279.4)
    , m_margins(10, 10, 10, 10)
{ }

PageSetup PageSetup::letter()
{
    return PageSetup();
}

PageSetup PageSetup::customLandscape(const QSizeF &sidesMm)
{
    PageSetup setup;
    // The shorter side is stored as the width, so any order of sides gives the same paper.
    setup.m_paper = QSizeF(qMin(sidesMm.width(), sidesMm.height()), qMax(sidesMm.width(), sidesMm.height()));
    setup.m_orientation = QPageLayout::Landscape;
    setup.m_letter = false;
    return setup;
}

QSizeF PageSetup::pageSize() const
{
    // In landscape the stored portrait sides swap, putting the longer one across.
    return isLandscape() ? m_paper.transposed() : m_paper;
}

QRectF PageSetup::contentRect() const
{
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(m_margins);
}

QPageLayout PageSetup::pageLayout() const
{
    // Letter uses the named size. A custom paper asks for an exact match, so it is not snapped to
    // a nearby standard size.
    const QPageSize size = m_letter ? QPageSize(QPageSize::Letter)
                                    : QPageSize(m_paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace rbi::output
