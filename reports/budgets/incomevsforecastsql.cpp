/*
 * Builds the "Ingresos Vs Forcast" statement from the fields. ejecutados lists each actual-income
 * sub-select as an opening, its own filters and a closing that names the column.
 * incomeVsForecastLines writes the month's budget columns, then each sub-select correlated to the
 * budget row's company (and division), then the budget view, its year and key filters, and the
 * order.
 */
#include "reports/budgets/incomevsforecastsql.h"

#include "common/report/where.h"

#include <QList>

namespace rbi::budget {

namespace {

// One actual-income sub-select: its opening line, its filter lines and the
// text that closes it (with the column's name).
struct Ejecutado {
    // The "(select sum(...) from <view>" start of the sub-select.
    const char *opening;
    QList<const char *> filters;
    // The ")" with the column's alias, ending in a comma on every entry but the last, since the
    // last column comes right before " from".
    const char *closing;
};

const char *const kEstadisticas = "and loc_indicador_estadisticas = 'S'";

// Twelve entries, in the column order of the select. Both returns lists hold the same three
// conditions; only their order differs.
QList<Ejecutado> ejecutados(bool porDivision)
{
    // Per division the cash returns name the statistics filter first.
    const QList<const char *> devoluciones = porDivision
        ? QList<const char *>{kEstadisticas, "and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'"}
        : QList<const char *>{"and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'", kEstadisticas};
    return {
        {"(select sum(cxc_monto_original) from viewingreso", {}, ") monto_total_ejecutado,"},
        {"(select sum(monto_contado) from viewingreso", {kEstadisticas}, ") monto_contado_ejecutado,"},
        {"(select sum(dev_neto) from viewdevoluciones_ventas", devoluciones, ") monto_devuelto_contado_ejecutado,"},
        {"(select sum(monto_inicial) from viewingreso", {}, ") monto_inicial_ejecutado,"},
        {"(select sum(monto_cobro) from viewingreso", {"and cob_indicador_legal = 'N'"}, ") monto_cobro_ejecutado,"},
        {"(select sum(monto_mora) from viewingreso", {"and cob_indicador_legal = 'N'"}, ") monto_mora_ejecutado,"},
        {"(select sum(monto_cobro) from viewingreso",
         {"and cob_indicador_legal = 'S'"},
         ") monto_cobro_legal_ejecutado,"},
        {"(select sum(monto_mora) from viewingreso",
         {"and cob_indicador_legal = 'S'"},
         ") monto_mora_legal_ejecutado,"},
        {"(select sum(cxc_monto_original-cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'N'", "and cxc_estado = 'A'"},
         ") monto_ndc,"},
        {"(select sum(cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'N'", "and cxc_estado = 'A'"},
         ") monto_mora_ndc,"},
        {"(select sum(cxc_monto_original-cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'S'", "and cxc_estado = 'A'"},
         ") monto_legal_ndc,"},
        {"(select sum(cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'S'", "and cxc_estado = 'A'"},
         ") monto_mora_legal_ndc"},
    };
}

} // namespace

QStringList incomeVsForecastLines(const IncomeVsForecastParams &p)
{
    const bool porDivision = p.byDivision;
    // The budget columns of the level: "pre.<column>_[division_]<Mes> <column>[_division]".
    const QString infix = porDivision ? QStringLiteral("division_") : QString();
    const QString alias = porDivision ? QStringLiteral("_division") : QString();
    // The month number goes into every sub-select's "and mes = " line; monthName only picks the
    // budget columns.
    const QString m = QString::number(p.month);

    QStringList lines{
        porDivision ? QStringLiteral("select pre.cia_codigo,pre.div_codigo,pre.cia_Descripcion,pre.div_descripcion,")
                    : QStringLiteral("select pre.cia_codigo,pre.cia_Descripcion,")};
    // Per division with monthName "Marzo", the first line is "pre.total_presupuesto_division_Marzo
    // total_presupuesto_division,"; per company it is "pre.total_presupuesto_Marzo
    // total_presupuesto,".
    for (const char *column : {"total_presupuesto", "monto_contado", "monto_inicial", "monto_cobro"})
        lines << QStringLiteral("pre.") + QLatin1String(column) + QLatin1Char('_') + infix + p.monthName
                + QLatin1Char(' ') + QLatin1String(column) + alias + QLatin1Char(',');
    // monto_mora follows the same pattern and keeps the trailing comma because the sub-selects
    // follow it.
    lines << QStringLiteral("pre.monto_mora_") + infix + p.monthName + QStringLiteral(" monto_mora") + alias
            + QLatin1Char(',');

    for (const Ejecutado &e : ejecutados(porDivision)) {
        lines << QLatin1String(e.opening);
        lines << QStringLiteral("where cia_codigo = pre.cia_codigo");
        if (porDivision)
            lines << QStringLiteral("and div_codigo = pre.div_codigo");
        for (const char *filter : e.filters)
            lines << QLatin1String(filter);
        lines << QStringLiteral("and ano = ") + p.year;
        lines << QStringLiteral("and dia <= ") + p.day;
        // The closing is appended to the month line, so with month 3 the first sub-select ends
        // "and mes = 3) monto_total_ejecutado,". Year and day are spliced as the given text.
        lines << QStringLiteral("and mes = ") + m + QLatin1String(e.closing);
    }
    lines << (porDivision ? QStringLiteral(" from viewpresupuesto_ingreso_division pre")
                          : QStringLiteral(" from viewpresupuesto_ingreso pre"));
    lines << QStringLiteral("where pre.ano = ") + p.year;
    // The "pre." prefix qualifies the key columns. The division condition is added only per
    // division, so the per-company statement never filters by division.
    report::Where where(QStringLiteral("pre."));
    where.equals(QStringLiteral("cia_codigo"), p.company);
    if (porDivision)
        where.equals(QStringLiteral("div_codigo"), p.division);
    lines << where.lines();
    lines << (porDivision ? QStringLiteral("order by pre.cia_codigo,pre.div_codigo")
                          : QStringLiteral("order by pre.cia_codigo"));
    return lines;
}

} // namespace rbi::budget
