/*
 * Builds the main menu as two levels by merging a fixed table of top menus, separators and
 * commands with the menu places the registered window kinds declare. placedItems flattens both
 * into records of parent menu, order and item. itemsUnder picks one parent's records and sorts
 * them by order. menuTree and menuRows shape the result, and menuFaults checks the same records
 * for bad places. Nothing is cached: each call rebuilds from the table and the registry.
 */
#include "app/menuarbol.h"

#include "app/windowregistry.h"

#include <QSet>
#include <algorithm>

namespace rbi {

namespace {

// The menu's own items: top menus, separators and commands. The windows'
// entries are placed among them by their declarations (menu and order).
struct StructureItem {
    // Otherwise the name of the top menu that holds it.
    const char *menu; // "": a top item
    int order;
    const char *name;
    const char *caption;
    MenuItem::Role role;
};

constexpr StructureItem kStructure[] = {
    {"", 10, "Definicin1", "Parametrización", MenuItem::Role::Menu},
    {"", 20, "mniDefinicin2", "Presupuestos", MenuItem::Role::Menu},
    {"mniDefinicin2", 30, "mniN1", "-", MenuItem::Role::Separator},
    {"", 30, "mniInventario1", "Inventario", MenuItem::Role::Menu},
    {"", 40, "mniFacturacin1", "Facturación", MenuItem::Role::Menu},
    {"", 50, "mniIngresos1", "Ingresos", MenuItem::Role::Menu},
    {"", 60, "mniCuentasporCobrar1", "Cuentas por Cobrar", MenuItem::Role::Menu},
    // 70: TeleMercadeo, a window of its own at the top.
    {"", 80, "mniCuentasporPagar1", "Cuentas por Pagar", MenuItem::Role::Menu},
    {"", 90, "mniNmina1", "Nómina", MenuItem::Role::Menu},
    {"", 100, "mniMayorGeneral1", "Mayor General", MenuItem::Role::Menu},
    {"", 110, "Salir1", "Sa&lir", MenuItem::Role::Command},
};

struct Placed {
    QString menu;
    int order = 0;
    MenuItem item;
};

QList<Placed> placedItems()
{
    QList<Placed> all;
    // Table items go in before windows, so on an equal order the stable sort puts them first.
    for (const StructureItem &s : kStructure)
        all.append({QString::fromLatin1(s.menu), s.order,
                    MenuItem{s.role, QString::fromLatin1(s.name), QString::fromUtf8(s.caption), QString(), {}}});
    // A window whose caption is empty gets no menu entry.
    for (const WindowKind &kind : WindowRegistry::all())
        if (!kind.menu.caption.isEmpty())
            all.append({kind.menu.menu, kind.menu.order,
                        MenuItem{MenuItem::Role::Window, kind.menuItem, kind.menu.caption, kind.menu.shortcut, {}}});
    return all;
}

QList<MenuItem> itemsUnder(const QList<Placed> &all, const QString &menu)
{
    QList<Placed> under;
    for (const Placed &p : all)
        if (p.menu == menu)
            under.append(p);
    // stable_sort keeps insertion order among equal orders, so a clash still gives a fixed layout
    // while menuFaults reports it.
    std::stable_sort(under.begin(), under.end(), [](const Placed &a, const Placed &b) { return a.order < b.order; });
    QList<MenuItem> items;
    for (const Placed &p : under)
        items.append(p.item);
    return items;
}

} // namespace

QList<MenuItem> menuTree()
{
    const QList<Placed> all = placedItems();
    QList<MenuItem> tops = itemsUnder(all, QString());
    // Only top Menu items gather entries, so an item placed under an entry or a command appears
    // nowhere in the tree.
    for (MenuItem &top : tops)
        if (top.role == MenuItem::Role::Menu)
            top.entries = itemsUnder(all, top.name);
    return tops;
}

QList<MenuRow> menuRows()
{
    QList<MenuRow> rows;
    for (const MenuItem &top : menuTree()) {
        rows.append({top.name, top.caption, 0});
        for (const MenuItem &entry : top.entries)
            rows.append({entry.name, entry.caption, 1});
    }
    return rows;
}

QStringList menuFaults()
{
    QStringList faults;
    const QList<Placed> all = placedItems();
    QSet<QString> menus;
    for (const Placed &p : all)
        if (p.menu.isEmpty() && p.item.role == MenuItem::Role::Menu)
            menus.insert(p.item.name);
    QSet<QString> names;
    QSet<QString> places;
    for (const Placed &p : all) {
        if (!p.menu.isEmpty() && !menus.contains(p.menu))
            faults << QStringLiteral("%1: el menú %2 no existe").arg(p.item.name, p.menu);
        // Reported at each later occurrence, never at the first.
        if (names.contains(p.item.name))
            faults << QStringLiteral("%1: dos elementos del menú con ese nombre").arg(p.item.name);
        // Example: order 30 under "mniDefinicin2" gives "mniDefinicin2/30"; a top item at 10 gives
        // "/10".
        const QString place = p.menu + QLatin1Char('/') + QString::number(p.order);
        if (places.contains(place))
            faults << QStringLiteral("%1: otro elemento ocupa el lugar %2 de %3")
                          .arg(p.item.name)
                          .arg(p.order)
                          .arg(p.menu.isEmpty() ? QStringLiteral("la barra de menú") : p.menu);
        // Inserted after the checks so an item never clashes with itself.
        names.insert(p.item.name);
        places.insert(place);
    }
    return faults;
}

} // namespace rbi
