// The window kinds of the ledger and payroll reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

namespace rbi {

void registerLedgerWindows()
{
}

} // namespace rbi
