/*
 * Builds the receivables aging statements from the window's fields: a selection of open invoices
 * up to the cut-off date feeds both the per-instalment detail and the per-customer-and-currency
 * summary. Each statement is a select list, the aging bucket lines over cxc_balance by (:fecha%1 −
 * cxc_fecha_vence), the view vwtransacciones_cxc aliased cxc, the shared selection, and then its
 * own order or grouping.
 */
#include "reports/receivables/receivablesagingsql.h"

#include "common/report/where.h"
#include "reports/receivables/agingsql.h"

namespace rbi::report {

QStringList receivablesAgingSelection(const ReceivablesAgingParams &p)
{
    Where where(QStringLiteral("cxc."));
    where.raw(QStringLiteral("where cxc.cxc_fecha <= :cxc_fecha"))
        .equals(QStringLiteral("cia_codigo"), p.company)
        .orLines(QStringLiteral("loc_codigo"), p.locations)
        .equals(QStringLiteral("clt_codigo"), p.customer, Where::Spaced)
        .raw({QStringLiteral(" and cxc.cxc_balance > 0.05"), QStringLiteral("   and cxc.cxc_estado <> 'R'")})
        .equals(QStringLiteral("mon_codigo"), p.currency, Where::Spaced)
        .equals(QStringLiteral("cgr_codigo"), p.customerGroup, Where::Spaced)
        .equals(QStringLiteral("cob_codigo"), p.collector, Where::Spaced)
        .raw({QStringLiteral("   and cxc.tdo_tipo = 'FT'"), QStringLiteral("   and cxc.tdo_debito_credito = 'D'")});
    return where.lines();
}

QStringList receivablesAgingDetailLines(const ReceivablesAgingParams &p)
{
    QStringList lines{QStringLiteral("select cxc.*,char(39)+pag_codigo pagcodigo,")};
    lines << agingBucketLines(QStringLiteral(":fecha%1 - cxc_fecha_vence"), QStringLiteral("cxc_balance"),
                              BucketSum::No, false);
    lines << QStringLiteral("from vwtransacciones_cxc cxc");
    lines << receivablesAgingSelection(p);
    // By name sorts on clt_nombres then clt_apellidos, by code on clt_codigo. The trailing
    // document type, number and item keep each invoice's instalments in sequence.
    if (p.byName)
        lines << QStringLiteral(" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.clt_nombres,cxc.clt_apellidos,"
                                "cxc.tdo_codigo,cxc.cxc_codigo,cxc.cxc_item");
    else
        lines << QStringLiteral(" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.clt_codigo,"
                                "cxc.tdo_codigo,cxc.cxc_codigo,cxc.cxc_item");
    return lines;
}

QStringList receivablesAgingSummaryLines(const ReceivablesAgingParams &p)
{
    QStringList lines{
        QStringLiteral("select cia_codigo,max(cia_descripcion) cia_descripcion,loc_codigo,"),
        QStringLiteral("max(div_codigo) div_codigo,max(div_descripcion) div_descripcion,"),
        QStringLiteral(
            "max(glo_codigo) glo_codigo,max(glo_descripcion) glo_descripcion,max(stc_descripcion) stc_descripcion,"),
        QStringLiteral(
            "max(loc_descripcion) loc_descripcion,max(cgr_codigo) cgr_codigo,max(cgr_descripcion) cgr_descripcion,"),
        QStringLiteral(
            "clt_codigo,max(clt_nombre_completo) clt_nombre_completo,max(cob_codigo) cob_codigo,max(cob_nombre) cob_nombre,"),
        // One row per customer and currency: pesos and dollars are never added.
        QStringLiteral("mon_codigo,"),
        QStringLiteral("sum(cxc_monto_original) cxc_monto_original,sum(cxc_balance) cxc_balance,"),
    };
    lines << agingBucketLines(QStringLiteral(":fecha%1 - cxc_fecha_vence"), QStringLiteral("cxc_balance"),
                              BucketSum::Yes, true);
    // A correlated subquery takes the latest last-payment date over every transacciones_cxc row of
    // the same company and customer. It therefore ignores the location, currency and the other
    // conditions of the selection.
    lines << QStringLiteral("(select max(cc.cxc_fecha_ultimo_pago) from transacciones_cxc cc")
          << QStringLiteral("where cc.cia_codigo = cxc.cia_codigo and cc.clt_codigo = cxc.clt_codigo")
          << QStringLiteral(") cxc_fecha_ultimo_pago") << QStringLiteral("from vwtransacciones_cxc cxc");
    lines << receivablesAgingSelection(p);
    // Each group is one company, location, customer and currency; the columns outside the group
    // key are carried with max().
    lines << QStringLiteral("group by cia_codigo,loc_codigo,clt_codigo,mon_codigo")
          << QStringLiteral("order by cia_codigo,loc_descripcion,clt_codigo");
    return lines;
}

} // namespace rbi::report
