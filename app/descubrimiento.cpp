#include "app/descubrimiento.h"

#include "app/windowregistry.h"
#include "common/permisosmenu.h"
#include "common/report/codefield.h"
#include "common/report/cutoffdatefield.h"
#include "common/report/daterangefield.h"
#include "common/report/locationmemo.h"
#include "common/report/lookupchain.h"
#include "common/report/monthlist.h"
#include "common/report/reportwindow.h"
#include "common/report/userlocationslist.h"
#include "common/report/yearfield.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "data/datasetmodel.h"
#include "data/escapedtext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

namespace rbi {

namespace {

QString sinAmpersand(QString texto)
{
    const int i = int(texto.indexOf(QLatin1Char('&')));
    if (i >= 0)
        texto.remove(i, 1);
    return texto;
}

QString tituloDe(const QAction *accion)
{
    const QVariant caption = accion->property("caption");
    return caption.isValid() ? caption.toString() : sinAmpersand(accion->text());
}

QStringList salidasDe(const WindowKind &kind)
{
    QStringList salidas = escribeVentana(kind.menuItem);
    for (QString &s : salidas)
        s.replace(QStringLiteral("{ventana}"), kind.objectName);
    return salidas;
}

// The label a person reads beside the widget.
QString etiquetaDe(QWidget *ventana, QWidget *widget)
{
    if (auto *grupo = qobject_cast<QGroupBox *>(widget))
        return sinAmpersand(grupo->title());
    if (auto *casilla = qobject_cast<QCheckBox *>(widget))
        return sinAmpersand(casilla->text());
    const QList<QLabel *> etiquetas = ventana->findChildren<QLabel *>();
    for (QLabel *etiqueta : etiquetas)
        if (etiqueta->buddy() == widget)
            return sinAmpersand(etiqueta->text()).trimmed();
    // Without a buddy: the nearest label on the widget's left, on its line.
    QLabel *cercana = nullptr;
    const QRect lugar(widget->mapTo(ventana, QPoint(0, 0)), widget->size());
    for (QLabel *etiqueta : etiquetas) {
        const QRect r(etiqueta->mapTo(ventana, QPoint(0, 0)), etiqueta->size());
        if (etiqueta->text().trimmed().isEmpty() || r.right() > lugar.left() || r.center().y() < lugar.top()
            || r.center().y() > lugar.bottom())
            continue;
        if (!cercana || r.right() > cercana->mapTo(ventana, QPoint(cercana->width(), 0)).x())
            cercana = etiqueta;
    }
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
    QWidget *inicio = informe && informe->firstField() ? informe->firstField() : ventana->nextInFocusChain();
    int vueltas = 0;
    QWidget *w = inicio;
    do {
        if (w != ventana && ventana->isAncestorOf(w))
            agregar(w);
        w = w->nextInFocusChain();
    } while (w && w != inicio && ++vueltas <= 100000);
    for (QWidget *w : todos) // outside the chain (none expected)
        agregar(w);
    return orden;
}

struct Dueno {
    const report::ReportParameter *parametro = nullptr;
    int indice = 0; // the widget's place among the parameter's widgets
};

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

// The kind of input, its choices and value, from the widget.
void describirWidget(QWidget *w, QJsonObject &d)
{
    if (auto *grid = qobject_cast<ui::DataGrid *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("rejilla");
        QStringList campos;
        if (grid->dataSetModel())
            for (const data::GridColumn &c : grid->dataSetModel()->columns())
                campos << c.field;
        d[QStringLiteral("campos")] = comoArreglo(campos);
        d[QStringLiteral("formato")] = QStringLiteral("CLAVE=valor;CAMPO=valor;...");
        d[QStringLiteral("rechaza")] = QStringLiteral("un campo que la rejilla no tiene, una rejilla de solo lectura");
    } else if (auto *rg = qobject_cast<ui::RadioGroup *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("grupo de opciones");
        QStringList elementos;
        for (const QString &e : rg->items())
            elementos << sinAmpersand(e);
        d[QStringLiteral("elementos")] = comoArreglo(elementos);
        d[QStringLiteral("valor")] = sinAmpersand(rg->currentText());
        d[QStringLiteral("formato")] = QStringLiteral("índice (desde 0) o texto del elemento");
        d[QStringLiteral("rechaza")] = QStringLiteral("un índice o un texto que no esté entre los elementos");
    } else if (auto *lista = qobject_cast<ui::CheckListBox *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("lista de casillas");
        QJsonArray elementos;
        for (int i = 0; i < lista->count(); ++i)
            elementos.append(QJsonObject{{QStringLiteral("codigo"), lista->code(i)},
                                         {QStringLiteral("texto"), lista->item(i)->text()}});
        d[QStringLiteral("elementos")] = elementos;
        d[QStringLiteral("valor")] = lista->checkedCodes().join(QLatin1Char(','));
        d[QStringLiteral("formato")] = QStringLiteral("códigos separados por comas");
        d[QStringLiteral("rechaza")] = QStringLiteral("un código que no esté en la lista");
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("lista");
        QStringList elementos;
        for (int i = 0; i < combo->count(); ++i)
            elementos << combo->itemText(i);
        d[QStringLiteral("elementos")] = comoArreglo(elementos);
        d[QStringLiteral("valor")] = combo->currentText();
        d[QStringLiteral("formato")] = QStringLiteral("texto del elemento");
        d[QStringLiteral("rechaza")] = combo->isEditable() ? QString()
                                                           : QStringLiteral("un texto que no esté en la lista");
    } else if (auto *fecha = qobject_cast<QDateEdit *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("fecha");
        d[QStringLiteral("valor")] = fecha->date().toString(QStringLiteral("dd/MM/yyyy"));
        d[QStringLiteral("formato")] = QStringLiteral("dd/mm/aaaa");
        d[QStringLiteral("rechaza")] = QStringLiteral("una fecha inválida o fuera de rango");
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("memo");
        d[QStringLiteral("valor")] = memo->toPlainText();
        d[QStringLiteral("formato")] = QStringLiteral("líneas separadas por \\n");
    } else if (auto *memo = qobject_cast<QTextEdit *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("memo");
        d[QStringLiteral("valor")] = memo->toPlainText();
        d[QStringLiteral("formato")] = QStringLiteral("líneas separadas por \\n");
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("texto");
        d[QStringLiteral("valor")] = edit->text();
        if (edit->maxLength() < 32767)
            d[QStringLiteral("largo")] = edit->maxLength();
        if (edit->validator())
            d[QStringLiteral("rechaza")] = QStringLiteral("un texto que el campo no admite al escribirlo");
    } else if (auto *casilla = qobject_cast<QCheckBox *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("casilla");
        d[QStringLiteral("valor")] = casilla->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        d[QStringLiteral("formato")] = QStringLiteral("S/N, 1/0, true/false");
    } else if (auto *numero = qobject_cast<QSpinBox *>(w)) {
        d[QStringLiteral("tipo")] = QStringLiteral("número");
        d[QStringLiteral("valor")] = numero->value();
        d[QStringLiteral("minimo")] = numero->minimum();
        d[QStringLiteral("maximo")] = numero->maximum();
        d[QStringLiteral("rechaza")] = QStringLiteral(
            "un texto que no sea un número entero entre el mínimo y el máximo");
    }
}

// What the parameter object that owns the widget adds: the precise kind,
// whether it is required and what refuses it.
void describirParametro(const Dueno &dueno, QJsonObject &d)
{
    const report::ReportParameter *p = dueno.parametro;
    if (!p)
        return;
    auto poner = [&d](const char *clave, const QJsonValue &valor) { d[QString::fromLatin1(clave)] = valor; };
    if (auto *codigo = dynamic_cast<const report::CodeField *>(p); codigo && dueno.indice > 0) {
        // The box beside a code that the window lets the user type into
        // (current inventory's article): the code's description, or a text
        // the report searches for in it.
        poner("tipo", QStringLiteral("texto"));
        poner("uso", QStringLiteral("descripción de %1, o un texto a buscar en ella").arg(codigo->column()));
    } else if (codigo) {
        poner("tipo", QStringLiteral("código"));
        poner("busqueda",
              QJsonObject{{QStringLiteral("columna"), codigo->column()},
                          {QStringLiteral("descripcion"),
                           codigo->description() ? codigo->description()->objectName() : QString()}});
        poner("rechaza", QStringLiteral("un código que no existe (se dice al salir del campo)"));
    } else if (auto *rango = dynamic_cast<const report::DateRangeField *>(p)) {
        poner("tipo", QStringLiteral("rango de fechas"));
        poner("extremo", dueno.indice == 0 ? QStringLiteral("desde") : QStringLiteral("hasta"));
        poner("formato", QStringLiteral("dd/mm/aaaa"));
        const bool requerido = rango->emptyRule() != report::DateRangeField::EmptyRule::Allowed;
        poner("requerido", requerido);
        poner("rechaza",
              requerido ? QStringLiteral("vacía, o un texto que no es una fecha")
                        : QStringLiteral("un texto que no es una fecha"));
    } else if (dynamic_cast<const report::YearField *>(p)) {
        poner("tipo", QStringLiteral("año"));
        poner("formato", QStringLiteral("aaaa"));
        poner("requerido", true);
        poner("rechaza", QStringLiteral("vacío, o que no sea un número de cuatro dígitos"));
    } else if (auto *mes = dynamic_cast<const report::MonthList *>(p)) {
        poner("tipo", QStringLiteral("mes"));
        poner("requerido", mes->required());
        poner("rechaza",
              mes->required() ? QStringLiteral("ningún mes elegido, un texto que no sea un mes")
                              : QStringLiteral("un texto que no sea un mes"));
    } else if (dynamic_cast<const report::CutOffDateField *>(p)) {
        poner("tipo", QStringLiteral("fecha"));
        poner("formato", QStringLiteral("dd/mm/aaaa"));
        poner("requerido", true);
        poner("rechaza", QStringLiteral("vacía, o un texto que no es una fecha"));
    } else if (dynamic_cast<const report::LookupChain *>(p)) {
        poner("tipo", QStringLiteral("lista"));
        poner("cascada", QStringLiteral("elegir un nivel vuelve a cargar y borra los de abajo"));
    } else if (dynamic_cast<const report::LocationMemo *>(p)) {
        poner("tipo", QStringLiteral("memo"));
        poner("formato", QStringLiteral("un código de localidad por línea, separadas por \\n"));
    } else if (dynamic_cast<const report::UserLocationsList *>(p)) {
        poner("tipo", QStringLiteral("lista de casillas"));
    }
}

QJsonObject describirControl(QWidget *ventana, const report::ReportWindow *informe, QWidget *w)
{
    QJsonObject d;
    d[QStringLiteral("nombre")] = w->objectName();
    d[QStringLiteral("etiqueta")] = etiquetaDe(ventana, w);
    describirWidget(w, d);
    describirParametro(duenoDe(informe, w), d);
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
    return data::escapedControls(valor.toString());
}

} // namespace

bool recibeValor(const QWidget *w)
{
    // The kinds of widget that asignarValor (app/automation.h) fills.
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<const ui::DataGrid *>(w) || qobject_cast<const ui::RadioGroup *>(w)
        || qobject_cast<const ui::CheckListBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QDateEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QCheckBox *>(w)
        || qobject_cast<const QSpinBox *>(w);
}

QStringList escribeVentana(const QString &menuItem)
{
    // From the window's declaration: the distinct files of its outputs as
    // they land in the documents folder (".xls" names are written as
    // ".xlsx"), "{ventana}.pdf" for a band report, which the automation mode
    // writes as a PDF named after the window; a planning window's tables.
    const WindowKind *kind = WindowRegistry::find(menuItem);
    if (!kind)
        return {};
    QStringList escribe = kind->tables;
    for (const ui::WindowOutput &salida : kind->outputs) {
        QString archivo = salida.band() ? QStringLiteral("{ventana}.pdf") : salida.fileName;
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
        const QList<QAction *> entradas = arriba->menu() ? arriba->menu()->actions() : QList<QAction *>{arriba};
        for (QAction *entrada : entradas) {
            const WindowKind *kind = WindowRegistry::find(entrada->objectName());
            if (!kind || !OpcionVisible(entrada))
                continue;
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
    const auto *informe = qobject_cast<const report::ReportWindow *>(ventana);
    QJsonArray parametros;
    for (QWidget *w : controlesEnOrden(ventana))
        parametros.append(describirControl(ventana, informe, w));

    QJsonArray botones;
    for (QPushButton *b : ventana->findChildren<QPushButton *>()) {
        if (b->objectName().isEmpty())
            continue;
        QJsonObject d{{QStringLiteral("nombre"), b->objectName()}, {QStringLiteral("titulo"), sinAmpersand(b->text())}};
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
    if (navegador && navegador->window() != ventana->window())
        navegador = nullptr;
    if (navegador) {
        for (QToolButton *b : navegador->findChildren<QToolButton *>()) {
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
        const QString propia = w->property("ayudaPropia").isValid() ? w->property("ayudaPropia").toString()
                                                                    : w->toolTip();
        w->setProperty("ayudaPropia", propia);
        if (!propia.isEmpty())
            lineas << propia;
        QString tipo = d.value(QStringLiteral("tipo")).toString();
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
        const bool tecleado = tecleados.contains(base);
        // The automation's escape between lines is what a person types as Enter.
        QString formato = d.value(QStringLiteral("formato")).toString();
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
        if (!busqueda.isEmpty())
            lineas << QStringLiteral("Un código de %1: su descripción aparece al lado al salir del campo.")
                          .arg(busqueda.value(QStringLiteral("columna")).toString());
        if (ui::hasSearchMarker(w))
            lineas << QStringLiteral("F3: lista de códigos para elegir.");
        const QString rechaza = d.value(QStringLiteral("rechaza")).toString();
        if (tecleado && !rechaza.isEmpty())
            lineas << QStringLiteral("No admite: ") + rechaza + QLatin1Char('.');
        if (d.contains(QStringLiteral("largo")))
            lineas << QStringLiteral("Hasta %1 caracteres.").arg(d.value(QStringLiteral("largo")).toInt());
        w->setToolTip(lineas.join(QLatin1Char('\n')));
    }
}

QString descripcionComoTexto(const QJsonObject &d)
{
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
        static const char *const detalles[] = {"valor",    "formato", "uso",        "elementos", "campos",
                                               "busqueda", "extremo", "cascada",    "largo",     "minimo",
                                               "maximo",   "rechaza", "habilitado", "visible"};
        for (const char *clave : detalles) {
            const QJsonValue valor = p.value(QString::fromLatin1(clave));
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
        if (b.value(QStringLiteral("visible")) == QJsonValue(false))
            t += QStringLiteral("  (oculto)");
        if (b.contains(QStringLiteral("barra")))
            t += QStringLiteral("  (barra ") + plano(b.value(QStringLiteral("barra"))) + QLatin1Char(')');
        if (b.value(QStringLiteral("salida")).toBool() && b.contains(QStringLiteral("escribe")))
            t += QStringLiteral("  escribe: ") + texto(b.value(QStringLiteral("escribe")));
        t += QLatin1Char('\n');
    }
    if (!plano(d.value(QStringLiteral("tipo"))).startsWith(QLatin1String("reporte")))
        t += QStringLiteral("Guarda en: ") + texto(d.value(QStringLiteral("escribe"))) + QLatin1Char('\n');
    return t;
}

} // namespace rbi
