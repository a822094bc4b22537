#pragma once
// What a scheduled run can find out before it runs anything:
//
//   --list       the menu items the session's user may open, from the same
//                menu and permissions as the main window;
//   --describe   the inputs of one window in screen order and its buttons.
//
// A window is described from what it already declares: the widgets in its
// keyboard order that the automation mode's --set can fill, their labels,
// and, for a report window, the parameter objects that own them (kind,
// whether required, what refuses a value). A new window is described
// without code of its own.
//
// Both answers are JSON objects; the text form is rendered from them.

#include <QJsonObject>
#include <QString>

class QMenuBar;
class QWidget;

namespace rbi {

struct WindowKind;

// {"usuario", "compania", "opciones": [{"opcion", "titulo", "menu", "tipo",
// "escribe"}]}: the entries of menu that have a window and are visible.
QJsonObject opcionesDisponibles(QMenuBar *menu);
QString opcionesComoTexto(const QJsonObject &lista);

// {"opcion", "ventana", "titulo", "tipo", "parametros": [...], "botones": [...]}
// of an open window of kind.
QJsonObject describirVentana(QWidget *ventana, const WindowKind &kind);
QString descripcionComoTexto(const QJsonObject &descripcion);

// Gives every input of an open window that --describe describes a tooltip
// from that description: its kind and format, whether it is required, what
// refuses a value and, for a code, the column its search lists (a tooltip
// the window set itself comes first).
void ponerAyudas(QWidget *ventana);

// Whether the automation mode's --set can give this widget a value.
bool recibeValor(const QWidget *widget);

// What a window writes: for a report window the files its run may write
// into the documents folder; for a planning window the tables it saves.
QStringList escribeVentana(const QString &menuItem);

} // namespace rbi
