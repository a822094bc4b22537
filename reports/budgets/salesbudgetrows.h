#pragma once
// The rows the sales budget's preparation adds, with their first values
// (the month's keys, zero amounts, state "A"), and the rule every saved
// location row follows: its total is credit + cash.

#include "reports/budgets/budgetmonth.h"

namespace rbi::data {
class DataSet;
}

namespace rbi::budget {

// The company row of month m (an appended row of presupuesto_venta).
void startSalesCompanyRow(data::DataSet &row, const BudgetMonth &m);
// The row of the division current in `division` (presupuesto_venta_division).
void startSalesDivisionRow(data::DataSet &row, const data::DataSet &division, const BudgetMonth &m);
// The row of the location current in `location`, in company m.company.
void startSalesLocationRow(data::DataSet &row, const data::DataSet &location, const BudgetMonth &m);
// total_presupuesto_localidad = monto_credito_localidad + monto_contado_localidad.
void setSalesLocationTotal(data::DataSet &row);

} // namespace rbi::budget
