/*
 * Paints the compiled-in SVG text into pixmaps by reading it with an XML stream reader and drawing
 * only its rect and path elements, then gathers six sizes into one icon.
 */
#include "app/iconoprograma.h"

#include "iconosvg.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace rbi {

namespace {

// packaging/reporteria-bi.svg, compiled in: its rectangles and its polyline,
// the only shapes the drawing uses, on its view box.
QPixmap dibujar(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QXmlStreamReader svg{QByteArray(kIconoSvg)};
    while (!svg.atEnd()) {
        // Only start elements matter; end tags and text are skipped.
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = svg.attributes();
        const auto numero = [&](const char *nombre) { return a.value(QLatin1String(nombre)).toDouble(); };
        const auto color = [&](const char *nombre) {
            const QString valor = a.value(QLatin1String(nombre)).toString();
            // A missing colour or "none" gives an invalid QColor, which the path branch turns into
            // no pen or no brush.
            return valor.isEmpty() || valor == QLatin1String("none") ? QColor() : QColor(valor);
        };
        if (svg.name() == QLatin1String("svg")) {
            const QStringList caja = a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
            // With a four-part viewBox, view-box units are scaled to pixels: a 64-wide box drawn
            // at size 32 scales by 0.5. Any other viewBox leaves the drawing unscaled.
            if (caja.size() == 4)
                p.scale(size / caja.at(2).toDouble(), size / caja.at(3).toDouble());
        } else if (svg.name() == QLatin1String("rect")) {
            p.setPen(Qt::NoPen);
            p.setBrush(color("fill"));
            // "rx" serves as both corner radii.
            const double radio = numero("rx");
            p.drawRoundedRect(QRectF(numero("x"), numero("y"), numero("width"), numero("height")), radio, radio);
        } else if (svg.name() == QLatin1String("path")) {
            // "M x y L x y ...": a polyline.
            static const QRegularExpression paso(QStringLiteral("([ML])\\s*([-\\d.]+)[ ,]+([-\\d.]+)"));
            QPainterPath linea;
            for (auto it = paso.globalMatch(a.value(QLatin1String("d")).toString()); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QPointF punto(m.captured(2).toDouble(), m.captured(3).toDouble());
                // M starts a new subpath and L draws a segment to the point.
                m.captured(1) == QLatin1String("M") ? linea.moveTo(punto) : linea.lineTo(punto);
            }
            const QColor trazo = color("stroke");
            p.setPen(trazo.isValid() ? QPen(trazo, numero("stroke-width")) : QPen(Qt::NoPen));
            p.setBrush(color("fill").isValid() ? QBrush(color("fill")) : QBrush(Qt::NoBrush));
            p.drawPath(linea);
        }
    }
    return pixmap;
}

} // namespace

QIcon iconoPrograma()
{
    QIcon icon;
    // Each size repaints the whole drawing rather than scaling one pixmap.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(dibujar(size));
    return icon;
}

} // namespace rbi
