#pragma once
// The one rule every amount of a budget grid follows, however it reaches the
// row (typed, pasted, set by the automation mode): finite, not negative, at
// most two decimals (ui::montoTecleado / ui::montoValido); an empty cell is
// 0. Only what the user changed is checked: an amount another program stored
// (three decimals, say) is kept as it is when another column of its row is
// saved.
//
//   BudgetAmountRule rule(columns);
//   rule.install(*dataSet, [this] { return m_preparing; });   // the checks before saving
//   rule.setColumns(*grid, dataSet);                           // the columns and their delegates

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

namespace rbi::data {
class DataSet;
}
namespace rbi::ui {
class DataGrid;
}

namespace rbi::budget {

// One column of the grid.
struct BudgetColumn {
    QString field;
    QString header;
    bool readOnly = false;
    bool amount = false; // shown "#,0.00", right-aligned
    int width = 135;
};

class BudgetAmountRule {
public:
    explicit BudgetAmountRule(const QList<BudgetColumn> &columns);

    // Keeps the amounts as read when a row enters editing, and checks the
    // changed ones before the row is saved (not while `preparing` says the
    // rows are the preparation's own: zeros and amounts read from the
    // database). A refused amount raises rbi::Error "<header>: ..." .
    void install(data::DataSet &dataSet, std::function<bool()> preparing);

    // Binds the grid to the data set with the columns: amounts typed as
    // numbers (a text that is no amount is refused in the cell), shown
    // "#,0.00"; read-only columns in the button face. Returns the columns'
    // total width.
    int setColumns(ui::DataGrid &grid, data::DataSet *dataSet) const;

private:
    QList<BudgetColumn> m_columns;
    QList<QPair<QString, QString>> m_amounts; // editable amounts: field, header
    QHash<QString, QVariant> m_read; // the edited row's amounts as read
};

} // namespace rbi::budget
