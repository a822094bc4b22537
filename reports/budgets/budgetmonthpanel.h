#pragma once
// The coloured panel on top of a budget entry window (`pnl1`): the month
// (`cbbMes`, none chosen at first), the year (`editano`, four characters,
// the current year at first) and the company (`dblcompania`), in that
// keyboard order, and the month they name.

#include "reports/budgets/budgetmonth.h"

#include <QFrame>

class QComboBox;
class QLineEdit;

namespace rbi::ui {
class LookupComboBox;
}

namespace rbi::budget {

class BudgetMonthPanel : public QFrame {
    Q_OBJECT
public:
    explicit BudgetMonthPanel(QWidget *parent);

    QComboBox *cbbMes() const { return m_cbbMes; }
    QLineEdit *editano() const { return m_editano; }
    ui::LookupComboBox *dblcompania() const { return m_dblcompania; }

    // The month the fields name. rbi::Refusal without a company ("Debe
    // seleccionar una compañía."), without a month ("Debe seleccionar un
    // mes."), with a year that is not four digits (its own message) or out
    // of 1900..2999.
    BudgetMonth chosen() const;
    // Whether the month and year fields still name m's month and year.
    bool names(const BudgetMonth &m) const;
    // Puts the three fields back to m (a valid month).
    void showMonth(const BudgetMonth &m);
    // The company list's drop-down is open: the user is choosing a company.
    bool choosingCompany() const;

private:
    QComboBox *m_cbbMes;
    QLineEdit *m_editano;
    ui::LookupComboBox *m_dblcompania;
};

} // namespace rbi::budget
