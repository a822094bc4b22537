/*
 * Holds the income budget entry's table, its five-column key and the expression summing a location
 * row's four amounts. It also holds three named-parameter statements: a company's locations, a
 * month's location rows, and one location's sales budget row for a month.
 */
#include "reports/budgets/incomebudgetsql.h"

namespace rbi::budget {

QString incomeBudgetTable()
{
    return QStringLiteral("presupuesto_ingreso_division_localidad");
}

// One row per company, division, location, year and month.
QStringList incomeBudgetKey()
{
    return {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"), QStringLiteral("loc_codigo"),
            QStringLiteral("ano"), QStringLiteral("mes")};
}

QString incomeBudgetRowTotal()
{
    return QStringLiteral(
        "monto_contado_localidad + monto_cobro_localidad + monto_mora_localidad + monto_inicial_localidad");
}

QStringList incomeBudgetLocationsLines()
{
    return {QStringLiteral("select *"), QStringLiteral("from localidades"),
            QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("order by div_codigo,loc_codigo")};
}

// These rows are ordered by location code alone, while the location list is ordered by division
// first.
QStringList incomeBudgetRowsLines()
{
    return {QStringLiteral("select *"),
            QStringLiteral("from presupuesto_ingreso_division_localidad"),
            QStringLiteral("where cia_codigo =:cia_codigo"),
            QStringLiteral("and ano =:ano"),
            QStringLiteral("and mes =:mes"),
            QStringLiteral("order by loc_codigo")};
}

QStringList incomeBudgetSalesRowLines()
{
    return {QStringLiteral("select *"),
            QStringLiteral("from presupuesto_venta_division_localidad"),
            QStringLiteral("where cia_codigo =:cia_codigo"),
            QStringLiteral("and div_codigo =:div_codigo"),
            QStringLiteral("and loc_codigo =:loc_codigo"),
            QStringLiteral("and ano =:ano"),
            QStringLiteral("and mes =:mes")};
}

} // namespace rbi::budget
