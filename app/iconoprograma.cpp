#include "app/iconoprograma.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rbi {

namespace {

// The drawing of packaging/reporteria-bi.svg, on a 64 x 64 grid.
QPixmap dibujar(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 34, 8, 18));
    p.setBrush(QColor(0x9d, 0xc3, 0xe6));
    p.drawRect(QRectF(28, 24, 8, 28));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(42, 14, 8, 38));
    QPainterPath linea(QPointF(12, 30));
    linea.lineTo(26, 20);
    linea.lineTo(38, 24);
    linea.lineTo(52, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf4, 0xb1, 0x83), 3));
    p.drawPath(linea);
    return pixmap;
}

} // namespace

QIcon iconoPrograma()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(dibujar(size));
    return icon;
}

} // namespace rbi
