/*
 * Builds the sales-by-salesperson statement: f.* plus the chosen month's six cash and credit
 * columns under fixed names, the level's first source line, the year, the filter lines qualified
 * with "f." and the level's order.
 */
#include "reports/sales/salesbysalespersonsql.h"

namespace rbi::report {

QStringList salesBySalespersonLines(const SalesBySalespersonParameters &p)
{
    // The month is spliced into column names, so the report reads the same names whatever month is
    // chosen.
    const QString &mes = p.month;
    // The year is spliced unquoted, as a number.
    QStringList lines{
        QStringLiteral("select f.*,"),
        QStringLiteral("f.fac_neto_contado_") + mes + QStringLiteral(" fac_neto_contado,"),
        QStringLiteral("f.fac_neto_credito_") + mes + QStringLiteral(" fac_neto_credito,"),
        QStringLiteral("f.fac_subtotal_contado_") + mes + QStringLiteral(" fac_subtotal_contado,"),
        QStringLiteral("f.fac_subtotal_credito_") + mes + QStringLiteral(" fac_subtotal_credito,"),
        QStringLiteral("f.fac_costo_contado_") + mes + QStringLiteral(" fac_costo_contado,"),
        QStringLiteral("f.fac_costo_credito_") + mes + QStringLiteral(" fac_costo_credito"),
        p.level.sources.at(0),
        QStringLiteral("where f.ano = ") + p.year,
    };
    lines << p.filter.lines(QStringLiteral("f."));
    lines << p.level.orderLine;
    return lines;
}

} // namespace rbi::report
