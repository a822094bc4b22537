#pragma once
// Menu permissions. Each entry of the main menu is shown or hidden from the
// option groups (profiles) of the session's company and module that the
// session's user belongs to; a cancelled login or company choice hides the
// whole menu.
//
// The menu is addressed by objectName: every QAction of the main menu
// carries the item's name ("mniVentasporMes1", separators included), and a
// top menu's menuAction() carries the top item's name ("Definicin1"). An
// action whose int property "tag" is 99 is never hidden by DeshabilitarMenu.
// A top item whose bool property kFueraDePermisos is true (the program's own
// commands) is not an option: the permissions neither list nor hide it.

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenuBar;

namespace rbi {

inline constexpr char kFueraDePermisos[] = "fueraDePermisos";

// Shows or hides every entry of the menu for UsuarioActual in CompaniaActual
// and ModuloActual:
//  - a company without option groups for the module: every entry visible;
//  - otherwise an entry is visible when the first detail row of one of the
//    user's groups with its name says "S", hidden when it says "N" or when no
//    row names it (a user outside the company, or inactive, has no groups
//    and gets an empty menu bar);
//  - a hidden entry hides the entries below it.
// Database errors propagate (rbi::DatabaseError); a company code that is not
// a whole number raises rbi::Error before it reaches the SQL. Either way the
// whole menu is hidden first: permissions that cannot be read grant nothing.
void CargarPermisosMenu(QMenuBar *menu);

// Hides every entry of the menu except those tagged 99. Refills
// ListaRutasMenu() first. Calling it twice gives the same result.
void DeshabilitarMenu(QMenuBar *menu);

// One text per menu entry, depth first in menu order: the entry's path (its
// index among its siblings at each level from the top, joined by "."), "[",
// the caption with its first "&" removed, "]" and "S". E.g. "3.3[Histórico de
// Ventas]S".
QStringList &ListaRutasMenu();

// The path of an entry of the menu ("3.3"); suffix is appended after a "."
// when not empty.
QString RutaMenu(QMenuBar *menu, QAction *item, const QString &suffix = {});
// Appends to ListaRutasMenu() the texts of the entries below parent (the
// whole menu when parent is null), depth first.
void RecorrerMenu(QMenuBar *menu, QAction *parent = nullptr);

// The entries as the profile window lists them: depth first in menu order,
// down to five levels, separators and "Sa&lir" included.
struct OpcionMenu {
    QString descripcion; // caption, preceded by 8 blanks per level below the top
    QString nombre; // objectName of the entry
};
QList<OpcionMenu> ListaOpcionesMenu(QMenuBar *menu);

// Whether the user can see the entry: it and every menu above it visible.
bool OpcionVisible(QAction *item);

} // namespace rbi
