/*
 * Assembles the selection shared by the receivables document windows from the params struct, plus
 * the order line and the two window heads. A window's statement is its head, then this selection,
 * then the order line. The number bounds are appended as bare text, so they must arrive already
 * checked as whole numbers, or empty.
 */
#include "reports/receivables/receivabledocumentssql.h"

#include "common/report/where.h"

namespace rbi::report {

QStringList receivableDocumentsSelection(const ReceivableDocumentsParams &p)
{
    Where where(QStringLiteral("cc."));
    // Locations go with the company they belong to (checked before).
    bool locations = false;
    // A location counts only when its code has non-blank text. For example, codes {"", "  "} leave
    // locations false, and only the company condition is added.
    for (const QString &code : p.locations)
        locations = locations || !code.trimmed().isEmpty();
    // With locations, the company condition is followed directly by the OR of the location codes,
    // so each code is tied to that company. Without locations, the company is added alone in the
    // spaced form.
    if (locations)
        where.equals(QStringLiteral("cia_codigo"), p.company).orLines(QStringLiteral("loc_codigo"), p.locations);
    else
        where.equals(QStringLiteral("cia_codigo"), p.company, Where::Spaced);
    where.equals(QStringLiteral("tdo_codigo"), p.documentType, Where::Spaced);
    // For example, fromNumber "120" appends " and cc.cxc_codigo >= 120"; an empty bound adds
    // nothing.
    if (!p.fromNumber.isEmpty())
        where.raw(QStringLiteral(" and cc.cxc_codigo >= ") + p.fromNumber);
    if (!p.toNumber.isEmpty())
        where.raw(QStringLiteral(" and cc.cxc_codigo <= ") + p.toNumber);
    where.equals(QStringLiteral("clt_codigo"), p.customer, Where::Spaced);
    switch (p.state) {
    case ReceivableDocumentsParams::State::Posted:
        where.raw(QStringLiteral(" and cc.cxc_estado = 'A'"));
        break;
    case ReceivableDocumentsParams::State::Pending:
        where.raw(QStringLiteral(" and cc.cxc_estado = 'P'"));
        break;
    case ReceivableDocumentsParams::State::Rejected:
        where.raw(QStringLiteral(" and cc.cxc_estado = 'R'"));
        break;
    // "Todas" still drops rejected ('R') documents, so only "Rechazadas" shows them.
    case ReceivableDocumentsParams::State::All:
        where.raw(QStringLiteral(" and cc.cxc_estado <> 'R'"));
        break;
    }
    return where.lines();
}

QStringList receivableDocumentsOrder()
{
    return {QStringLiteral("order by cc.cia_codigo,cc.cxc_fecha,cc.loc_descripcion,cc.tdo_codigo,cc.cxc_codigo")};
}

QStringList receivableTransactionsHead()
{
    return {
        QStringLiteral("select cc.* "),
        QStringLiteral("from vwtransacciones_cxc cc"),
        QStringLiteral("where cc.cxc_fecha between :cxc_fechad and :cxc_fechah"),
        QStringLiteral("and ((cc.tdo_tipo = 'NC' and cc.tdo_debito_credito = 'C')"),
        QStringLiteral("or (cc.tdo_tipo = 'ND' and cc.tdo_debito_credito = 'D'))"),
    };
}

QStringList incomeReceiptsHead()
{
    return {
        QStringLiteral("select "),
        QStringLiteral("cc.cia_codigo,cc.cia_descripcion,cc.loc_descripcion,cc.loc_codigo,cc.cgr_codigo,"),
        QStringLiteral("cc.cgr_descripcion,cc.tdo_codigo,cc.cxc_codigo,cc.dia,cc.mes,cc.ano,cc.tdo_descripcion,"),
        QStringLiteral("cc.cxc_concepto,cc.tdo_codigo_referencia,cc.cxc_codigo_referencia,cc.pag_codigo_referencia,"),
        QStringLiteral("cc.clt_codigo,cc.clt_nombre_completo,cc.cob_codigo_cxc,cc.cob_nombre_cxc,monto,monto_mora,"),
        QStringLiteral("cc.monto_descuento"),
        QStringLiteral("from viewreporte_ingreso cc"),
        QStringLiteral("where cc.cxc_fecha between :cxc_fechad and :cxc_fechah"),
    };
}

} // namespace rbi::report
