#pragma once
// The statements of the receivables aging across companies ("Antiguedad de
// Saldo Cuentas por Cobrar"), as pure functions of the fields: the open
// invoices (balance above 0.05, not rejected) dated up to the cut-off date
// :cxc_fecha, each balance in the age bucket of (cut-off − due date); the
// bucket parameters are CutOffDateField::params().
//
//   detail   one row per instalment, ordered by customer code or name;
//   summary  one row per company, location, customer and currency (pesos
//            and dollars are never added), with the customer's last payment.

#include <QString>
#include <QStringList>

namespace rbi::report {

struct ReceivablesAgingParams {
    // The fields as typed ("" or blanks: no condition).
    QString company;
    QStringList locations; // the location memo's codes
    QString customer;
    QString currency;
    QString customerGroup;
    QString collector;
    bool byName = false; // "Ordenado por" "Nombre" (else "Código"); the detail only
};

QStringList receivablesAgingSelection(const ReceivablesAgingParams &p);
QStringList receivablesAgingDetailLines(const ReceivablesAgingParams &p);
QStringList receivablesAgingSummaryLines(const ReceivablesAgingParams &p);

} // namespace rbi::report
