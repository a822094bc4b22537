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

namespace {

template <typename Window>
void ventana(const char *menuItem, const char *className, const char *objectName, const char *caption)
{
    WindowRegistry::add({QString::fromUtf8(menuItem), QString::fromUtf8(className),
                         QString::fromUtf8(objectName), QString::fromUtf8(caption),
                         [](QWidget *parent) -> QWidget * { return new Window(parent); },
                         std::is_base_of_v<report::ReportWindow, Window>});
}

} // namespace

void registerAllWindows()
{
    ventana<TFPresupuestoVentas>("mniPresupuestodeVentas1", "TFPresupuestoVentas", "FPresupuestoVentas", "Presupuesto de Ventas");
    ventana<TFPerfilesUsuarios>("GruposdeUsuarios1", "TFPerfilesUsuarios", "FPerfilesUsuarios", "Seguridad del Sistema");
    ventana<Tfdiashabilesmes>("mniDasHabiles1", "Tfdiashabilesmes", "fdiashabilesmes", "Días Habiles por mes");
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
