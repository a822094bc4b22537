/*
 * Builds the suggested-order statement as a list of lines. The fixed item columns come from the
 * warehouse stock view, then each period adds a quoted label column and three sums chosen by month
 * number. Two subqueries give the quantity and cost still pending on purchase orders. Invoice
 * lines are joined within :desdefecha and :hastafecha, and the company and division filters follow
 * before grouping on the four keys.
 */
#include "reports/budgets/suggestedordersql.h"

#include "common/report/where.h"
#include "data/sqlsplice.h"

namespace rbi::budget {

QStringList suggestedOrderLines(const SuggestedOrderParams &p)
{
    // Each descriptive column is wrapped in max so it can be selected while the group by stays on
    // company, division, warehouse and item only.
    QStringList lines{
        QStringLiteral("select ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo,"),
        QStringLiteral("max(ara.art_codigo_master) art_codigo_master,max(ara.gal_descripcion) gal_descripcion,"),
        QStringLiteral("max(ara.cia_descripcion) cia_descripcion,max(ara.div_descripcion) div_descripcion,"),
        QStringLiteral("max(ara.art_descripcion) art_descripcion,max(ara.alm_Descripcion) alm_descripcion,"),
        QStringLiteral(
            "max(ara.lin_codigo) lin_codigo,max(ara.lin_descripcion) lin_Descripcion,max(ara.sbl_codigo) sbl_codigo,"),
        QStringLiteral("max(ara.sbl_descripcion) sbl_Descripcion,max(ara.mar_codigo) mar_codigo,"),
        QStringLiteral("max(ara.mar_descripcion) mar_descripcion,max(ara.clasificacion1) clasificacion1,"),
        QStringLiteral(
            "max(ara.clasificacion2) clasificacion2,max(ara.suplidor1) suplidor1,max(ara.suplidor2) suplidor2,"),
        QStringLiteral("max(ara.tipo1) tipo1,max(ara.tipo2) tipo2,max(ara.tamaño) tamaño,max(ara.año) año,"),
        // One view row per company, warehouse and item: its stock is taken
        // once, however many sales lines the join brings along.
        QStringLiteral("max(ara.color) color,max(ara.ara_existencia) ara_existencia,"),
        QStringLiteral("max(ara.ara_costo_promedio) ara_costo_promedio,max(ara.ara_ultimo_costo) ara_ultimo_costo,"),
    };
    // Periods are numbered from 1, so the column names run Periodo1, fac_neto_periodo1 and so on.
    // A period at index 0 with month 3 tests "case mes when 3" and names its columns with suffix
    // 1. The sums match on the month number only; the year comes from the date bounds of the join.
    for (int i = 1; i <= p.periods.size(); ++i) {
        const report::MonthPeriod &period = p.periods.at(i - 1);
        const QString m = QString::number(period.month);
        const QString n = QString::number(i);
        // Every period line ends with a comma because the two transit subqueries always follow.
        lines << sql::quoted(period.label) + QStringLiteral(" Periodo") + n + QLatin1Char(',')
              << QStringLiteral("sum(case mes when ") + m
                + QStringLiteral(" then fac.dfa_neto else 0 end) fac_neto_periodo") + n + QLatin1Char(',')
              << QStringLiteral("sum(case mes when ") + m
                + QStringLiteral(" then fac.dfa_costo_total-fac.dfa_costo_devuelto else 0 end) fac_costo_periodo") + n
                + QLatin1Char(',')
              << QStringLiteral("sum(case mes when ") + m
                + QStringLiteral(" then fac.dfa_cantidad-fac.dfa_cantidad_devuelta else 0 end) fac_cantidad_periodo")
                + n + QLatin1Char(',');
    }
    // Correlated subqueries, rather than a join, keep the order lines from multiplying the sales
    // sums; an item with no pending order gets null here.
    lines << QStringLiteral("(select sum(ord.dti_cantidad_pendiente) from vieworden_compra_detalle ord")
          << QStringLiteral("where ord.cia_codigo = ara.cia_codigo and ord.div_codigo = ara.div_codigo and")
          << QStringLiteral("ara.alm_codigo = ord.alm_codigo and ara.art_codigo = ord.art_codigo")
          << QStringLiteral(") cantidad_transito,")
          << QStringLiteral(
                 "(select sum(ord.dti_cantidad_pendiente*ord.dti_costo_unitario) from vieworden_compra_detalle ord")
          << QStringLiteral("where ord.cia_codigo = ara.cia_codigo and ord.div_codigo = ara.div_codigo and")
          << QStringLiteral("ara.alm_codigo = ord.alm_codigo and ara.art_codigo = ord.art_codigo")
          << QStringLiteral(") costo_transito") << QStringLiteral(" from viewarticulos_almacen ara left join")
          << QStringLiteral("vwfacturas_detalle fac on")
          << QStringLiteral("ara.cia_codigo = fac.cia_codigo and ara.art_codigo = fac.art_codigo")
          << QStringLiteral("and ara.alm_codigo = fac.alm_codigo")
          << QStringLiteral("and fac.fac_fecha between :desdefecha and :hastafecha")
          << QStringLiteral("and fac.fac_estado = 'A'") << QStringLiteral("and fac.cgr_indicador_relacionado <> 'S'")
          << QStringLiteral("where 1=1");
    // "where 1=1" lets the conditions be appended with "and"; following SuggestedOrderParams, an
    // empty company or division selects every one.
    lines << report::Where(QStringLiteral("ara."))
                 .equals(QStringLiteral("cia_codigo"), p.company)
                 .equals(QStringLiteral("div_codigo"), p.division)
                 .lines();
    lines << QStringLiteral("group by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo")
          << QStringLiteral("order by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo");
    return lines;
}

} // namespace rbi::budget
