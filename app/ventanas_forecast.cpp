// The window kinds of the forecast reports (sales projection, sales versus
// budget, income versus budget): one line per window.

#include "app/windowregistry.h"

#include "reports/budgets/ureporteingresosvsforcast.h"
#include "reports/sales/ureporteventasvsforcast.h"
#include "reports/sales/urepproyeccionventas.h"

namespace rbi {

void registerForecastWindows()
{
    registerWindow<TfRepProyeccionVentas>();
    registerWindow<TFReporteVentasvsForcast>();
    registerWindow<TFReporteIngresosvsForcast>();
}

} // namespace rbi
