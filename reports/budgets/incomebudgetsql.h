#pragma once
// The statements of the income budget entry ("Presupuesto de Ingresos"):
// the company's locations, the month's location rows of the income budget
// (the grid; its table and key), and the sales budget row of one location
// whose cash sales a new row proposes; all taking their keys as named
// parameters (:cia_codigo, :div_codigo, :loc_codigo, :ano, :mes).

#include <QString>
#include <QStringList>

namespace rbi::budget {

QString incomeBudgetTable();
QStringList incomeBudgetKey();
// The sum of the four amounts a location row's total is.
QString incomeBudgetRowTotal();

QStringList incomeBudgetLocationsLines(); // of :cia_codigo, by division and code
QStringList incomeBudgetRowsLines(); // of :cia_codigo in :ano, :mes
QStringList incomeBudgetSalesRowLines(); // the sales budget of one location and month

} // namespace rbi::budget
