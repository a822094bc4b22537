/*
 * Builds the two customer-notes statements as lists of SQL lines. The notes query narrows its date
 * range through a Where builder. The telemarketing query adds an exists subquery on the note
 * status and fixed conditions on credit or cash invoices and on the balance. Both start their
 * where clause with the date range, so every later condition begins with "and".
 */
#include "reports/receivables/customernotessql.h"

#include "common/report/where.h"

namespace rbi::report {

QStringList customerNotesLines(const CustomerNotesParams &p)
{
    QStringList lines{QStringLiteral("select *"), QStringLiteral("from viewnota_cliente"),
                      QStringLiteral("where ncl_fecha between :fechad and :fechah")};
    // The state and status conditions are inserted between the equals() calls. The order of the
    // lines therefore follows the order of the fields.
    Where where;
    where.equals(QStringLiteral("cia_codigo"), p.company).equals(QStringLiteral("clt_codigo"), p.customer);
    if (p.state == CustomerNotesParams::State::Open)
        where.raw(QStringLiteral("and ncl_estado = 'A'"));
    else if (p.state == CustomerNotesParams::State::Closed)
        where.raw(QStringLiteral("and ncl_estado = 'C'"));
    where.equals(QStringLiteral("usr_codigo"), p.user);
    // The status is appended bare, so it must already be a checked whole number. An empty status
    // adds no condition.
    if (!p.noteStatus.isEmpty())
        where.raw(QStringLiteral("and status_notaid = ") + p.noteStatus);
    lines << where.lines();
    lines << QStringLiteral("order by cia_codigo,status_notaid,clt_codigo,ncl_fecha,ncl_codigo");
    return lines;
}

QStringList telemarketingLines(const TelemarketingParams &p)
{
    // The invoice view is aliased "fac" so that its columns can be told apart from those of the
    // nota_cliente subquery.
    QStringList lines{QStringLiteral("select fac.* from viewfactura_resumencxc fac"),
                      QStringLiteral("where fac.fac_fecha between :fechainicio and :fechafin")};
    // A customer with several notes of the status lists each invoice once.
    if (!p.noteStatus.isEmpty())
        lines << QStringLiteral("and exists (select 1 from nota_cliente ncl where fac.cia_codigo = ncl.cia_codigo and")
              << QStringLiteral("fac.clt_codigo = ncl.clt_codigo and ncl.status_notaid = ") + p.noteStatus
                + QLatin1Char(')');
    // The Where builder gets the prefix "fac." for these organisation columns.
    lines << Where(QStringLiteral("fac."))
                 .equals(QStringLiteral("cia_codigo"), p.company)
                 .equals(QStringLiteral("div_codigo"), p.division)
                 .equals(QStringLiteral("glo_codigo"), p.locationGroup)
                 .equals(QStringLiteral("loc_codigo"), p.location)
                 .lines();
    if (p.invoices == TelemarketingParams::Invoices::Credit)
        lines << QStringLiteral("and fac.tdo_afecta_cxc = 'S'");
    else if (p.invoices == TelemarketingParams::Invoices::Cash)
        lines << QStringLiteral("and fac.tdo_afecta_cxc = 'N'");
    // The threshold is 0.5: a balance of 0.40 counts as settled and 0.60 as owing. "All" adds no
    // balance condition.
    if (p.customers == TelemarketingParams::Customers::Settled)
        lines << QStringLiteral("and fac.balance_actual <= 0.5");
    else if (p.customers == TelemarketingParams::Customers::Owing)
        lines << QStringLiteral("and fac.balance_actual > 0.5");
    lines << QStringLiteral("order by fac.cia_codigo,fac.div_codigo,fac.loc_descripcion,fac.tdo_codigo,fac.fac_codigo");
    return lines;
}

} // namespace rbi::report
