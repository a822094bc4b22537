#pragma once
// The declaration of a kind of child window, written once by the window in
// its `static ui::WindowIdentity windowIdentity();` and read by everything
// that lists windows: the registry, the main menu and the permission rows
// of the demo, --list and --describe, the README catalogue and the
// benchmark of every window. A window's run() takes the names of the files
// it writes from here, so what it writes and what is announced agree.
//
//   return ui::WindowIdentity(menu item, class name, object name, caption)
//       .inMenu(QStringLiteral("mniInventario1"), 10, QStringLiteral("Inventario Actual"))
//       .writes({ui::workbook(QStringLiteral("t_stock.xls"), QStringLiteral("Reporte de stock.xls"))});

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace rbi::ui {

// What a window is for: a report writes files, a planning window saves rows.
enum class WindowPurpose { Report, Planning };

// Where a window's entry sits in the main menu.
struct MenuPlace {
    QString menu; // the item name of its top menu ("mniInventario1"); empty: a top item of its own
    int order = 0; // its place among that menu's items, ascending (the menu structure's too)
    QString caption; // the entry's text, as the permissions list it
    QString shortcut; // e.g. "Ctrl+Alt+P"; empty: none
};

// One file a report window may write, and the --set steps that choose it
// (beside the window's defaults).
struct WindowOutput {
    QString fileName; // in the documents folder as run() names it (".xls" is written as ".xlsx"); empty: a band report
    QString templateName; // "/template/t_stock.xls"; empty: none (a grid export or a band report)
    QStringList settings; // e.g. {"rgTipo=Detallado", "cbExcel=S"}

    bool band() const { return fileName.isEmpty(); }
};

// A workbook filled from a template of the templates folder.
inline WindowOutput workbook(const QString &templateFile, const QString &fileName, const QStringList &settings = {})
{
    return {fileName, QStringLiteral("/template/") + templateFile, settings};
}
// A grid written without a template.
inline WindowOutput gridExport(const QString &fileName, const QStringList &settings = {})
{
    return {fileName, QString(), settings};
}
// A band report (shown in the preview; the automation mode writes it as a
// PDF named after the window).
inline WindowOutput bandReport(const QStringList &settings = {})
{
    return {QString(), QString(), settings};
}

struct WindowIdentity {
    WindowIdentity() = default;
    WindowIdentity(QString menuItem, QString className, QString objectName, QString caption)
        : menuItem(std::move(menuItem))
        , className(std::move(className))
        , objectName(std::move(objectName))
        , caption(std::move(caption))
    { }

    // Its entry in the main menu: under the top menu `menu` (empty: a top
    // item itself) at `order`, with its caption and key.
    WindowIdentity &&inMenu(const QString &menu, int order, const QString &entryCaption,
                            const QString &key = QString()) &&
    {
        this->menu = {menu, order, entryCaption, key};
        return std::move(*this);
    }
    // A report and the files it may write.
    WindowIdentity &&writes(const QList<WindowOutput> &files) &&
    {
        purpose = WindowPurpose::Report;
        outputs = files;
        return std::move(*this);
    }
    // A planning window and the tables it saves.
    WindowIdentity &&saves(const QStringList &savedTables) &&
    {
        purpose = WindowPurpose::Planning;
        tables = savedTables;
        return std::move(*this);
    }

    QString menuItem; // e.g. "mniVentasporMes1": the key of the permissions
    QString className; // e.g. "TFReporteVentasporMes"
    QString objectName; // e.g. "FReporteVentasporMes"
    QString caption; // e.g. "Histórico de Ventas"
    WindowPurpose purpose = WindowPurpose::Report;
    MenuPlace menu;
    QList<WindowOutput> outputs; // a report's files, in the order its run() picks them
    QStringList tables; // a planning window's tables it saves
};

} // namespace rbi::ui
