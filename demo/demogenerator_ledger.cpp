// The general ledger's entries over the days of their month.

#include "demo/demogenerator_p.h"

namespace rbi::demo {

// The ledger is posted per location and month; each entry then moves to a
// day of its month between the 1st and the day it was posted on (the month's
// last day, or today in the current month). The day follows from the entry's
// key, so the database stays the same for the same options and the random
// stream of the data generated after the ledger is untouched.
void DemoGenerator::spreadLedgerDates()
{
    m_db.exec("UPDATE transacciones_contables"
              "   SET fecha = julianday(date(fecha, 'start of month'))"
              "             + ((numero * 7919 + unicode(tdo_codigo) * 104729 + CAST(cia_codigo AS INTEGER) * 1299709)"
              "                % (CAST(round(fecha - julianday(date(fecha, 'start of month'))) AS INTEGER) + 1))");
}

} // namespace rbi::demo
