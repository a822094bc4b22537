#pragma once
// A small main menu shaped like the program's: two top menus with entries,
// a separator and a third-level menu, and two top entries without a menu.
// Every action carries the item's name; a top menu's action carries the top
// item's name.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace rbi::test {

inline QMenu *menuSuperior(QMenuBar *bar, QWidget *padre, const QString &titulo, const QString &nombre)
{
    auto *menu = new QMenu(titulo, padre);
    menu->setObjectName(nombre);
    menu->menuAction()->setObjectName(nombre);
    if (bar)
        bar->addMenu(menu);
    return menu;
}

inline QAction *entrada(QWidget *donde, const QString &titulo, const QString &nombre)
{
    auto *a = new QAction(titulo, donde);
    a->setObjectName(nombre);
    donde->addAction(a);
    return a;
}

inline QMenuBar *menuDePrueba()
{
    auto *bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *parametros = menuSuperior(bar, bar, QStringLiteral("Parametrización"), QStringLiteral("Definicin1"));
    entrada(parametros, QStringLiteral("Perfiles de Usuarios"), QStringLiteral("GruposdeUsuarios1"));
    entrada(parametros, QStringLiteral("Días Habiles"), QStringLiteral("mniDasHabiles1"));
    QMenu *presupuestos = menuSuperior(bar, bar, QStringLiteral("Presupuestos"), QStringLiteral("mniDefinicin2"));
    entrada(presupuestos, QStringLiteral("Presupuesto de Ventas"), QStringLiteral("mniPresupuestodeVentas1"));
    presupuestos->addSeparator()->setObjectName(QStringLiteral("mniN1"));
    entrada(presupuestos, QStringLiteral("Reporte de Presupuesto de Ventas"),
            QStringLiteral("mniReportedePresupuestodeVentas1"));
    QMenu *otros = menuSuperior(nullptr, presupuestos, QStringLiteral("Otros"), QStringLiteral("mniOtros1"));
    presupuestos->addMenu(otros);
    entrada(otros, QStringLiteral("Detalle"), QStringLiteral("mniDetalle1"));
    entrada(bar, QStringLiteral("TeleMercadeo"), QStringLiteral("mniMercadeo1"));
    entrada(bar, QStringLiteral("Sa&lir"), QStringLiteral("Salir1"));
    return bar;
}

// Every action of the menu by name, depth first.
inline QList<QAction *> accionesDe(const QList<QAction *> &acciones)
{
    QList<QAction *> out;
    for (QAction *a : acciones) {
        out << a;
        if (a->menu())
            out += accionesDe(a->menu()->actions());
    }
    return out;
}

} // namespace rbi::test
