// The window kinds of the budget entry and budget reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

#include "reports/budgets/upresupuestoingresos.h"
#include "reports/budgets/ureportepresupuestoventas.h"

namespace rbi {

void registerBudgetWindows()
{
    registerWindow<TFPresupuestoIngresos>();
    registerWindow<TFReportePresupuestoVentas>();
    registerWindow<TFReportePresupuestoIngresos>();
}

} // namespace rbi
