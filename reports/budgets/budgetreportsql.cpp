/*
 * Builds the select of a budget report view for one year. It always filters by company, adds
 * division and location group filters depending on the level, and orders the rows to match that
 * level.
 */
#include "reports/budgets/budgetreportsql.h"

#include "common/report/where.h"

namespace rbi::budget {

QStringList budgetReportLines(const BudgetReportParams &p)
{
    using Level = BudgetReportParams::Level;
    // The view name and the year go into the text as given; the other filters go through
    // report::Where.
    QStringList lines{QStringLiteral("select * from ") + p.view, QStringLiteral("where ano = ") + p.year};
    report::Where where;
    where.equals(QStringLiteral("cia_codigo"), p.company);
    if (p.level != Level::Company)
        where.equals(QStringLiteral("div_codigo"), p.division);
    // Both Location and LocationGroup filter by group, and both also filter by division.
    if (p.level == Level::Location || p.level == Level::LocationGroup)
        where.equals(QStringLiteral("glo_codigo"), p.group);
    lines << where.lines();
    switch (p.level) {
    case Level::Company:
        lines << QStringLiteral("order by cia_codigo");
        break;
    case Level::Division:
        lines << QStringLiteral("order by cia_codigo,div_codigo");
        break;
    case Level::Location:
        // Locations are ordered by name regardless of case.
        lines << QStringLiteral("order by cia_codigo,div_codigo,upper(loc_descripcion)");
        break;
    case Level::LocationGroup:
        // Each group's locations together, by name, within the company.
        lines << QStringLiteral("order by cia_codigo,glo_codigo,upper(loc_descripcion)");
        break;
    }
    return lines;
}

} // namespace rbi::budget
