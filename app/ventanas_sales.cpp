// The window kinds of the sales analyses (billing movements, history, salesperson, projection, forecast) reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

namespace rbi {

void registerSalesWindows()
{
}

} // namespace rbi
