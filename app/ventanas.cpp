// The window kinds of the program: one line per window, keyed by the menu
// item that opens it. Add the window's header and its line below.

#include "app/windowregistry.h"

#include "app/uperfilesusuarios.h"
#include "common/udiashabilesmes.h"
#include "reports/budgets/upresupuestoventas.h"
#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"
#include "reports/receivables/urepantiguedadsaldosmulticompaniascxp.h"
#include "reports/sales/uresumenoperacionalventas.h"

namespace rbi {

void registerAllWindows()
{
    registerWindow<TFPresupuestoVentas>();
    registerWindow<TFPerfilesUsuarios>();
    registerWindow<Tfdiashabilesmes>();
    registerWindow<TFRepAntiguedadSaldosMultiCompanias>();
    registerWindow<TFResumenOperacionalVentas>();
    registerWindow<TFRepAntiguedadSaldosMultiCompaniasCXP>();
    registerSalesWindows();
    registerBudgetWindows();
    registerInventoryWindows();
    registerReceivablesWindows();
    registerLedgerWindows();
    registerForecastWindows();
}

} // namespace rbi
