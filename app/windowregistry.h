#pragma once
// The kinds of child window the main menu opens: menu item name (the key of
// the permissions) -> the window's declaration (ui::WindowIdentity: class,
// component name, caption, place in the menu, what it writes) and factory.
// Each window registers itself with one line in app/ventanas_<folder>.cpp;
// the main menu (app/menuarbol.h), the demo's permission rows, --list and
// --describe, the README catalogue and the benchmark of every window are
// all read from here.

#include "common/report/reportwindow.h"
#include "common/ui/windowidentity.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace rbi {

struct WindowKind {
    QString menuItem; // e.g. "mniAntiguedaddeSaldos1"
    QString className; // e.g. "TFRepAntiguedadSaldosMultiCompanias"
    QString objectName; // e.g. "FRepAntiguedadSaldosMultiCompanias"
    QString caption; // e.g. "Antiguedad de Saldo Cuentas por Cobrar"
    std::function<QWidget *(QWidget *parent)> create;
    bool report = false; // a report window (otherwise a planning window)
    ui::MenuPlace menu = {}; // empty caption: not in the main menu
    QList<ui::WindowOutput> outputs = {}; // a report's files
    QStringList tables = {}; // a planning window's tables
};

class WindowRegistry {
public:
    static void add(const WindowKind &kind);
    static const WindowKind *find(const QString &menuItem);
    static QList<WindowKind> all();
};

// Registers a window class that declares itself as
// `static ui::WindowIdentity windowIdentity();`. A report window must be a
// report::ReportWindow, whose output button the automation mode presses.
template<typename Window> void registerWindow()
{
    const ui::WindowIdentity id = Window::windowIdentity();
    WindowRegistry::add({id.menuItem, id.className, id.objectName, id.caption,
                         [](QWidget *parent) -> QWidget * { return new Window(parent); },
                         id.purpose == ui::WindowPurpose::Report, id.menu, id.outputs, id.tables});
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
