/*
 * Builds the sales projection statement: five key columns of f and twelve columns of the chosen
 * month under fixed names, with nine sales and cost columns from f and three budget columns from
 * p. These are followed by all of the level's source lines, the year unquoted, the filter lines
 * qualified with "f." and the level's order.
 */
#include "reports/sales/salesprojectionsql.h"

namespace rbi::report {

QStringList salesProjectionLines(const SalesProjectionParameters &p)
{
    const QString &m = p.month;
    // The last column has no trailing comma; the empty string closes the select list with an empty
    // line before the sources.
    QStringList lines{QStringLiteral("select f.ano,f.cia_codigo,f.cia_descripcion,f.div_codigo,f.div_descripcion,"),
                      QStringLiteral("f.fac_subtotal_") + m + QStringLiteral(" fac_subtotal,"),
                      QStringLiteral("f.fac_subtotal_contado_") + m + QStringLiteral(" fac_subtotal_contado,"),
                      QStringLiteral("f.fac_subtotal_credito_") + m + QStringLiteral(" fac_subtotal_credito,"),
                      QStringLiteral("f.fac_neto_") + m + QStringLiteral(" fac_neto,"),
                      QStringLiteral("f.fac_neto_contado_") + m + QStringLiteral(" fac_neto_contado,"),
                      QStringLiteral("f.fac_neto_credito_") + m + QStringLiteral(" fac_neto_credito,"),
                      QStringLiteral("f.fac_costo_") + m + QStringLiteral(" fac_costo,"),
                      QStringLiteral("f.fac_costo_contado_") + m + QStringLiteral(" fac_costo_contado,"),
                      QStringLiteral("f.fac_costo_credito_") + m + QStringLiteral(" fac_costo_credito,"),
                      QStringLiteral("p.total_presupuesto_division_") + m + QStringLiteral(" total_presupuesto,"),
                      QStringLiteral("p.monto_credito_division_") + m + QStringLiteral(" total_presupuesto_credito,"),
                      QStringLiteral("p.monto_contado_division_") + m + QStringLiteral(" total_presupuesto_contado"),
                      QString()};
    // The select uses the aliases f and p, so the level's source lines need to introduce both.
    lines << p.level.sources;
    lines << QStringLiteral("where f.ano = ") + p.year;
    lines << p.filter.lines(QStringLiteral("f."));
    lines << p.level.orderLine;
    return lines;
}

} // namespace rbi::report
