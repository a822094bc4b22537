/*
 * Sets the first values of the sales budget rows at company, division and location level, and
 * keeps a location row's total. Each start function writes into the current row of ds, which the
 * caller has appended, so the row's keys and zero amounts are in place before the user edits it.
 */
#include "reports/budgets/salesbudgetrows.h"

#include "data/dataset.h"

namespace rbi::budget {

void startSalesCompanyRow(data::DataSet &ds, const BudgetMonth &m)
{
    ds.setValue(QStringLiteral("cia_codigo"), m.company);
    ds.setValue(QStringLiteral("ano"), m.year);
    ds.setValue(QStringLiteral("mes"), m.month);
    // Only the company row clears a comment; the division and location rows set no comment column.
    ds.setValue(QStringLiteral("comentario"), QString());
    ds.setValue(QStringLiteral("monto_credito"), 0.0);
    ds.setValue(QStringLiteral("monto_contado"), 0.0);
    ds.setValue(QStringLiteral("total_presupuesto"), 0.0);
    ds.setValue(QStringLiteral("estado"), QStringLiteral("A"));
}

void startSalesDivisionRow(data::DataSet &ds, const data::DataSet &division, const BudgetMonth &m)
{
    // The division row takes its company and division from the current row of `division`; only
    // year and month come from m.
    ds.setValue(QStringLiteral("cia_codigo"), division.value(QStringLiteral("cia_codigo")));
    ds.setValue(QStringLiteral("div_codigo"), division.value(QStringLiteral("div_codigo")));
    ds.setValue(QStringLiteral("ano"), m.year);
    ds.setValue(QStringLiteral("mes"), m.month);
    ds.setValue(QStringLiteral("monto_credito_division"), 0.0);
    ds.setValue(QStringLiteral("monto_contado_division"), 0.0);
    ds.setValue(QStringLiteral("total_presupuesto_division"), 0.0);
    ds.setValue(QStringLiteral("estado_division"), QStringLiteral("A"));
}

void startSalesLocationRow(data::DataSet &ds, const data::DataSet &location, const BudgetMonth &m)
{
    // The location row takes the company from m, and the division and location from the current
    // row of `location`.
    ds.setValue(QStringLiteral("cia_codigo"), m.company);
    ds.setValue(QStringLiteral("div_codigo"), location.value(QStringLiteral("div_codigo")));
    ds.setValue(QStringLiteral("loc_codigo"), location.value(QStringLiteral("loc_codigo")));
    ds.setValue(QStringLiteral("ano"), m.year);
    ds.setValue(QStringLiteral("mes"), m.month);
    ds.setValue(QStringLiteral("monto_credito_localidad"), 0.0);
    ds.setValue(QStringLiteral("monto_contado_localidad"), 0.0);
    ds.setValue(QStringLiteral("total_presupuesto_localidad"), 0.0);
    ds.setValue(QStringLiteral("estado_localidad"), QStringLiteral("A"));
}

void setSalesLocationTotal(data::DataSet &ds)
{
    // Credit 1500 and cash 500 give a total of 2000. Both amounts are read back from the row as
    // floats.
    ds.setValue(QStringLiteral("total_presupuesto_localidad"),
                ds.fieldByName(QStringLiteral("monto_credito_localidad")).asFloat()
                    + ds.fieldByName(QStringLiteral("monto_contado_localidad")).asFloat());
}

} // namespace rbi::budget
