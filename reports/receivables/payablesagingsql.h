#pragma once
// The statements of the payables aging across companies ("Antiguedad de
// Saldo Cuentas por Pagar"), as pure functions of the fields: the open
// purchases (balance above 0.05, not rejected) dated up to the cut-off date
// :cxc_fecha, each balance in the age bucket of (cut-off − due date); the
// bucket parameters are CutOffDateField::params().
//
//   detail   one row per instalment, ordered by supplier code or name;
//   summary  one row per company, location, supplier and currency.

#include <QString>
#include <QStringList>

namespace rbi::report {

struct PayablesAgingParams {
    // The fields as typed ("" or blanks: no condition).
    QString company;
    QStringList locations; // the location memo's codes
    QString currency;
    bool byName = false; // "Ordenado por" "Nombre" (else "Código"); the detail only
};

QStringList payablesAgingSelection(const PayablesAgingParams &p);
QStringList payablesAgingDetailLines(const PayablesAgingParams &p);
QStringList payablesAgingSummaryLines(const PayablesAgingParams &p);

} // namespace rbi::report
