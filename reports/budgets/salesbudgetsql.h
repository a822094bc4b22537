#pragma once
// The statements of the sales budget entry ("Presupuesto de Ventas"): the
// company's divisions and locations, the budget rows of the company
// (presupuesto_venta), of each division (presupuesto_venta_division) and of
// each location (presupuesto_venta_division_localidad), all taking
// :cia_codigo, :div_codigo, :ano and :mes as they name them; and the
// statements that rewrite the company's and a division's totals from the
// stored location rows of a month.

#include "reports/budgets/budgetmonth.h"

#include <QString>
#include <QStringList>

namespace rbi::budget {

// The table of the location rows and its key.
QString salesBudgetLocationTable();
QStringList salesBudgetLocationKey();

QStringList salesBudgetDivisionsLines(); // divisions of :cia_codigo
QStringList salesBudgetDivisionLocationsLines(); // locations of :cia_codigo, :div_codigo
QStringList salesBudgetCompanyLocationsLines(); // locations of :cia_codigo
QStringList salesBudgetCompanyRowLines();
QStringList salesBudgetDivisionRowLines();
QStringList salesBudgetLocationRowsLines(); // of one division
QStringList salesBudgetCompanyLocationRowsLines(); // of the whole company (the grid)

// The company's credit, cash and total of month m set to the sums of its
// stored location rows (0 without rows); cia and the month's keys spliced
// quoted, the year as its checked digits.
QStringList salesBudgetCompanyTotalsLines(const BudgetMonth &m, const QString &cia);
// The same for division div of company cia.
QStringList salesBudgetDivisionTotalsLines(const BudgetMonth &m, const QString &cia, const QString &div);

} // namespace rbi::budget
