#include "reports/budgets/ureportepresupuestoventas.h"

namespace rbi {

namespace {

report::LevelOutput salida(const char *plantilla, const char *archivo)
{
    return {QStringLiteral("/template/") + QString::fromUtf8(plantilla), QString::fromUtf8(archivo)};
}

} // namespace

ui::WindowIdentity TFReportePresupuestoVentas::windowIdentity()
{
    return {QStringLiteral("mniReportedePresupuestodeVentas1"), QStringLiteral("TFReportePresupuestoVentas"),
            QStringLiteral("FReportePresupuestoVentas"), QStringLiteral("Presupuesto de Ventas")};
}

// The detailed files are named for the budget's credit and cash split.
budget::BudgetReportConfig TFReportePresupuestoVentas::config()
{
    return {windowIdentity(),
            QStringLiteral("viewpresupuesto_venta"),
            QStringLiteral("viewpresupuesto_venta_division"),
            QStringLiteral("viewpresupuesto_venta_division_localidad"),
            {{salida("t_preventa_compania.xls", "Presupuesto de Ventas Compania.xls"),
              salida("t_preventa_compania_detalle.xls", "Presupuesto de Ventas Compania - Credito y Contado.xls")},
             {salida("t_preventa_division.xls", "Presupuesto de Ventas Division.xls"),
              salida("t_preventa_division_detalle.xls", "Presupuesto de Ventas Division - Credito y Contado.xls")},
             {salida("t_preventas_localidad.xls", "Presupuesto de Ventas Localidad.xls"),
              salida("t_preventas_localidad_detalle.xls", "Presupuesto de Ventas Localidad - Credito y Contado.xls")},
             {salida("t_preventa_grupolocalidad.xls", "Presupuesto de Ventas por Grupo de Localidad.xls"),
              salida("t_preventas_grupolocalidad_detalle.xls",
                     "Presupuesto de Ventas por Grupo de Localidad - Credito y Contado.xls")}}};
}

TFReportePresupuestoVentas::TFReportePresupuestoVentas(QWidget *parent)
    : budget::BudgetReportWindow(config(), parent)
{ }

ui::WindowIdentity TFReportePresupuestoIngresos::windowIdentity()
{
    return {QStringLiteral("mniReportedePresupuestodeIngresos1"), QStringLiteral("TFReportePresupuestoIngresos"),
            QStringLiteral("FReportePresupuestoIngresos"), QStringLiteral("Presupuesto de Ingresos")};
}

budget::BudgetReportConfig TFReportePresupuestoIngresos::config()
{
    return {windowIdentity(),
            QStringLiteral("viewpresupuesto_ingreso"),
            QStringLiteral("viewpresupuesto_ingreso_division"),
            QStringLiteral("viewpresupuesto_ingreso_division_localidad"),
            {{salida("t_preingresos_compania.xls", "Presupuesto de Ingresos Compania.xls"),
              salida("t_preingresos_compania_detalle.xls", "Presupuesto de Ingresos Compania - Detallado.xls")},
             {salida("t_preingresos_division.xls", "Presupuesto de Ingresos Division.xls"),
              salida("t_preingresos_division_detalle.xls", "Presupuesto de Ingresos Division - Detallado.xls")},
             {salida("t_preingresos_localidad.xls", "Presupuesto de Ingresos Localidad.xls"),
              salida("t_preingresos_localidad_detalle.xls", "Presupuesto de Ingresos Localidad - Detallado.xls")},
             {salida("t_preingresos_grupolocalidad.xls", "Presupuesto de Ingresos por Grupo de Localidad.xls"),
              salida("t_preingresos_grupolocalidad_detalle.xls",
                     "Presupuesto de Ingresos por Grupo de Localidad - Detallado.xls")}}};
}

TFReportePresupuestoIngresos::TFReportePresupuestoIngresos(QWidget *parent)
    : budget::BudgetReportWindow(config(), parent)
{ }

} // namespace rbi
