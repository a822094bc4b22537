#pragma once
// BudgetEntryWindow: the base of the monthly budget entry windows (sales and
// income budget). A coloured panel on top holds the month (`cbbMes`), the
// year (`editano`) and the company (`dblcompania`, every company); below it
// the grid `dbg1` shows one row per location of the prepared month.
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
//    enters editing and ends itself (ScopedTransaction): saving the row (and
//    whatever the window writes after it, e.g. totals) commits; abandoning
//    the edit rolls back. A save that fails, in the row or after it, rolls
//    the transaction back and says so; so does closing the window with an
//    edit pending. A transaction that another window began is never ended
//    here.

#include "common/ui/childwindow.h"
#include "reports/budgets/scopedtransaction.h"

#include <QList>
#include <QString>
#include <exception>

class QComboBox;
class QFrame;
class QLineEdit;

namespace rbi::data { class DataSet; class Connection; }
namespace rbi::ui { class DataGrid; class LookupComboBox; }

namespace rbi::budget {

// The company, year and month of a prepared month. The year is kept as it is
// spliced (four checked digits) and as a number.
struct BudgetMonth {
    QString company;
    QString yearText;
    int year = 0;
    int month = 0;
    bool isValid() const { return month > 0 && !company.isEmpty(); }
};

// One column of the grid.
struct BudgetColumn {
    QString field;
    QString header;
    bool readOnly = false;
    bool amount = false;   // shown "#,0.00", right-aligned
    int width = 135;
};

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
    virtual void editanoExit() {}
    virtual void cbbMesExit() {}

    // The month the grid shows (invalid before the first preparation).
    const BudgetMonth &loaded() const { return m_loaded; }

    // The message shown when a grid insertion is refused.
    static QString insertRefusedMessage();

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
    virtual void rowSaved(data::DataSet &) {}
    // Before / after a grid row is deleted, inside its transaction.
    virtual void rowDeleting(data::DataSet &) {}
    virtual void rowDeleted(data::DataSet &) {}

    // While true the grid's data set takes new rows (the preparation's own).
    bool m_preparing = false;
    void setLoaded(const BudgetMonth &month) { m_loaded = month; }

    // Saves a pending edit of the grid (raises when it fails).
    void postPending();
    // Abandons a pending edit and rolls back its transaction; true when there
    // was one.
    bool discardPending();

    static QString errorText(const std::exception &e);

    void onActivate() override;
    void onClose() override;

    QFrame *m_panel = nullptr;

private:
    void reloadGrid();

    QComboBox *m_cbbMes = nullptr;
    QLineEdit *m_editano = nullptr;
    ui::LookupComboBox *m_dblcompania = nullptr;
    ui::DataGrid *m_dbg1 = nullptr;
    bool m_closing = false;   // set when the window closes: its exits prepare nothing
    data::DataSet *m_qrycompanias = nullptr;
    data::DataSet *m_grid = nullptr;
    BudgetMonth m_loaded;
    ScopedTransaction m_edit;
};

} // namespace rbi::budget
