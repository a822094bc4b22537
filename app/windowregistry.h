#pragma once
// The kinds of child window the main menu opens: menu item name (the key of
// the permissions) -> window class, component name, caption and factory.
// Each window registers itself with one line in registerAllWindows()
// (app/ventanas.cpp). A menu entry whose kind is not registered stays in the
// menu, disabled.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace rbi {

struct WindowKind {
    QString menuItem;     // e.g. "mniAntiguedaddeSaldos1"
    QString className;    // e.g. "TFRepAntiguedadSaldosMultiCompanias"
    QString objectName;   // e.g. "FRepAntiguedadSaldosMultiCompanias"
    QString caption;      // e.g. "Antiguedad de Saldo Cuentas por Cobrar"
    std::function<QWidget *(QWidget *parent)> create;
};

class WindowRegistry {
public:
    static void add(const WindowKind &kind);
    static const WindowKind *find(const QString &menuItem);
    static QList<WindowKind> all();
};

// Registers every window kind the program has (called once at start-up).
void registerAllWindows();

} // namespace rbi
