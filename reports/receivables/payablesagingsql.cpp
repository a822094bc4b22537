/*
 * Builds the payables aging statements as string lists: one selection is shared by the detail and
 * the summary. Each statement is its select list, the aging bucket lines over cxp_balance, the
 * view viewtransacciones_cxp aliased cxc, that selection, and then its own grouping or order. The
 * cut-off date :cxc_fecha and the :fecha%1 bucket parameters are bound by the caller.
 */
#include "reports/receivables/payablesagingsql.h"

#include "common/report/where.h"
#include "reports/receivables/agingsql.h"

namespace rbi::report {

QStringList payablesAgingSelection(const PayablesAgingParams &p)
{
    // Every condition names its column through the prefix "cxc.", the alias the payables view gets
    // in both statements.
    Where where(QStringLiteral("cxc."));
    where.raw(QStringLiteral("where cxc.cxp_fecha <= :cxc_fecha"))
        .equals(QStringLiteral("cia_codigo"), p.company)
        .orLines(QStringLiteral("loc_codigo"), p.locations)
        .raw({QStringLiteral(" and cxc.cxp_balance > 0.05"), QStringLiteral("   and cxc.cxp_estado <> 'R'")})
        .equals(QStringLiteral("mon_codigo"), p.currency, Where::Spaced)
        .raw(QStringLiteral("   and cxc.tdo_tipo = 'CO'"));
    return where.lines();
}

QStringList payablesAgingDetailLines(const PayablesAgingParams &p)
{
    QStringList lines{QStringLiteral("select cxc.*,char(39)+cxc.pag_codigo pagcodigo,")};
    lines << agingBucketLines(QStringLiteral(":fecha%1 - cxp_fecha_vence"), QStringLiteral("cxp_balance"),
                              BucketSum::No, false);
    lines << QStringLiteral("from viewtransacciones_cxp cxc");
    lines << payablesAgingSelection(p);
    // The two sorts differ only in sup_nombre versus sup_codigo after the location. The trailing
    // type, number and item keep the instalments of one document together.
    if (p.byName)
        lines << QStringLiteral(" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.sup_nombre,"
                                "cxc.tdo_codigo,cxc.cxp_codigo,cxc.cxp_item");
    else
        lines << QStringLiteral(" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.sup_codigo,"
                                "cxc.tdo_codigo,cxc.cxp_codigo,cxc.cxp_item");
    return lines;
}

QStringList payablesAgingSummaryLines(const PayablesAgingParams &p)
{
    QStringList lines{
        QStringLiteral("select cia_codigo,max(cia_descripcion) cia_descripcion,loc_codigo,"),
        QStringLiteral("max(loc_descripcion) loc_descripcion,"),
        QStringLiteral(
            "sup_codigo,max(sup_nombre) sup_nombre,max(tsu_codigo) tsu_codigo,max(tsu_descripcion) tsu_descripcion,"),
        // One row per supplier and currency: pesos and dollars are never added.
        QStringLiteral("mon_codigo,"),
        QStringLiteral("sum(cxp_monto_original) cxp_monto_original,sum(cxp_balance) cxp_balance,"),
    };
    lines << agingBucketLines(QStringLiteral(":fecha%1 - cxp_fecha_vence"), QStringLiteral("cxp_balance"),
                              BucketSum::Yes, false);
    lines << QStringLiteral("from viewtransacciones_cxp cxc");
    lines << payablesAgingSelection(p);
    // Grouping by mon_codigo keeps a separate row per currency, and the order lists the currencies
    // side by side within each supplier.
    lines << QStringLiteral("group by cia_codigo,loc_codigo,sup_codigo,mon_codigo")
          << QStringLiteral("order by cia_codigo,loc_descripcion,sup_codigo,mon_codigo");
    return lines;
}

} // namespace rbi::report
