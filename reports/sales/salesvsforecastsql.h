#pragma once
// The statements of "Reporte de Ventas vs Forcast", as pure functions of what
// the user chose: the level's monthly returns, and the level's monthly sales
// with the budget of the same key and year beside each month (twelve
// sub-selects per budget column).
//
// The level's sources (ReportLevel::sources) hold, by position
// (SalesVsForecastLine): the returns view line, the returns order line, the
// budget view line, the sales view line, the prefixes of the total, credit
// and cash budget columns, then the lines joining a budget row to a sales row.
//
//   salesVsForecastSalesLines({level, "2025", filter})
//   -> "select f.*,", "(select p.total_presupuesto_division_Enero",
//      "from viewpresupuesto_venta_division p", "where p.ano = 2025",
//      "and p.cia_codigo = f.cia_codigo", "and p.div_codigo = f.div_codigo",
//      ") total_presupuesto_division_Enero", ",", ...,
//      " from viewfactura_resumen_mes_division f", "where f.ano = 2025", ...

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"

#include <QString>
#include <QStringList>

namespace rbi::report {

// Positions of the level's lines in ReportLevel::sources.
enum SalesVsForecastLine {
    ReturnsLine,
    ReturnsOrder,
    BudgetSource,
    SalesSource,
    BudgetTotal,
    BudgetCredit,
    BudgetCash,
    FirstJoin // the join lines follow
};

struct SalesVsForecastParameters {
    ReportLevel level; // of "Agrupado Por"
    QString year; // four digits, checked
    LookupFilter filter; // the choices the level applies
};

QStringList salesVsForecastReturnsLines(const SalesVsForecastParameters &p);
// A location may have been budgeted under more than one division in a year:
// at the levels that filter by location group its budget figures are added
// up instead of failing on a sub-select of two rows.
QStringList salesVsForecastSalesLines(const SalesVsForecastParameters &p);

// The twelve monthly budget sub-selects of each prefix, in the order the
// prefixes are given: "(select p.<prefix><Mes>" (or "(select
// sum(p.<prefix><Mes>)" when summed), the source line, "where p.ano = "
// year, the join lines, ") <prefix><Mes>", and "," between columns.
QStringList budgetColumnLines(const QStringList &prefixes, const QString &source, const QString &year,
                              const QStringList &joins, bool summed);

} // namespace rbi::report
