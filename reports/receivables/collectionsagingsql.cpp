/*
 * Composes the collections aging statements as lists of SQL lines. A shared selection keeps the
 * income receipts of the date range that pass the chosen filters. The band statement yields one
 * row per application with the bucket columns, and the sheet statement sums the buckets per
 * receipt or per location and currency. A fourth function gives the heading's filter captions. The
 * buckets come from agingBucketLines() with the age kEdad and the net amount kNeto, so the six
 * buckets always add up to dcc_monto_neto.
 */
#include "reports/receivables/collectionsagingsql.h"

#include "common/report/where.h"
#include "reports/receivables/agingsql.h"

namespace rbi::report {

namespace {

// The net amount of an application: applied without late charges, less
// what is to be deducted.
const QString kNeto = QStringLiteral("dcc_monto_sinmora-isnull(monto_debito,0)");
// The age is the receipt date less the instalment's due date. A receipt paid ten days after the
// due date falls in d0130, and one paid on or before it falls in novencido.
const QString kEdad = QStringLiteral("cxc_fecha - fecha_vence_pagare");

bool filled(const QString &text)
{
    // A field holding only blanks counts as empty, so it adds no line to the heading memo.
    return !text.trimmed().isEmpty();
}

} // namespace

QStringList collectionsAgingSelection(const CollectionsAgingParams &p)
{
    // The date range opens the where clause, and every later line continues it with "and". Both
    // statements append these lines right after their "from", so their order here is the order in
    // the SQL.
    return Where()
        .raw(QStringLiteral("where cxc_fecha between :dfecha and :hfecha"))
        .equals(QStringLiteral("cia_codigo"), p.company)
        .equals(QStringLiteral("div_codigo"), p.division)
        .equals(QStringLiteral("loc_codigo"), p.location)
        .raw(QStringLiteral("   and cxc_estado <> 'R'"))
        .equals(QStringLiteral("tdo_codigo"), p.documentType, Where::Spaced)
        .equals(QStringLiteral("cob_codigo_cxc"), p.collector, Where::Spaced)
        .equals(QStringLiteral("mon_codigo"), p.currency, Where::Spaced)
        .raw(QStringLiteral("   and tdo_tipo = 'RI'"))
        .lines();
}

QStringList collectionsAgingBandLines(const CollectionsAgingParams &p)
{
    // "select *" keeps every column of the view for the band fields. The net amount is added once
    // more as dcc_monto_neto, the total that the band's shares divide by.
    QStringList lines{QStringLiteral("select *,") + kNeto + QStringLiteral(" dcc_monto_neto,")};
    // BucketSum::No yields one case per application, which the band report sums per receipt,
    // location and currency. There is no comma after the last bucket because "from" follows.
    lines << agingBucketLines(kEdad, kNeto, BucketSum::No, false);
    lines << QStringLiteral("  from viewtransaccion_cxc_detalle");
    lines << collectionsAgingSelection(p);
    // The currency first: each currency is a block of its own, closed by its
    // own general total.
    lines << QStringLiteral("order by mon_codigo,cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo");
    return lines;
}

QStringList collectionsAgingSheetLines(const CollectionsAgingParams &p)
{
    // Only the key columns of the first line are grouped. Every other column is wrapped in max()
    // or sum(), so the same middle lines serve both shapes.
    QStringList lines{
        // The currency is a key of every row: a location's receipts in pesos
        // and in dollars are two rows, never one sum.
        p.detailed ? QStringLiteral("select cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo,")
                   : QStringLiteral("select cia_codigo,div_codigo,loc_codigo,mon_codigo,"),
        QStringLiteral(
            "max(cia_descripcion) cia_descripcion,max(div_descripcion) div_descripcion,max(loc_descripcion) loc_descripcion,"),
        QStringLiteral("max(cgr_codigo) cgr_codigo,max(cgr_descripcion) cgr_descripcion,max(cob_codigo) cob_codigo,"),
        QStringLiteral(
            "max(cob_nombre) cob_nombre,max(clt_codigo) clt_codigo,max(clt_nombre_completo) clt_nombre_completo,"),
        QStringLiteral("max(cxc_fecha) cxc_fecha,sum(") + kNeto
            + QStringLiteral(") dcc_monto_neto,sum(dcc_cargo) dcc_cargo,"),
    };
    lines << agingBucketLines(kEdad, kNeto, BucketSum::Yes, false);
    lines << QStringLiteral("  from viewtransaccion_cxc_detalle");
    lines << collectionsAgingSelection(p);
    // "Detallado" makes the receipt part of the key and orders by date within each location.
    // "Resumido" keeps one row per location and currency.
    if (p.detailed)
        lines << QStringLiteral("group by cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo")
              << QStringLiteral("order by cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo");
    else
        lines << QStringLiteral("group by cia_codigo,div_codigo,loc_codigo,mon_codigo")
              << QStringLiteral("order by cia_codigo,div_codigo,loc_codigo,mon_codigo");
    return lines;
}

QStringList collectionsAgingFilters(const CollectionsAgingParams &p)
{
    QStringList filtros;
    // Only the filters that were typed get a line. The collector line shows both the code and the
    // name as displayed, for example "COBRADOR: (12) name".
    if (filled(p.documentType))
        filtros << QStringLiteral("TIPO DOCMTO: ") + p.documentType;
    if (filled(p.collector))
        filtros << QStringLiteral("COBRADOR: (") + p.collector + QStringLiteral(") ") + p.collectorName;
    if (filled(p.currency))
        filtros << QStringLiteral("MONEDA: ") + p.currency;
    return filtros;
}

} // namespace rbi::report
