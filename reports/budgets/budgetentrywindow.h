#pragma once
// BudgetEntryWindow: the base of the monthly budget entry windows (sales and
// income budget). A coloured panel on top (BudgetMonthPanel) holds the month
// (`cbbMes`), the year (`editano`) and the company (`dblcompania`, every
// company); below it the grid `dbg1` shows one row per location of the
// prepared month. Its statements are budgetentrysql.h's.
//
// What the base keeps the same in every budget window:
//  - leaving the company field prepares the month and loads the grid, but
//    only with a company and a month chosen and a year of four digits
//    ("Debe seleccionar una compañía.", "Debe seleccionar un mes.", the
//    year's own message); nothing is read or written otherwise;
//  - rows are created by the preparation only: inserting a row in the grid
//    is refused with a message;
//  - the record navigator of the main window follows the grid while the
//    window is active;
//  - amounts are shown "#,0.00", the read-only columns in the button face;
//  - a row's edit runs in a transaction the window begins when the row
//    enters editing and ends itself (TransactionGuard): saving the row (and
//    whatever the window writes after it: the row's total from its stored
//    amounts, the division and company totals) commits; abandoning the edit
//    rolls back. A save that fails, in the row or after it, rolls the
//    transaction back and says so. A transaction that another window began
//    is never ended here;
//  - a row is saved only as it was read: when another user changed it since,
//    nothing is written, the user is told and the grid shows the stored
//    values again;
//  - every amount typed, pasted or set by the automation mode goes through
//    one rule (BudgetAmountRule): finite, not negative, at most two
//    decimals; an empty cell is 0. Only what the user changed is checked: an
//    amount another program stored is kept as it is;
//  - a typed value is never dropped: closing the window (or the program)
//    and changing the company, month or year with an edit pending ask
//    "¿Desea guardar los cambios?" (Sí saves, No abandons, Cancelar keeps
//    the window and the edit as they are), the month or year at the moment
//    they are left for another month.

#include "common/ui/childwindow.h"
#include "data/transactionguard.h"
#include "reports/budgets/budgetamountrule.h"
#include "reports/budgets/budgetmonthpanel.h"

#include <QList>
#include <QString>
#include <exception>
#include <memory>

class QComboBox;
class QLineEdit;

namespace rbi::data {
class DataSet;
class Connection;
} // namespace rbi::data
namespace rbi::ui {
class DataGrid;
class LookupComboBox;
} // namespace rbi::ui

namespace rbi::budget {

class BudgetEntryWindow : public ui::ChildWindow {
    Q_OBJECT
public:
    ~BudgetEntryWindow() override;

    QComboBox *cbbMes() const { return m_cbbMes; }
    QLineEdit *editano() const { return m_editano; }
    ui::LookupComboBox *dblcompania() const { return m_dblcompania; }
    ui::DataGrid *dbg1() const { return m_dbg1; }
    data::DataSet *qrycompanias() const { return m_qrycompanias; }

    // Leaving the company field: settles a pending edit, checks the keys,
    // then prepares the month and loads the grid.
    void dblcompaniaExit();
    virtual void editanoExit() { }
    virtual void cbbMesExit() { }

    // The month the grid shows (invalid before the first preparation).
    const BudgetMonth &loaded() const { return m_loaded; }

    // The message shown when a grid insertion is refused.
    static QString insertRefusedMessage();

    // Wide enough for every column of the grid.
    QSize sizeHint() const override;

protected:
    BudgetEntryWindow(const QString &objectName, const QString &caption, QWidget *parent);

    data::Connection &connection() const;
    // A data set of this window on the OLE DB connection.
    data::DataSet *query(const QString &name, const QStringList &sql);

    // Binds the grid to its data set with these columns and installs the
    // editing rules above on the data set.
    void setGrid(data::DataSet *dataSet, const QList<BudgetColumn> &columns);
    data::DataSet *gridDataSet() const { return m_grid; }

    // The preparation of a month (keys already checked). Returns when the
    // grid shows the month; raises on failure (the window shows the error).
    virtual void prepare(const BudgetMonth &month) = 0;
    // After a grid row is saved, inside its transaction (e.g. the totals).
    virtual void rowSaved(data::DataSet &) { }
    // Sets the saved grid row's total column (total_presupuesto_localidad)
    // to `sum` of its stored columns, by the database, keyed by the row's
    // company, division, location, year and month. For rowSaved().
    void rewriteRowTotal(data::DataSet &row, const QString &table, const QString &sum);
    // Before / after a grid row is deleted, inside its transaction.
    virtual void rowDeleting(data::DataSet &) { }
    virtual void rowDeleted(data::DataSet &) { }

    // While true the grid's data set takes new rows (the preparation's own).
    bool m_preparing = false;
    void setLoaded(const BudgetMonth &month) { m_loaded = month; }

    // Saves a pending edit of the grid (raises when it fails).
    void postPending();
    // Settles a pending edit before the window loads another month or
    // closes: a value still in a cell editor is stored first; a changed row
    // is saved, abandoned or kept as the user answers. True when the window
    // may go on (nothing pending any more), false when the user cancelled,
    // the cell refused its text or the save failed (already told).
    bool settlePending();
    // Puts the company, month and year fields back to the month the grid
    // shows (after a cancelled change).
    void restoreLoadedFields();
    // Leaving the month or year field. None: they still name the month the
    // grid shows. Otherwise a pending edit of the grid (which belongs to the
    // month shown) is settled now, while the user can tell which month it
    // is: Settled when nothing is pending any more, Kept when the user
    // cancelled (the fields are back to the month shown, the edit kept).
    enum class MonthChange { None, Settled, Kept };
    MonthChange settleMonthChange();
    // Abandons a pending edit and rolls back its transaction; true when there
    // was one.
    bool discardPending();

    static QString errorText(const std::exception &e);

    void onActivate() override;
    bool queryClose() override;
    void onClose() override;

    BudgetMonthPanel *m_panel = nullptr;

private:
    void reloadGrid();
    int m_gridWidth = 0; // the columns' widths, for the size hint

    QComboBox *m_cbbMes = nullptr;
    QLineEdit *m_editano = nullptr;
    ui::LookupComboBox *m_dblcompania = nullptr;
    ui::DataGrid *m_dbg1 = nullptr;
    bool m_closing = false; // set when the window closes: its exits prepare nothing
    data::DataSet *m_qrycompanias = nullptr;
    data::DataSet *m_grid = nullptr;
    BudgetMonth m_loaded;
    data::TransactionGuard m_edit;
    std::unique_ptr<BudgetAmountRule> m_amounts;
};

} // namespace rbi::budget
