// The window kinds of the budget entry and budget reports reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

namespace rbi {

void registerBudgetWindows()
{
}

} // namespace rbi
