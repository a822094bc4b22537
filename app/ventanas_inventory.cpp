// The window kinds of the inventory and purchasing reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

namespace rbi {

void registerInventoryWindows()
{
}

} // namespace rbi
