// The windows of reports/budgets/ (budget entry and reports, income versus
// budget, inventory, suggested order, purchase orders): one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

#include "reports/budgets/upresupuestoingresos.h"
#include "reports/budgets/upresupuestoventas.h"
#include "reports/budgets/urepinventarioactualmulticompanias.h"
#include "reports/budgets/ureporteingresosvsforcast.h"
#include "reports/budgets/ureporteordenescompras.h"
#include "reports/budgets/ureportepresupuestoventas.h"
#include "reports/budgets/ureppedidosugerido.h"

namespace rbi {

void registerBudgetWindows()
{
    registerWindow<TFPresupuestoVentas>();
    registerWindow<TFPresupuestoIngresos>();
    registerWindow<TFReportePresupuestoVentas>();
    registerWindow<TFReportePresupuestoIngresos>();
    registerWindow<TFReporteIngresosvsForcast>();
    registerWindow<TFRepInventarioActualMultiCompanias>();
    registerWindow<Tfreppedidosugerido>();
    registerWindow<TFReporteOrdenesCompras>();
}

} // namespace rbi
