// The window kinds of the inventory and purchasing reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"
#include "reports/budgets/urepinventarioactualmulticompanias.h"
#include "reports/budgets/ureppedidosugerido.h"
#include "reports/budgets/ureporteordenescompras.h"

namespace rbi {

void registerInventoryWindows()
{
    registerWindow<TFRepInventarioActualMultiCompanias>();
    registerWindow<Tfreppedidosugerido>();
    registerWindow<TFReporteOrdenesCompras>();
}

} // namespace rbi
