/*
 * Builds JSON answers about what the session's user can open and what an open window takes, and
 * renders them as text. opcionesDisponibles walks the menu bar's actions and their submenus and
 * keeps entries that have a registered WindowKind and pass OpcionVisible; each entry carries what
 * escribeVentana says it writes. describirVentana collects input widgets in keyboard order through
 * controlesEnOrden and describes each with describirControl, then adds named push buttons and, for
 * a planning window, the navigator's tool buttons. ponerAyudas builds tooltips from the same
 * per-control description. The text renderers pass the string values they print through plano, so
 * a value cannot start a line of its own.
 */
#include "app/descubrimiento.h"

#include "app/windowregistry.h"
#include "common/permisosmenu.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/inputs/inputadapter.h"
#include "data/escapedtext.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace rbi {

namespace {

QString sinAmpersand(QString texto)
{
    // Only the first '&' is removed: "&Guardar" becomes "Guardar", and a text without '&' comes
    // back unchanged.
    const int i = int(texto.indexOf(QLatin1Char('&')));
    if (i >= 0)
        texto.remove(i, 1);
    return texto;
}

QString tituloDe(const QAction *accion)
{
    // A "caption" dynamic property, when the action has one, wins over the action's text.
    const QVariant caption = accion->property("caption");
    return caption.isValid() ? caption.toString() : sinAmpersand(accion->text());
}

QStringList salidasDe(const WindowKind &kind)
{
    // The window's output names are read by menu item; the "{ventana}" placeholder is then
    // replaced by the kind's objectName, so a band report's "{ventana}.pdf" becomes the window's
    // own name plus ".pdf".
    QStringList salidas = escribeVentana(kind.menuItem);
    for (QString &s : salidas)
        s.replace(QStringLiteral("{ventana}"), kind.objectName);
    return salidas;
}

// The label a person reads beside the widget.
QString etiquetaDe(QWidget *ventana, QWidget *widget)
{
    // Group boxes and check boxes carry their own text, so they are named from it before any label
    // is searched.
    if (auto *grupo = qobject_cast<QGroupBox *>(widget))
        return sinAmpersand(grupo->title());
    if (auto *casilla = qobject_cast<QCheckBox *>(widget))
        return sinAmpersand(casilla->text());
    // A label whose buddy is the widget wins over any guess from position; the first such label in
    // findChildren order is taken.
    const QList<QLabel *> etiquetas = ventana->findChildren<QLabel *>();
    for (QLabel *etiqueta : etiquetas)
        if (etiqueta->buddy() == widget)
            return sinAmpersand(etiqueta->text()).trimmed();
    // Without a buddy: the nearest label on the widget's left, on its line.
    QLabel *cercana = nullptr;
    // Both rectangles are mapped into the window's coordinates, so a label and a widget in
    // different containers can be compared.
    const QRect lugar(widget->mapTo(ventana, QPoint(0, 0)), widget->size());
    for (QLabel *etiqueta : etiquetas) {
        const QRect r(etiqueta->mapTo(ventana, QPoint(0, 0)), etiqueta->size());
        // A label is skipped when it is empty, when its right edge passes the widget's left edge,
        // or when its vertical centre lies outside the widget's top-to-bottom span.
        if (etiqueta->text().trimmed().isEmpty() || r.right() > lugar.left() || r.center().y() < lugar.top()
            || r.center().y() > lugar.bottom())
            continue;
        // Among the remaining labels, the one that ends furthest right is kept, which is the one
        // nearest the widget.
        if (!cercana || r.right() > cercana->mapTo(ventana, QPoint(cercana->width(), 0)).x())
            cercana = etiqueta;
    }
    // With neither a buddy nor a label on the line, the label is an empty string.
    return cercana ? sinAmpersand(cercana->text()).trimmed() : QString();
}

QJsonArray comoArreglo(const QStringList &textos)
{
    QJsonArray a;
    for (const QString &t : textos)
        a.append(t);
    return a;
}

// The widgets a --set can reach, in keyboard order (the order of the
// screen): a composite widget (a date edit, a grid, a radio group) counts
// once, under its own name.
QList<QWidget *> controlesEnOrden(QWidget *ventana)
{
    QList<QWidget *> orden;
    // The walk goes up from the focused widget to the window, and every named ancestor that takes
    // a value overwrites elegido. The outermost one is kept: a spin box inside a named date edit
    // adds the date edit. contains() keeps each composite at its first place.
    auto agregar = [&](QWidget *w) {
        QWidget *elegido = nullptr;
        for (QWidget *p = w; p && p != ventana; p = p->parentWidget())
            if (recibeValor(p) && !p->objectName().isEmpty())
                elegido = p;
        if (elegido && !orden.contains(elegido))
            orden << elegido;
    };
    const QList<QWidget *> todos = ventana->findChildren<QWidget *>();
    // The keyboard's order from the field the window opens on (a window
    // whose keyboard starts elsewhere than its first row, as the ledger
    // detail at its dates, is described in that order), once round.
    const auto *informe = qobject_cast<const report::ReportWindow *>(ventana);
    // A report window with a first field starts there; any other window starts at the widget after
    // itself in the focus chain.
    QWidget *inicio = informe && informe->firstField() ? informe->firstField() : ventana->nextInFocusChain();
    int vueltas = 0;
    QWidget *w = inicio;
    do {
        // The focus chain also runs through widgets outside this window, and only its descendants
        // are added.
        if (w != ventana && ventana->isAncestorOf(w))
            agregar(w);
        w = w->nextInFocusChain();
    } while (w && w != inicio && ++vueltas <= 100000);
    // Descendants that the chain never reached are appended in findChildren order; those already
    // listed are dropped by agregar.
    for (QWidget *w : todos) // outside the chain (none expected)
        agregar(w);
    return orden;
}

// A default Dueno, with a null parametro, means that no parameter owns the widget.
struct Dueno {
    const report::ReportParameter *parametro = nullptr;
    int indice = 0; // the widget's place among the parameter's widgets
};

// Returns the first parameter whose widget list contains the widget, with its index there. A
// non-report window (null informe) or an unowned widget gives the default.
Dueno duenoDe(const report::ReportWindow *informe, QWidget *widget)
{
    if (!informe)
        return {};
    for (const report::ReportParameter *p : informe->parameters()) {
        const QList<QWidget *> propios = p->widgets();
        const int i = int(propios.indexOf(widget));
        if (i >= 0)
            return {p, i};
    }
    return {};
}

QJsonObject describirControl(QWidget *ventana, const report::ReportWindow *informe, QWidget *w)
{
    // Keys are written in order: name and label, then the adapter, then the owning parameter. A
    // key both write ends with the parameter's value.
    QJsonObject d;
    d[QStringLiteral("nombre")] = w->objectName();
    d[QStringLiteral("etiqueta")] = etiquetaDe(ventana, w);
    if (const ui::InputAdapter *adaptador = ui::inputAdapterFor(w))
        adaptador->describe(w, d);
    // The parameter object that owns the widget adds the precise kind,
    // whether it is required and what refuses it.
    if (const Dueno dueno = duenoDe(informe, w); dueno.parametro)
        dueno.parametro->describeInput(dueno.indice, d);
    // "requerido" is always present, false unless the adapter or the parameter set it.
    // "habilitado" and "visible" are only written when false, so their absence means true.
    if (!d.contains(QStringLiteral("requerido")))
        d[QStringLiteral("requerido")] = false;
    if (!w->isEnabled())
        d[QStringLiteral("habilitado")] = false;
    if (!w->isVisibleTo(ventana))
        d[QStringLiteral("visible")] = false;
    return d;
}

// A value on one line of the text answers: line breaks and the other
// control characters are written as escapes (the same escaper as the
// automation mode's lines), so that no value can start a line of its own.
QString plano(const QJsonValue &valor)
{
    // QJsonValue::toString gives an empty string for a non-string value, so numbers and booleans
    // must be rendered before they reach here.
    return data::escapedControls(valor.toString());
}

} // namespace

bool recibeValor(const QWidget *w)
{
    const ui::InputAdapter *adaptador = ui::inputAdapterFor(w);
    // A widget takes a value only when an input adapter exists for it and that adapter lists it.
    return adaptador && adaptador->listed(w);
}

QStringList escribeVentana(const QString &menuItem)
{
    // From the window's declaration: the distinct files of its outputs as
    // they land in the documents folder (".xls" names are written as
    // ".xlsx"), "{ventana}.pdf" for a band report, which the automation mode
    // writes as a PDF named after the window; a planning window's tables.
    const WindowKind *kind = WindowRegistry::find(menuItem);
    // An unregistered menu item writes nothing.
    if (!kind)
        return {};
    // Table names come first and outputs follow; contains() drops repeats against both.
    QStringList escribe = kind->tables;
    for (const ui::WindowOutput &salida : kind->outputs) {
        // Every band output becomes the same "{ventana}.pdf", so a report with several band
        // outputs lists one PDF.
        QString archivo = salida.band() ? QStringLiteral("{ventana}.pdf") : salida.fileName;
        // For example "ventas.xls" becomes "ventas.xlsx"; the match ignores case, and the appended
        // letter is always a lowercase 'x'.
        if (archivo.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
            archivo += QLatin1Char('x');
        if (!escribe.contains(archivo))
            escribe << archivo;
    }
    return escribe;
}

QJsonObject opcionesDisponibles(QMenuBar *menu)
{
    QJsonArray lista;
    for (QAction *arriba : menu->actions()) {
        // A top-level action without a submenu is treated as its own single entry.
        const QList<QAction *> entradas = arriba->menu() ? arriba->menu()->actions() : QList<QAction *>{arriba};
        for (QAction *entrada : entradas) {
            const WindowKind *kind = WindowRegistry::find(entrada->objectName());
            // Entries are matched to the registry by objectName; separators and actions with no
            // window are skipped, as are entries OpcionVisible refuses.
            if (!kind || !OpcionVisible(entrada))
                continue;
            // The path joins captions, e.g. "Reportes > Ventas"; a top-level entry gets only its
            // own title.
            QString ruta = tituloDe(arriba);
            if (entrada != arriba)
                ruta += QStringLiteral(" > ") + tituloDe(entrada);
            lista.append(QJsonObject{
                {QStringLiteral("opcion"), kind->menuItem},
                {QStringLiteral("titulo"), kind->caption},
                {QStringLiteral("menu"), ruta},
                {QStringLiteral("tipo"), kind->report ? QStringLiteral("reporte") : QStringLiteral("planificación")},
                {QStringLiteral("escribe"), comoArreglo(salidasDe(*kind))}});
        }
    }
    return {{QStringLiteral("usuario"), session().UsuarioActual.trimmed()},
            {QStringLiteral("compania"), session().CompaniaActual},
            {QStringLiteral("opciones"), lista}};
}

QString opcionesComoTexto(const QJsonObject &respuesta)
{
    // One line per item, tab-separated: item, kind, menu path, what it writes.
    QString t;
    // An answer without "opciones" renders as an empty string.
    for (const QJsonValue v : respuesta.value(QStringLiteral("opciones")).toArray()) {
        const QJsonObject o = v.toObject();
        QStringList escribe;
        for (const QJsonValue e : o.value(QStringLiteral("escribe")).toArray())
            escribe << plano(e);
        t += plano(o.value(QStringLiteral("opcion"))) + QLatin1Char('\t') + plano(o.value(QStringLiteral("tipo")))
            + QLatin1Char('\t') + plano(o.value(QStringLiteral("menu"))) + QLatin1Char('\t')
            + escribe.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    return t;
}

QJsonObject describirVentana(QWidget *ventana, const WindowKind &kind)
{
    // For a planning window informe is null, so no control has an owning parameter and no button
    // is marked as output.
    const auto *informe = qobject_cast<const report::ReportWindow *>(ventana);
    QJsonArray parametros;
    for (QWidget *w : controlesEnOrden(ventana))
        parametros.append(describirControl(ventana, informe, w));

    QJsonArray botones;
    // Only named push buttons are listed, hidden and disabled ones included, with the flags
    // written below.
    for (QPushButton *b : ventana->findChildren<QPushButton *>()) {
        if (b->objectName().isEmpty())
            continue;
        QJsonObject d{{QStringLiteral("nombre"), b->objectName()}, {QStringLiteral("titulo"), sinAmpersand(b->text())}};
        // Only the report's btnImprimir counts as output, and only that button carries the list of
        // files it writes.
        const bool salida = informe ? b == informe->btnImprimir : false;
        d[QStringLiteral("salida")] = salida;
        if (salida)
            d[QStringLiteral("escribe")] = comoArreglo(salidasDe(kind));
        if (!b->isEnabled())
            d[QStringLiteral("habilitado")] = false;
        if (!b->isVisibleTo(ventana))
            d[QStringLiteral("visible")] = false;
        botones.append(d);
    }
    // A planning window saves through the main window's record navigator
    // (e.g. --click nbPost).
    QWidget *navegador = informe ? nullptr : ventana->window()->findChild<QWidget *>(QStringLiteral("gbl_Toolbar"));
    // findChild can return a descendant that is a top-level window of its own; such a toolbar is
    // dropped.
    if (navegador && navegador->window() != ventana->window())
        navegador = nullptr;
    if (navegador) {
        for (QToolButton *b : navegador->findChildren<QToolButton *>()) {
            // Only tool buttons whose names start with "nb" are listed; their tooltip stands as
            // the title, and only nbPost is marked as output.
            if (!b->objectName().startsWith(QLatin1String("nb")))
                continue;
            botones.append(QJsonObject{{QStringLiteral("nombre"), b->objectName()},
                                       {QStringLiteral("titulo"), b->toolTip()},
                                       {QStringLiteral("barra"), QStringLiteral("navegador")},
                                       {QStringLiteral("salida"), b->objectName() == QLatin1String("nbPost")}});
        }
    }
    return {{QStringLiteral("opcion"), kind.menuItem},
            {QStringLiteral("ventana"), kind.objectName},
            {QStringLiteral("titulo"), kind.caption},
            {QStringLiteral("tipo"), kind.report ? QStringLiteral("reporte") : QStringLiteral("planificación")},
            {QStringLiteral("escribe"), comoArreglo(salidasDe(kind))},
            {QStringLiteral("parametros"), parametros},
            {QStringLiteral("botones"), botones}};
}

void ponerAyudas(QWidget *ventana)
{
    const auto *informe = qobject_cast<const report::ReportWindow *>(ventana);
    for (QWidget *w : controlesEnOrden(ventana)) {
        const QJsonObject d = describirControl(ventana, informe, w);
        QStringList lineas;
        // The window's own tooltip is stored in "ayudaPropia" on the first call and reused on
        // later calls, so calling again rebuilds the help instead of adding the generated text to
        // itself.
        const QString propia = w->property("ayudaPropia").isValid() ? w->property("ayudaPropia").toString()
                                                                    : w->toolTip();
        w->setProperty("ayudaPropia", propia);
        if (!propia.isEmpty())
            lineas << propia;
        QString tipo = d.value(QStringLiteral("tipo")).toString();
        // A required "fecha" with extremo "inicio" reads "Fecha (inicio), requerido."
        if (d.contains(QStringLiteral("extremo")))
            tipo += QStringLiteral(" (") + d.value(QStringLiteral("extremo")).toString() + QLatin1Char(')');
        if (!tipo.isEmpty())
            lineas << tipo.left(1).toUpper() + tipo.mid(1)
                    + (d.value(QStringLiteral("requerido")).toBool() ? QStringLiteral(", requerido") : QString())
                    + QLatin1Char('.');
        // Only what a person types has a format and refusals worth saying
        // (the lists and option groups offer only what they take).
        const QString base = d.value(QStringLiteral("tipo")).toString();
        static const QStringList tecleados{QStringLiteral("código"), QStringLiteral("rango de fechas"),
                                           QStringLiteral("fecha"),  QStringLiteral("año"),
                                           QStringLiteral("mes"),    QStringLiteral("número"),
                                           QStringLiteral("texto"),  QStringLiteral("memo")};
        // The check uses the bare kind, without the extremo added above.
        const bool tecleado = tecleados.contains(base);
        // The automation's escape between lines is what a person types as Enter.
        QString formato = d.value(QStringLiteral("formato")).toString();
        // The literal ", separadas por \n" (backslash and n) is dropped first; any literal "\n"
        // still left turns the whole format into "un valor por línea".
        formato.remove(QStringLiteral(", separadas por \\n"));
        if (formato.contains(QStringLiteral("\\n")))
            formato = QStringLiteral("un valor por línea");
        if (tecleado && !formato.isEmpty())
            lineas << QStringLiteral("Formato: ") + formato + QLatin1Char('.');
        if (d.contains(QStringLiteral("uso"))) {
            const QString uso = d.value(QStringLiteral("uso")).toString();
            lineas << uso.left(1).toUpper() + uso.mid(1) + QLatin1Char('.');
        }
        const QJsonObject busqueda = d.value(QStringLiteral("busqueda")).toObject();
        // Only a non-empty "busqueda" object adds a line, naming its "columna".
        if (!busqueda.isEmpty())
            lineas << QStringLiteral("Un código de %1: su descripción aparece al lado al salir del campo.")
                          .arg(busqueda.value(QStringLiteral("columna")).toString());
        // The F3 line depends on the widget's search marker, not on the description.
        if (ui::hasSearchMarker(w))
            lineas << QStringLiteral("F3: lista de códigos para elegir.");
        const QString rechaza = d.value(QStringLiteral("rechaza")).toString();
        if (tecleado && !rechaza.isEmpty())
            lineas << QStringLiteral("No admite: ") + rechaza + QLatin1Char('.');
        if (d.contains(QStringLiteral("largo")))
            lineas << QStringLiteral("Hasta %1 caracteres.").arg(d.value(QStringLiteral("largo")).toInt());
        // With no lines, the tooltip becomes empty.
        w->setToolTip(lineas.join(QLatin1Char('\n')));
    }
}

QString descripcionComoTexto(const QJsonObject &d)
{
    // Booleans print as "sí" or "no" and numbers through QString::number. Array items print as
    // "codigo=texto" when they are objects and are joined with " | "; objects print as "key=value"
    // pairs joined with ", ".
    auto texto = [](const QJsonValue &v) {
        if (v.isBool())
            return v.toBool() ? QStringLiteral("sí") : QStringLiteral("no");
        if (v.isDouble())
            return QString::number(v.toDouble());
        if (v.isArray()) {
            QStringList partes;
            for (const QJsonValue e : v.toArray())
                partes << (e.isObject() ? plano(e.toObject().value(QStringLiteral("codigo"))) + QLatin1Char('=')
                                   + plano(e.toObject().value(QStringLiteral("texto")))
                                        : plano(e));
            return partes.join(QStringLiteral(" | "));
        }
        if (v.isObject()) {
            QStringList partes;
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                partes << it.key() + QLatin1Char('=') + plano(it.value());
            return partes.join(QStringLiteral(", "));
        }
        return plano(v);
    };
    // The header reads "opcion: titulo (tipo)".
    QString t = plano(d.value(QStringLiteral("opcion"))) + QStringLiteral(": ")
        + plano(d.value(QStringLiteral("titulo"))) + QStringLiteral(" (") + plano(d.value(QStringLiteral("tipo")))
        + QStringLiteral(")\n");
    t += QStringLiteral("Parámetros, en orden de pantalla:\n");
    for (const QJsonValue v : d.value(QStringLiteral("parametros")).toArray()) {
        const QJsonObject p = v.toObject();
        t += QStringLiteral("  ") + plano(p.value(QStringLiteral("nombre"))) + QStringLiteral("  ")
            + plano(p.value(QStringLiteral("tipo")));
        if (!plano(p.value(QStringLiteral("etiqueta"))).isEmpty())
            t += QStringLiteral("  \"") + plano(p.value(QStringLiteral("etiqueta"))) + QLatin1Char('"');
        if (p.value(QStringLiteral("requerido")).toBool())
            t += QStringLiteral("  requerido");
        t += QLatin1Char('\n');
        // The details are printed in this fixed order, whatever order the object holds them in.
        static const char *const detalles[] = {"valor",    "formato", "uso",        "elementos", "campos",
                                               "busqueda", "extremo", "cascada",    "largo",     "minimo",
                                               "maximo",   "rechaza", "habilitado", "visible"};
        for (const char *clave : detalles) {
            const QJsonValue valor = p.value(QString::fromLatin1(clave));
            // Absent keys, empty strings and empty arrays are skipped; a false "habilitado" or
            // "visible" still prints, as "no".
            if (valor.isUndefined() || (valor.isString() && valor.toString().isEmpty())
                || (valor.isArray() && valor.toArray().isEmpty()))
                continue;
            t += QStringLiteral("      ") + QString::fromLatin1(clave) + QStringLiteral(": ") + texto(valor)
                + QLatin1Char('\n');
        }
    }
    t += QStringLiteral("Botones:\n");
    for (const QJsonValue v : d.value(QStringLiteral("botones")).toArray()) {
        const QJsonObject b = v.toObject();
        t += QStringLiteral("  ") + plano(b.value(QStringLiteral("nombre"))) + QStringLiteral("  \"")
            + plano(b.value(QStringLiteral("titulo"))) + QLatin1Char('"');
        // The test is against false itself, since an absent "visible" means the button is shown.
        if (b.value(QStringLiteral("visible")) == QJsonValue(false))
            t += QStringLiteral("  (oculto)");
        if (b.contains(QStringLiteral("barra")))
            t += QStringLiteral("  (barra ") + plano(b.value(QStringLiteral("barra"))) + QLatin1Char(')');
        // nbPost is an output without "escribe", so it prints no file list.
        if (b.value(QStringLiteral("salida")).toBool() && b.contains(QStringLiteral("escribe")))
            t += QStringLiteral("  escribe: ") + texto(b.value(QStringLiteral("escribe")));
        t += QLatin1Char('\n');
    }
    // Any tipo not starting with "reporte" gets a closing "Guarda en:" line from the window's own
    // "escribe", because its buttons carry none.
    if (!plano(d.value(QStringLiteral("tipo"))).startsWith(QLatin1String("reporte")))
        t += QStringLiteral("Guarda en: ") + texto(d.value(QStringLiteral("escribe"))) + QLatin1Char('\n');
    return t;
}

} // namespace rbi
