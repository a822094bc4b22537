#include "app/geometriaventanas.h"

#include "data/atomicfile.h"
#include "data/messages.h"
#include "data/paths.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>

namespace rbi {

namespace {

QString archivo()
{
    return QDir(paths::baseFolder()).filePath(QStringLiteral("ventanas.ini"));
}

// The file holds one section, "[ventanas]", and a line per window:
// "NOMBRE=@Rect(x y ancho alto)" (the form Qt's settings use, so that a file
// of an earlier version reads the same).
QMap<QString, QRect> leerLugares()
{
    QMap<QString, QRect> lugares;
    QFile f(archivo());
    if (!f.open(QIODevice::ReadOnly))
        return lugares;
    static const QRegularExpression linea(
        QStringLiteral("^([^=\\s]+)\\s*=\\s*@Rect\\((-?\\d+) (-?\\d+) (\\d+) (\\d+)\\)\\s*$"));
    bool enVentanas = false;
    for (const QByteArray &bruta : f.readAll().split('\n')) {
        const QString texto = QString::fromUtf8(bruta).trimmed();
        if (texto.startsWith(QLatin1Char('['))) {
            enVentanas = texto.compare(QLatin1String("[ventanas]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const QRegularExpressionMatch m = linea.match(texto);
        if (enVentanas && m.hasMatch())
            lugares.insert(
                m.captured(1),
                QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt()));
    }
    return lugares;
}

// The place of each open window, as it is now (written when it closes).
QHash<QString, QPointer<QMdiSubWindow>> &abiertas()
{
    static QHash<QString, QPointer<QMdiSubWindow>> marcos;
    return marcos;
}

// Writes the file anew, whole or not at all: a full disk leaves the places
// of the earlier session and says so once.
void guardar(const QString &nombre, const QRect &geometria)
{
    if (!geometria.isValid())
        return;
    QMap<QString, QRect> lugares = leerLugares();
    if (lugares.value(nombre) == geometria)
        return;
    lugares.insert(nombre, geometria);
    QByteArray texto("[ventanas]\n");
    for (auto it = lugares.cbegin(); it != lugares.cend(); ++it)
        texto += QStringLiteral("%1=@Rect(%2 %3 %4 %5)\n")
                     .arg(it.key())
                     .arg(it->x())
                     .arg(it->y())
                     .arg(it->width())
                     .arg(it->height())
                     .toUtf8();
    guarded([&] {
        QDir().mkpath(paths::baseFolder());
        data::AtomicFile f(archivo());
        f.write(texto);
        f.commit();
    });
}

// Writes the frame's place when it closes; a maximised or minimised frame
// keeps the place it had before.
class Seguidor : public QObject {
public:
    // Not a child of the frame: the frame's destruction still sends events
    // to its filters while its children are deleted. The follower goes once
    // the frame is gone.
    Seguidor(QMdiSubWindow *frame, const QString &nombre)
        : m_frame(frame)
        , m_nombre(nombre)
    {
        frame->installEventFilter(this);
        connect(frame, &QObject::destroyed, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_frame && watched == m_frame.data()
            && !(m_frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            guardar(m_nombre, m_frame->geometry());
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_frame;
    QString m_nombre;
};

} // namespace

QRect geometriaGuardada(const QString &nombre)
{
    return leerLugares().value(nombre);
}

void colocarVentana(QMdiArea *area, QMdiSubWindow *frame, const QString &nombre)
{
    const QRect espacio(QPoint(0, 0), area->viewport()->size());
    QRect lugar = geometriaGuardada(nombre);
    if (lugar.isValid()) {
        lugar.setSize(lugar.size().boundedTo(espacio.size()).expandedTo(frame->minimumSizeHint()));
    } else {
        // Cascaded: one step for each window already open, starting again
        // at the corner when the steps would leave the area.
        constexpr int paso = 26;
        int otras = 0;
        for (QMdiSubWindow *otra : area->subWindowList())
            if (otra != frame && otra->isVisible())
                ++otras;
        lugar = QRect(QPoint(0, 0), frame->size().boundedTo(espacio.size()));
        const int cabenX = qMax(1, (espacio.width() - lugar.width()) / paso + 1);
        const int cabenY = qMax(1, (espacio.height() - lugar.height()) / paso + 1);
        const int pasos = otras % qMin(cabenX, cabenY);
        lugar.moveTopLeft(QPoint(pasos * paso, pasos * paso));
    }
    // Within the area: a place remembered on a larger screen comes back into view.
    if (lugar.right() > espacio.right())
        lugar.moveRight(espacio.right());
    if (lugar.bottom() > espacio.bottom())
        lugar.moveBottom(espacio.bottom());
    lugar.moveTopLeft(QPoint(qMax(0, lugar.left()), qMax(0, lugar.top())));
    frame->setGeometry(lugar);
    abiertas().insert(nombre, frame);
    new Seguidor(frame, nombre);
}

void guardarGeometrias()
{
    for (auto it = abiertas().cbegin(); it != abiertas().cend(); ++it) {
        QMdiSubWindow *frame = it.value();
        if (frame && frame->isVisible() && !(frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            guardar(it.key(), frame->geometry());
    }
}

} // namespace rbi
