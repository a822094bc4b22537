/*
 * Builds the sales budget entry's statements. Most are fixed named-parameter selects of divisions,
 * locations and budget rows. Two updates set the company and division totals to sums of the stored
 * location rows; they splice the month's keys as quoted or numeric text. Each total is a
 * sub-select from sumaLocalidades, wrapped by total() with its closing bracket and separator.
 */
#include "reports/budgets/salesbudgetsql.h"

#include "data/sqlsplice.h"

namespace rbi::budget {

namespace {

// The sum of a column over the stored location rows of month m, of the
// whole company when div is null. An empty sum is 0: the totals are NOT
// NULL and a division can lose its last location.
QStringList sumaLocalidades(const BudgetMonth &m, const QString &columna, const QString &div)
{
    QStringList lines{QStringLiteral("select isnull(sum(%1),0)").arg(columna),
                      QStringLiteral("from presupuesto_venta_division_localidad"),
                      QStringLiteral("where cia_codigo = ") + sql::quoted(m.company)};
    // Only a null div drops the division condition; an empty but non-null string still adds one.
    if (!div.isNull())
        lines << QStringLiteral("and div_codigo = ") + sql::quoted(div);
    // The year goes in as m.yearText and the month as its number, e.g. "and mes = 3".
    lines << QStringLiteral("and ano = ") + m.yearText << QStringLiteral("and mes = ") + QString::number(m.month);
    return lines;
}

// "<target> = (", the sum of the location column, ")" and the separator.
QStringList total(const BudgetMonth &m, const QString &target, const QString &column, const QString &div, bool last)
{
    // With last false the sub-select closes with "),", so the next assignment can follow; with
    // last true, ")" lets the where line follow.
    QStringList lines{target + QStringLiteral(" = (")};
    lines << sumaLocalidades(m, column, div) << (last ? QStringLiteral(")") : QStringLiteral("),"));
    return lines;
}

} // namespace

QString salesBudgetLocationTable()
{
    return QStringLiteral("presupuesto_venta_division_localidad");
}

// The same five columns as the income budget key: one row per company, division, location, year
// and month.
QStringList salesBudgetLocationKey()
{
    return {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"), QStringLiteral("loc_codigo"),
            QStringLiteral("ano"), QStringLiteral("mes")};
}

QStringList salesBudgetDivisionsLines()
{
    return {QStringLiteral("select *"), QStringLiteral("from divisiones"),
            QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("order by div_codigo")};
}

QStringList salesBudgetDivisionLocationsLines()
{
    return {QStringLiteral("select *"), QStringLiteral("from localidades"),
            QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("and div_codigo =:div_codigo"),
            QStringLiteral("order by loc_codigo")};
}

QStringList salesBudgetCompanyLocationsLines()
{
    return {QStringLiteral("select *"), QStringLiteral("from localidades"),
            QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("order by loc_codigo")};
}

QStringList salesBudgetCompanyRowLines()
{
    return {QStringLiteral("select *"),
            QStringLiteral("from presupuesto_venta"),
            QStringLiteral("where cia_codigo = :cia_codigo"),
            QStringLiteral("and ano = :ano"),
            QStringLiteral("and mes = :mes"),
            QStringLiteral("order by cia_codigo")};
}

QStringList salesBudgetDivisionRowLines()
{
    return {QStringLiteral("select *"),
            QStringLiteral("from presupuesto_venta_division"),
            QStringLiteral("where cia_codigo = :cia_codigo"),
            QStringLiteral("and div_codigo = :div_codigo"),
            QStringLiteral("and ano = :ano"),
            QStringLiteral("and mes = :mes"),
            QStringLiteral("order by div_codigo")};
}

QStringList salesBudgetLocationRowsLines()
{
    return {QStringLiteral("select *"),
            QStringLiteral("from presupuesto_venta_division_localidad"),
            QStringLiteral("where cia_codigo =:cia_codigo"),
            QStringLiteral("and div_codigo =:div_codigo"),
            QStringLiteral("and ano =:ano"),
            QStringLiteral("and mes =:mes"),
            QStringLiteral("order by loc_codigo")};
}

// Returns all the company's location rows for the month, ordered by division then location.
// salesBudgetLocationRowsLines, by contrast, keeps one division.
QStringList salesBudgetCompanyLocationRowsLines()
{
    return {QStringLiteral("select *"),
            QStringLiteral("from presupuesto_venta_division_localidad"),
            QStringLiteral("where cia_codigo =:cia_codigo"),
            QStringLiteral("and ano =:ano"),
            QStringLiteral("and mes =:mes"),
            QStringLiteral("order by div_codigo,loc_codigo")};
}

// The sums read m.company's location rows, while the row updated is the one of cia for m's year
// and month. The first assignment is written out here; the other two go through total(), and the
// last of them has no comma.
QStringList salesBudgetCompanyTotalsLines(const BudgetMonth &m, const QString &cia)
{
    QStringList lines{QStringLiteral("update presupuesto_venta"), QStringLiteral("set monto_credito = (")};
    lines << sumaLocalidades(m, QStringLiteral("monto_credito_localidad"), QString()) << QStringLiteral("),");
    lines << total(m, QStringLiteral("monto_contado"), QStringLiteral("monto_contado_localidad"), QString(), false);
    lines << total(m, QStringLiteral("total_presupuesto"), QStringLiteral("total_presupuesto_localidad"), QString(),
                   true);
    lines << QStringLiteral("where cia_codigo = ") + sql::quoted(cia) << QStringLiteral("and ano = ") + m.yearText
          << QStringLiteral("and mes = ") + QString::number(m.month);
    return lines;
}

// Works like the company totals but on presupuesto_venta_division, with every sum narrowed to
// div's locations, so the division's three totals equal the sums of its location rows.
QStringList salesBudgetDivisionTotalsLines(const BudgetMonth &m, const QString &cia, const QString &div)
{
    QStringList lines{QStringLiteral("update presupuesto_venta_division"),
                      QStringLiteral("set monto_credito_division = (")};
    lines << sumaLocalidades(m, QStringLiteral("monto_credito_localidad"), div) << QStringLiteral("),");
    lines << total(m, QStringLiteral("monto_contado_division"), QStringLiteral("monto_contado_localidad"), div, false);
    lines << total(m, QStringLiteral("total_presupuesto_division"), QStringLiteral("total_presupuesto_localidad"), div,
                   true);
    lines << QStringLiteral("where cia_codigo = ") + sql::quoted(cia)
          << QStringLiteral("and div_codigo = ") + sql::quoted(div) << QStringLiteral("and ano = ") + m.yearText
          << QStringLiteral("and mes = ") + QString::number(m.month);
    return lines;
}

} // namespace rbi::budget
