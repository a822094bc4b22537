// The windows of reports/sales/ (billing movements, operational summary,
// sales history, salesperson, projection, sales versus budget): one line per
// window, registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

#include "reports/sales/urepmovimientosfacturacion.h"
#include "reports/sales/ureporteventaspormes.h"
#include "reports/sales/ureporteventasvsforcast.h"
#include "reports/sales/urepproyeccionventas.h"
#include "reports/sales/urepventasporvendedor.h"
#include "reports/sales/uresumenoperacionalventas.h"

namespace rbi {

void registerSalesWindows()
{
    registerWindow<Tfrepmovimientosfacturacion>();
    registerWindow<TfrepmovimientosfacturacionGL>();
    registerWindow<TFResumenOperacionalVentas>();
    registerWindow<TFReporteVentasporMes>();
    registerWindow<TFRepVentasporVendedor>();
    registerWindow<TfRepProyeccionVentas>();
    registerWindow<TFReporteVentasvsForcast>();
}

} // namespace rbi
