#pragma once
// The kinds of child window the main menu opens: menu item name (the key of
// the permissions) -> window class, component name, caption and factory.
// Each window registers itself with one line in registerAllWindows()
// (app/ventanas.cpp). A menu entry whose kind is not registered stays in the
// menu, disabled.

#include "common/report/reportwindow.h"
#include "common/ui/windowidentity.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace rbi {

struct WindowKind {
    QString menuItem; // e.g. "mniAntiguedaddeSaldos1"
    QString className; // e.g. "TFRepAntiguedadSaldosMultiCompanias"
    QString objectName; // e.g. "FRepAntiguedadSaldosMultiCompanias"
    QString caption; // e.g. "Antiguedad de Saldo Cuentas por Cobrar"
    std::function<QWidget *(QWidget *parent)> create;
    bool report = false; // a report window (otherwise a planning window)
};

class WindowRegistry {
public:
    static void add(const WindowKind &kind);
    static const WindowKind *find(const QString &menuItem);
    static QList<WindowKind> all();
};

// Registers a window class that declares its identity as
// `static ui::WindowIdentity windowIdentity();`.
template<typename Window> void registerWindow()
{
    const ui::WindowIdentity id = Window::windowIdentity();
    WindowRegistry::add({id.menuItem, id.className, id.objectName, id.caption,
                         [](QWidget *parent) -> QWidget * { return new Window(parent); },
                         std::is_base_of_v<report::ReportWindow, Window>});
}

// Registers every window kind the program has (called once at start-up).
void registerAllWindows();

// The windows of each folder of reports/, one file each
// (app/ventanas_<folder>.cpp).
void registerSalesWindows();
void registerBudgetWindows();
void registerReceivablesWindows();
void registerLedgerWindows();

} // namespace rbi
