// The window kinds of the program, keyed by the menu item that opens each:
// the windows of app/ and common/ here, those of each folder of reports/ in
// app/ventanas_<folder>.cpp.

#include "app/windowregistry.h"

#include "app/uperfilesusuarios.h"
#include "common/udiashabilesmes.h"

namespace rbi {

void registerAllWindows()
{
    registerWindow<TFPerfilesUsuarios>();
    registerWindow<Tfdiashabilesmes>();
    registerSalesWindows();
    registerBudgetWindows();
    registerReceivablesWindows();
    registerLedgerWindows();
}

} // namespace rbi
