/*
 * Builds the four statements of the operational summary as lists of lines: sales and returns
 * grouped by sale kind, the amount collected, and the initials refunded. Each one opens with a
 * fixed select, splices in the company through sql::quoted, adds the Where builder's conditions
 * and then fixed date, state and statistics conditions. The dates stay as :fechainicio and
 * :fechafin for the caller to bind.
 */
#include "reports/sales/operationalsummarysql.h"

#include "common/report/where.h"
#include "data/sqlsplice.h"

namespace rbi::report {

namespace {

// One parenthesised OR condition of the checked locations on `column`, with
// the blank the statements keep after the parenthesis; "" without any.
QString locationCondition(const QString &column, const QStringList &codes)
{
    // Only the first line of the builder's output is kept. An empty code list yields no lines, so
    // the result is "" and no location condition is added.
    const QStringList lines = Where().orList(column, codes).lines();
    return lines.isEmpty() ? QString() : lines.first() + QLatin1Char(' ');
}

} // namespace

// One row per tdo_afecta_cxc, ordered by it as the report's group requires.
QStringList operationalSalesLines(const OperationalSummaryParameters &p)
{
    // In each percentage, isnull(sum, 1) turns a null net into 1 and nullif(..., 0) turns a zero
    // net into null. For example, a net of 0 gives nullif(0, 0) = null, so the whole percentage is
    // null.
    QStringList lines{
        QStringLiteral("select max(cia_descripcion) cia_descripcion,"),
        QStringLiteral(
            "case when fac.tdo_afecta_cxc = 'S' then 'Ventas a Credito' else 'Ventas al Contado' end tipo_venta,"),
        QStringLiteral(
            "fac.tdo_afecta_cxc,sum(fac.fac_neto) fac_neto,sum(fac.fac_costo) fac_costo,(sum(fac.fac_neto)-sum(fac.fac_costo)) utilidad_ventas,"),
        QStringLiteral(
            "((sum(fac.fac_neto)-sum(fac.fac_costo))/nullif(isnull(sum(fac.fac_neto),1),0))*100 porciento_utilidad_ventas,count(fac.fac_codigo) cantidad_facturas,"),
        QStringLiteral(
            "sum(fac.fac_cuotas) cantidad_cuotas,sum(fac.fac_cuotas)/count(fac.fac_codigo) cuotas_promedio,"),
        QStringLiteral(
            "sum(fac.fac_inicial+fac.fac_anticipo) fac_inicial,((sum(fac.fac_inicial+fac.fac_anticipo)/nullif(isnull(sum(fac.fac_neto),1),0))*100) porciento_inicial"),
        QStringLiteral("from viewfacturas fac"),
        QStringLiteral("where fac.cia_codigo = ") + sql::quoted(p.company),
    };
    // With the prefix "fac." the builder qualifies ven_codigo; the location condition goes in
    // through raw, already qualified.
    lines << Where(QStringLiteral("fac."))
                 .equals(QStringLiteral("ven_codigo"), p.salesperson)
                 .raw(locationCondition(QStringLiteral("fac.loc_codigo"), p.locations))
                 .lines();
    // Both date bounds are inclusive. Rows in state 'R' and locations not flagged for statistics
    // are left out.
    lines << QStringLiteral("and (fac.fac_fecha >= :fechainicio and fac.fac_fecha <= :fechafin)")
          << QStringLiteral("and fac.fac_estado <> 'R'") << QStringLiteral("and fac.loc_indicador_estadisticas = 'S'")
          << QStringLiteral("group by fac.tdo_afecta_cxc") << QStringLiteral("order by fac.tdo_afecta_cxc asc");
    return lines;
}

// Without byKind this yields one row per kind; with it, only the row of the bound :tdo_afecta_cxc.
QStringList operationalReturnsLines(const OperationalSummaryParameters &p, bool byKind)
{
    QStringList lines{
        QStringLiteral(
            "select dev.tdo_afecta_cxc,case when dev.tdo_afecta_cxc = 'S' then 'Devoluciones a Credito' else 'Devoluciones al Contado' end tipo_devolucion,"),
        QStringLiteral(
            "sum(dev.dev_neto) dev_neto,sum(dev.dev_costo) dev_costo,(sum(dev.dev_neto)-sum(dev.dev_costo)) utilidad_devoluciones,"),
        QStringLiteral(
            "((sum(dev.dev_neto)-sum(dev.dev_costo))/nullif(isnull(sum(dev.dev_neto),1),0))*100 porciento_utilidad_devoluciones,"),
        QStringLiteral("count(dev.dev_codigo) cantidad_devoluciones"),
        QStringLiteral("from viewdevoluciones_ventas dev"),
        QStringLiteral("where dev.cia_codigo = ") + sql::quoted(p.company)};
    lines << Where(QStringLiteral("dev."))
                 .raw(locationCondition(QStringLiteral("dev.loc_codigo"), p.locations))
                 .equals(QStringLiteral("ven_codigo"), p.salesperson)
                 .lines();
    // between is inclusive, the same range as the sales statement's >= and <=.
    lines << QStringLiteral("and dev.dev_fecha between :fechainicio and :fechafin");
    if (byKind)
        lines << QStringLiteral("and dev.tdo_afecta_cxc = :tdo_afecta_cxc");
    // Only returns in state 'A' count.
    lines << QStringLiteral("and dev.dev_estado = 'A'") << QStringLiteral("and dev.loc_indicador_estadisticas = 'S'")
          << QStringLiteral("group by dev.tdo_afecta_cxc");
    return lines;
}

// A single aggregate with no group by: one row, null when no receipt matches. Only documents of
// type 'RI' in state 'A' count.
QStringList operationalCollectedLines(const OperationalSummaryParameters &p)
{
    QStringList lines{
        QStringLiteral("select sum(cxc_monto_original) cxc_monto_original"),
        QStringLiteral("from vwtransacciones_cxc"),
        QStringLiteral("where cia_codigo = ") + sql::quoted(p.company),
    };
    // No prefix is given, since the single source's columns are bare.
    lines << Where().raw(locationCondition(QStringLiteral("loc_codigo"), p.locations)).lines();
    lines << QStringLiteral("and cxc_fecha between :fechainicio and :fechafin") << QStringLiteral("and tdo_tipo = 'RI'")
          << QStringLiteral("and cxc_estado = 'A'");
    return lines;
}

// Adds the detail amounts of credit notes (type 'NC', credit side, cash-balance flag 'S') whose
// detail lines reference a credit document of type 'FT'. Yields one row, null when nothing
// matches.
QStringList operationalRefundedInitialsLines(const OperationalSummaryParameters &p)
{
    QStringList lines{
        QStringLiteral("select sum(tcd.dcc_monto) dcc_monto"),
        QStringLiteral("  from transacciones_cxc cxc"),
        QStringLiteral(
            "inner join tipos_documentos tdo1 on cxc.cia_codigo = tdo1.cia_codigo and cxc.tdo_codigo = tdo1.tdo_codigo"),
        QStringLiteral(
            " and tdo1.tdo_tipo = 'NC' and tdo1.tdo_debito_credito = 'C' and tdo1.tdo_ind_cuadre_caja = 'S'"),
        QStringLiteral(
            "inner join transacciones_cxc_detalle tcd on cxc.cia_codigo = tcd.cia_codigo and cxc.loc_codigo = tcd.loc_codigo"),
        QStringLiteral("and cxc.tdo_codigo = tcd.tdo_codigo and cxc.cxc_codigo = tcd.cxc_codigo"),
        QStringLiteral("inner join tipos_documentos tdo on tcd.cia_codigo = tdo.cia_codigo"),
        QStringLiteral(
            "and tcd.tdo_codigo_referencia = tdo.tdo_codigo and tdo.tdo_tipo = 'FT' and tdo.tdo_debito_credito = 'C'"),
        QStringLiteral("where cxc.cia_codigo = ") + sql::quoted(p.company),
    };
    // The location applies to the credit note's own location, cxc.loc_codigo.
    lines << Where().raw(locationCondition(QStringLiteral("cxc.loc_codigo"), p.locations)).lines();
    lines << QStringLiteral("and cxc.cxc_fecha between :fechainicio and :fechafin")
          << QStringLiteral("and cxc.cxc_estado = 'A'");
    return lines;
}

} // namespace rbi::report
