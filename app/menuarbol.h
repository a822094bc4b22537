#pragma once
// The main menu's tree: the top menus, separators and commands of one
// structure table (app/menuarbol.cpp), and each registered window at the
// place its declaration names (ui::MenuPlace). The main window builds its
// menu from it, the demo writes its permission rows from menuRows(), and the
// catalogue test checks that every registered window is in it.

#include <QList>
#include <QString>
#include <QStringList>

namespace rbi {

struct MenuItem {
    enum class Role { Menu, Window, Separator, Command };
    Role role = Role::Window;
    QString name; // the item name: the key of the permissions
    QString caption; // as the permissions list it (a "&" kept)
    QString shortcut; // e.g. "Ctrl+Alt+P"; empty: none
    QList<MenuItem> entries; // a top menu's entries, in menu order
};

// The top items, in menu order.
QList<MenuItem> menuTree();

// Every item in menu order, each top item at level 0 followed by its entries
// at level 1: the rows of the menu permissions.
struct MenuRow {
    QString name;
    QString caption;
    int level = 0;
};
QList<MenuRow> menuRows();

// What is wrong with the registered windows' places: a window under a menu
// the structure does not have, two items at one place, a name given twice.
// Empty when the menu is sound.
QStringList menuFaults();

} // namespace rbi
