#pragma once
// The two band reports of the ledger detail windows, laid out once when the
// window opens (the window sets the range caption before each print):
//
//  - layoutLedgerMovements(): `rDetalleCuenta`, each movement (date, type,
//    number, debit, credit, bank, bank account, location, document type)
//    under its account, the account's debit and credit sums below them;
//  - layoutLedgerDailyTotals(): `repfecha`, per account and date one line
//    per location with debit, credit and difference, sums below each date
//    and each account.
//
// In both the company is the outermost group (`grpCompania`), each company
// on pages of its own: the same account or location code of two companies
// (two sets of books, perhaps two currencies) never shares a block or a
// total. The movements report shows the group's header (the company code)
// when the window runs over every company. Both headings carry the standard
// filters memo, filled when the report prints.

#include <QObject>

namespace rbi::data {
class DataSet;
}
namespace rbi::output {
class BandReport;
class Label;
} // namespace rbi::output

namespace rbi::report {

struct LedgerDetailBand {
    output::BandReport *report = nullptr; // child of the owner
    output::Label *range = nullptr; // the range caption in its heading
};

LedgerDetailBand layoutLedgerMovements(QObject *owner, data::DataSet &rows);
LedgerDetailBand layoutLedgerDailyTotals(QObject *owner, data::DataSet &rows);

} // namespace rbi::report
