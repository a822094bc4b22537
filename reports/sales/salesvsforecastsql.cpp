/*
 * Builds the sales-vs-forecast statements from a level whose sources hold lines by
 * SalesVsForecastLine position. The returns statement is the returns line, the year, the
 * unqualified filter and the returns order. The sales statement puts f.* and the budget
 * sub-selects of budgetColumnLines before the sales source, then the year, the filter qualified
 * with "f." and the level's order.
 */
#include "reports/sales/salesvsforecastsql.h"

#include "common/fechas.h"

namespace rbi::report {

QStringList salesVsForecastReturnsLines(const SalesVsForecastParameters &p)
{
    const QStringList &src = p.level.sources;
    // This statement uses the returns order line from sources, not the level's orderLine.
    QStringList lines{src.at(ReturnsLine), QStringLiteral("where ano = ") + p.year};
    lines << p.filter.lines();
    lines << src.at(ReturnsOrder);
    return lines;
}

QStringList salesVsForecastSalesLines(const SalesVsForecastParameters &p)
{
    const QStringList &src = p.level.sources;
    // At levels that filter by location group, the budget sub-selects are summed.
    const bool porLocalidad = p.level.filters & LookupChain::Group;
    QStringList lines{QStringLiteral("select f.*,")};
    // mid(FirstJoin) takes every line from position 7 on as the join lines.
    lines << budgetColumnLines({src.at(BudgetTotal), src.at(BudgetCredit), src.at(BudgetCash)}, src.at(BudgetSource),
                               p.year, src.mid(FirstJoin), porLocalidad);
    lines << src.at(SalesSource);
    lines << QStringLiteral("where f.ano = ") + p.year;
    lines << p.filter.lines(QStringLiteral("f."));
    lines << p.level.orderLine;
    return lines;
}

// For each prefix, twelve monthly blocks follow; each block holds its opening line, the source,
// the year condition, the joins and the closing alias.
QStringList budgetColumnLines(const QStringList &prefixes, const QString &source, const QString &year,
                              const QStringList &joins, bool summed)
{
    QStringList lines;
    // With three prefixes this gives 36 columns. Each block has 4 lines plus the join lines, and
    // 35 "," lines go between them.
    for (int p = 0; p < prefixes.size(); ++p) {
        for (int month = 1; month <= 12; ++month) {
            // NombreMes supplies the month's name, which the budget view's columns end with.
            const QString column = prefixes.at(p) + NombreMes(month);
            lines << (summed ? QStringLiteral("(select sum(p.") + column + QLatin1Char(')')
                             : QStringLiteral("(select p.") + column);
            lines << source;
            lines << QStringLiteral("where p.ano = ") + year;
            lines << joins;
            lines << QStringLiteral(") ") + column;
            // Only the very last column, of the last prefix and month 12, gets no comma, so the
            // sales source line follows it directly.
            if (p < prefixes.size() - 1 || month < 12)
                lines << QStringLiteral(",");
        }
    }
    return lines;
}

} // namespace rbi::report
