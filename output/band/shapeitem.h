#pragma once
// ShapeItem: a rectangle (square corners or rounded) or an ellipse, outlined
// and optionally filled; drawn beneath the texts of its band.

#include "output/band/reportitem.h"

#include <QColor>

namespace rbi::output {

class ShapeItem : public ReportItem {
public:
    enum class Shape { Rectangle, RoundedRectangle, Ellipse };

    ShapeItem(const QString &name, const QRectF &geometryMm, Shape shape = Shape::Rectangle)
        : ReportItem(name, geometryMm)
        , m_shape(shape)
    { }

    Kind kind() const override { return Kind::Shape; }

    Shape shape() const { return m_shape; }
    qreal penWidth() const { return m_penWidth; } // points; 0: no outline
    void setPenWidth(qreal points) { m_penWidth = points; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    QColor fillColor() const { return m_fillColor; } // invalid: not filled
    void setFillColor(const QColor &color) { m_fillColor = color; }

private:
    Shape m_shape;
    qreal m_penWidth = 0.75;
    QColor m_penColor = Qt::black;
    QColor m_fillColor;
};

} // namespace rbi::output
