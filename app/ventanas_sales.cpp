// The window kinds of the sales analyses (billing movements, history, salesperson, projection, forecast) reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

#include "reports/sales/ureporteventaspormes.h"
#include "reports/sales/urepmovimientosfacturacion.h"
#include "reports/sales/urepventasporvendedor.h"

namespace rbi {

void registerSalesWindows()
{
    registerWindow<Tfrepmovimientosfacturacion>();
    registerWindow<TfrepmovimientosfacturacionGL>();
    registerWindow<TFReporteVentasporMes>();
    registerWindow<TFRepVentasporVendedor>();
}

} // namespace rbi
