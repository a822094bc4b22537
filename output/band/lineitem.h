#pragma once
// LineItem: a straight line (a rule under a header, a column separator).
// Its geometry is the line's bounding box; horizontal lines use the top
// edge, vertical lines the left edge.

#include "output/band/reportitem.h"

#include <QColor>

namespace rbi::output {

class LineItem : public ReportItem {
public:
    enum class Orientation { Horizontal, Vertical };

    LineItem(const QString &name, Orientation orientation, const QRectF &geometryMm)
        : ReportItem(name, geometryMm)
        , m_orientation(orientation)
    { }

    Kind kind() const override { return Kind::Line; }

    Orientation orientation() const { return m_orientation; }
    qreal penWidth() const { return m_penWidth; } // points
    void setPenWidth(qreal points) { m_penWidth = points; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

private:
    Orientation m_orientation;
    qreal m_penWidth = 0.75;
    QColor m_color = Qt::black;
};

} // namespace rbi::output
