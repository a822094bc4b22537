#include "app/ventanashijas.h"

#include "app/descubrimiento.h"
#include "app/geometriaventanas.h"
#include "app/menuprincipal.h"
#include "app/parametrosventana.h"
#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "common/windowregistersql.h"
#include "data/error.h"
#include "data/transactionguard.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace rbi {

namespace {

QPointer<QMdiArea> g_area;
QMetaObject::Connection g_activation;

// The open window of each kind, by menu item (the "window references").
QHash<QString, QPointer<QWidget>> &referencias()
{
    static QHash<QString, QPointer<QWidget>> refs;
    return refs;
}

QMdiSubWindow *marcoDe(QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

// Suspends the window area's painting while windows are created or moved.
class SinRepintar {
public:
    explicit SinRepintar(QWidget *w)
        : m_widget(w)
        , m_was(w->updatesEnabled())
    {
        w->setUpdatesEnabled(false);
    }
    ~SinRepintar()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(m_was);
    }

private:
    QPointer<QWidget> m_widget;
    bool m_was;
};

} // namespace

void setAreaVentanas(QMdiArea *area)
{
    QObject::disconnect(g_activation);
    g_area = area;
    if (area) {
        // The child window's activation hook (FormActivate): only when another
        // child becomes the active one. The area also reports its active child
        // again when the main window regains the focus (a closed search dialog
        // or message box, another program): that is no activation.
        g_activation = QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow *frame) {
            static QPointer<QMdiSubWindow> ultima;
            if (!frame || frame == ultima)
                return;
            ultima = frame;
            if (auto *child = qobject_cast<ui::ChildWindow *>(frame->widget()))
                child->activate();
        });
    }
}

QMdiArea *areaVentanas()
{
    return g_area;
}

QWidget *AbrirVentana(const QString &menuItem)
{
    const WindowKind *kind = WindowRegistry::find(menuItem);
    if (!kind)
        throw Error(QStringLiteral("No existe la opción de menú %1.").arg(menuItem));
    return AbrirVentana(*kind);
}

QWidget *AbrirVentana(const WindowKind &kind)
{
    QMdiArea *area = g_area;
    if (!area)
        throw Error(QStringLiteral("No hay ventana principal para abrir %1.").arg(kind.caption));

    QWidget *window = nullptr;
    {
        SinRepintar sinRepintar(area);
        QPointer<QWidget> &ref = referencias()[kind.menuItem];
        QMdiSubWindow *frame = marcoDe(ref);
        if (ref && frame && area->subWindowList().contains(frame)) {
            window = ref;
            frame->showNormal();
            frame->raise();
            area->setActiveSubWindow(frame);
        } else {
            window = kind.create(nullptr);
            if (window->objectName().isEmpty())
                window->setObjectName(kind.objectName);
            if (window->windowTitle().isEmpty())
                window->setWindowTitle(kind.caption);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setAutoFillBackground(true);
            QPalette pal = window->palette();
            pal.setColor(QPalette::Window, ui::ChildWindow::silver());
            window->setPalette(pal);
            ref = window;
            frame = area->addSubWindow(window);
            frame->adjustSize();
            colocarVentana(area, frame, kind.objectName);
            frame->show();
            area->setActiveSubWindow(frame);
            ponerAyudas(window);
            recordarParametros(window);
        }
    }
    session().VentanaActual = window->objectName();
    RegistrarVentana(window->objectName(), window->windowTitle());
    return window;
}

QWidget *VentanaAbierta(const QString &menuItem)
{
    const auto it = referencias().constFind(menuItem);
    return it == referencias().constEnd() ? nullptr : it->data();
}

void RegistrarVentana(const QString &objectName, const QString &caption)
{
    const QString nombre = objectName.toUpper();
    data::Connection &conexion = dm().vizEziraruvav;
    // A transaction already running belongs to a planning window: the row
    // joins it and its owner commits or rolls back. One begun here that a
    // failure leaves open is rolled back when the guard goes.
    data::TransactionGuard transaccion(conexion);
    try {
        data::DataSet consulta(QStringLiteral("qryAyuda"), &conexion);
        consulta.setSql(statements::registeredWindow(nombre));
        consulta.open();
        const bool registrada = !consulta.isEmpty();
        consulta.close();
        if (registrada)
            return;
        transaccion.begin();
        consulta.setSql(statements::registerWindow());
        consulta.setParam(QStringLiteral("ayuda_nombre"), nombre);
        consulta.setParam(QStringLiteral("ayuda_descripcion"), caption);
        consulta.execSql();
        transaccion.commit();
    } catch (const Error &) {
        // The register is informative only: a failure must not stop the window.
    }
}

void CerrarVentanaActiva()
{
    QMdiArea *area = g_area;
    if (!area)
        return;
    if (QMdiSubWindow *frame = area->currentSubWindow())
        frame->close();
    else
        area->window()->close();
}

void TituloModulo()
{
    if (auto *principal = TFMenuPrincipal::instance())
        principal->TituloModulo();
}

} // namespace rbi
