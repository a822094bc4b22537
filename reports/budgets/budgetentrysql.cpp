/*
 * Builds the budget entry statements as lists of lines: the company list, and an update of one
 * location row's total whose five placeholders rowTotalKey() names in the same order.
 */
#include "reports/budgets/budgetentrysql.h"

namespace rbi::budget {

QStringList companiesLines()
{
    return {QStringLiteral("select *"), QStringLiteral("from companias"), QStringLiteral("order by cia_codigo")};
}

QStringList rowTotalLines(const QString &table, const QString &sum)
{
    // The table and the sum expression go into the text as given; only the key values are bound.
    return {QStringLiteral("update ") + table,
            QStringLiteral("set total_presupuesto_localidad = ") + sum,
            QStringLiteral("where cia_codigo = :cia_codigo"),
            QStringLiteral("and div_codigo = :div_codigo"),
            QStringLiteral("and loc_codigo = :loc_codigo"),
            QStringLiteral("and ano = :ano"),
            QStringLiteral("and mes = :mes")};
}

QStringList rowTotalKey()
{
    return {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"), QStringLiteral("loc_codigo"),
            QStringLiteral("ano"), QStringLiteral("mes")};
}

} // namespace rbi::budget
