/*
 * Picks the level's sales or returns source by the enum's value as index, then adds the year
 * unquoted, the filter lines unqualified and the level's order.
 */
#include "reports/sales/saleshistorysql.h"

namespace rbi::report {

QStringList salesHistoryLines(const SalesHistoryParameters &p, SalesHistorySource source)
{
    QStringList lines{p.level.sources.at(int(source)), QStringLiteral("where ano = ") + p.year};
    lines << p.filter.lines();
    lines << p.level.orderLine;
    return lines;
}

} // namespace rbi::report
