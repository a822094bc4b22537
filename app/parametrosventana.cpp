/*
 * Saves and restores a child window's input values across sessions through the memoria store,
 * keyed by the session's user and the window's objectName. recordarParametros is the entry point:
 * it first takes the window's defaults, then gives the stored values with reponerValores, and
 * arranges later saves through an event filter on close and a handler on the report's print
 * button. Reading and restoring both go through entradas, which lists inputs only for a
 * ui::ChildWindow, and valorDe, which reads each input through its input adapter.
 */
#include "app/parametrosventana.h"

#include "app/automation.h"
#include "app/menuprincipal.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "common/ui/inputs/inputadapter.h"
#include "data/error.h"
#include "data/messages.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rbi {

namespace {

// The value of one input as --set takes it; a null string when the input
// has none worth keeping.
QString valorDe(QWidget *widget)
{
    // An input with no adapter yields a null string, which valoresDeVentana then leaves out.
    const ui::InputAdapter *adaptador = ui::inputAdapterFor(widget);
    return adaptador ? adaptador->text(widget) : QString();
}

QList<QWidget *> entradas(QWidget *window)
{
    // Any other kind of widget gives no inputs, so reading and restoring both do nothing for it.
    if (auto *hija = qobject_cast<ui::ChildWindow *>(window))
        return hija->inputFields();
    return {};
}

void guardar(QWidget *window)
{
    // The print handler passes a QPointer that is null once the window is destroyed; this check
    // makes that call do nothing.
    if (!memoria::activa() || !window)
        return;
    QString error;
    // A failed save is reported only when the main window exists; otherwise it passes silently.
    if (!memoria::guardarValores(session().UsuarioActual, window->objectName(), valoresDeVentana(window), &error)) {
        if (auto *principal = TFMenuPrincipal::instance())
            principal->aviso(QStringLiteral("No se guardaron los valores de la ventana: ") + error);
    }
}

// Remembers the window's values when it closes.
class AlCerrar : public QObject {
public:
    // Parenting the filter to the window ties its lifetime to the window's, so it is deleted along
    // with it.
    explicit AlCerrar(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == parent())
            guardar(static_cast<QWidget *>(watched));
        // Returning false lets the close go on: saving never blocks or swallows it.
        return false;
    }
};

} // namespace

memoria::Valores valoresDeVentana(QWidget *window)
{
    memoria::Valores valores;
    for (QWidget *widget : entradas(window)) {
        // An unnamed input could not be matched on restore, so it is not stored; disabled inputs
        // are left out too.
        if (widget->objectName().isEmpty() || !widget->isEnabled())
            continue;
        const QString valor = valorDe(widget);
        if (!valor.isNull())
            valores.append({widget->objectName(), valor});
    }
    return valores;
}

int reponerValores(QWidget *window, const memoria::Valores &valores)
{
    const QList<QWidget *> campos = entradas(window);
    int repuestos = 0;
    // Held for the whole loop, so each value is given without messages from the inputs' handlers.
    QuietMessages sinMensajes;
    for (const auto &par : valores) {
        QWidget *widget = nullptr;
        // If a name repeats, the last input with it wins; a name the window no longer has leaves
        // widget null and the pair is skipped.
        for (QWidget *campo : campos)
            if (campo->objectName() == par.first)
                widget = campo;
        // An input already holding the stored value is not counted, so 0 means nothing differed
        // from the defaults.
        if (!widget || valorDe(widget) == par.second)
            continue;
        try {
            if (asignarValor(widget, par.second))
                ++repuestos;
        } catch (const ErrorUso &) {
            // A value the window no longer offers: the default stays.
        } catch (const Error &) { }
    }
    return repuestos;
}

void recordarParametros(QWidget *window)
{
    if (!memoria::activa() || !qobject_cast<ui::ChildWindow *>(window))
        return;
    const memoria::ValoresVentana guardados = memoria::valoresVentana(session().UsuarioActual, window->objectName());
    // Taken before the stored values are given, so it holds the window's defaults for the first
    // Limpiar.
    const memoria::Valores iniciales = valoresDeVentana(window);
    auto *reporte = qobject_cast<report::ReportWindow *>(window);
    // An invalid timestamp means nothing is stored for this user and window, and no message is
    // shown.
    if (guardados.cuando.isValid() && reponerValores(window, guardados.valores) > 0) {
        if (auto *principal = TFMenuPrincipal::instance())
            principal->aviso(QStringLiteral("Valores de la última vez (%1); «Limpiar» vuelve a los iniciales.")
                                 .arg(guardados.cuando.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
        // The first "Limpiar" after that returns every parameter to the
        // window's defaults (those of a first opening); later ones do what
        // the window's "Limpiar" does.
        if (reporte && reporte->btnLimpiar) {
            // The connection is shared with the lambda so it can disconnect itself on its first
            // run, which makes the return to the defaults happen once.
            auto una = std::make_shared<QMetaObject::Connection>();
            *una = QObject::connect(reporte->btnLimpiar, &QPushButton::clicked, window, [window, iniciales, una] {
                QObject::disconnect(*una);
                reponerValores(window, iniciales);
            });
        }
    }
    new AlCerrar(window);
    if (reporte) {
        QPointer<QWidget> ventana = window;
        QObject::connect(reporte->btnImprimir, &QPushButton::clicked, window, [ventana] { guardar(ventana); });
    }
}

} // namespace rbi
