// The window kinds of the receivables and collections reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

namespace rbi {

void registerReceivablesWindows()
{
}

} // namespace rbi
