#pragma once
// The statements of "Resumen Operacional de Ventas", as pure functions of
// what the user chose: the window copies its fields into
// OperationalSummaryParameters and opens what these return. Every statement
// takes the dates as :fechainicio and :fechafin; the returns by kind also
// :tdo_afecta_cxc.
//
//   OperationalSummaryParameters p{.company = "01", .locations = {"01", "02"}};
//   operationalSalesLines(p)
//   -> "select max(cia_descripcion) cia_descripcion,", ...,
//      "where fac.cia_codigo = '01'",
//      "and (fac.loc_codigo = '01' or fac.loc_codigo = '02') ",
//      "and (fac.fac_fecha >= :fechainicio and fac.fac_fecha <= :fechafin)", ...
//
// The salesperson restricts sales and returns only; the locations every
// statement. The percentage divisors become null when a kind's net total is
// 0, so that the percentage is null (printed as 0) instead of a division by
// zero the server rejects.

#include <QString>
#include <QStringList>

namespace rbi::report {

struct OperationalSummaryParameters {
    QString company; // the session's company
    QStringList locations; // the checked location codes; none restricts nothing
    QString salesperson; // blank: every salesperson
};

// Sales by kind (`tdo_afecta_cxc`), one row per kind.
QStringList operationalSalesLines(const OperationalSummaryParameters &p);
// Returns by kind; byKind adds the condition on :tdo_afecta_cxc.
QStringList operationalReturnsLines(const OperationalSummaryParameters &p, bool byKind);
// The amount collected through income receipts.
QStringList operationalCollectedLines(const OperationalSummaryParameters &p);
// The initial payments refunded: cash-balance credit notes applied to credit
// invoices.
QStringList operationalRefundedInitialsLines(const OperationalSummaryParameters &p);

} // namespace rbi::report
