/*
 * Declares two budget report windows, sales and income, that differ only in the configuration they
 * pass to BudgetReportWindow. Each gives its menu entry and eight workbooks: four levels, each in
 * a Resumido and a Detallado form. It also names three views, one for the base budget, one per
 * division and one per division and location. levelOutputs groups the declared workbooks by level
 * caption in a fixed order. The rggrupo captions in each windowIdentity must match the captions
 * listed there exactly.
 */
#include "reports/budgets/ureportepresupuestoventas.h"

namespace rbi {

namespace {

// The declared files per level (Compañía, División, Localidad, Grupo
// Localidad), per format.
QList<QList<report::LevelOutput>> levelOutputs(const ui::WindowIdentity &identity)
{
    // The outer list follows the fixed order Compañía, División, Localidad, Grupo Localidad. Each
    // inner list holds the workbooks whose rggrupo tag names that level, which is two per level in
    // both windows.
    QList<QList<report::LevelOutput>> levels;
    // fromUtf8 turns the byte literals into QString, because two of the captions contain non-ASCII
    // letters.
    for (const char *level : {"Compañía", "División", "Localidad", "Grupo Localidad"})
        levels << report::declaredOutputs(identity.outputs, QString::fromUtf8(level));
    return levels;
}

} // namespace

// Eight workbooks, each tagged with its level (rggrupo) and its format (rgtipo) so they can be
// picked by both.
ui::WindowIdentity TFReportePresupuestoVentas::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniReportedePresupuestodeVentas1"),
                              QStringLiteral("TFReportePresupuestoVentas"), QStringLiteral("FReportePresupuestoVentas"),
                              QStringLiteral("Presupuesto de Ventas"))
        .inMenu(QStringLiteral("mniDefinicin2"), 40, QStringLiteral("Reporte de Presupuesto de Ventas"))
        .writes({ui::workbook(QStringLiteral("t_preventa_compania.xls"),
                              QStringLiteral("Presupuesto de Ventas Compania.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preventa_compania_detalle.xls"),
                              QStringLiteral("Presupuesto de Ventas Compania - Credito y Contado.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Detallado")}),
                 ui::workbook(QStringLiteral("t_preventa_division.xls"),
                              QStringLiteral("Presupuesto de Ventas Division.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preventa_division_detalle.xls"),
                              QStringLiteral("Presupuesto de Ventas Division - Credito y Contado.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Detallado")}),
                 ui::workbook(QStringLiteral("t_preventas_localidad.xls"),
                              QStringLiteral("Presupuesto de Ventas Localidad.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preventas_localidad_detalle.xls"),
                              QStringLiteral("Presupuesto de Ventas Localidad - Credito y Contado.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Detallado")}),
                 ui::workbook(QStringLiteral("t_preventa_grupolocalidad.xls"),
                              QStringLiteral("Presupuesto de Ventas por Grupo de Localidad.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preventas_grupolocalidad_detalle.xls"),
                              QStringLiteral("Presupuesto de Ventas por Grupo de Localidad - Credito y Contado.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Detallado")})});
}

// The detailed files are named for the budget's credit and cash split.
budget::BudgetReportConfig TFReportePresupuestoVentas::config()
{
    // The three views come in the order base, per division, per division and location, and
    // levelOutputs reads the same identity's workbooks.
    return {windowIdentity(), QStringLiteral("viewpresupuesto_venta"), QStringLiteral("viewpresupuesto_venta_division"),
            QStringLiteral("viewpresupuesto_venta_division_localidad"), levelOutputs(windowIdentity())};
}

// All behaviour comes from BudgetReportWindow; this window supplies only its configuration.
TFReportePresupuestoVentas::TFReportePresupuestoVentas(QWidget *parent)
    : budget::BudgetReportWindow(config(), parent)
{ }

// The same eight-workbook layout as the sales window, with income templates; the detailed files
// are named "Detallado".
ui::WindowIdentity TFReportePresupuestoIngresos::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniReportedePresupuestodeIngresos1"),
                              QStringLiteral("TFReportePresupuestoIngresos"),
                              QStringLiteral("FReportePresupuestoIngresos"), QStringLiteral("Presupuesto de Ingresos"))
        .inMenu(QStringLiteral("mniDefinicin2"), 50, QStringLiteral("Reporte de Presupuesto de Ingresos"))
        .writes({ui::workbook(QStringLiteral("t_preingresos_compania.xls"),
                              QStringLiteral("Presupuesto de Ingresos Compania.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preingresos_compania_detalle.xls"),
                              QStringLiteral("Presupuesto de Ingresos Compania - Detallado.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Detallado")}),
                 ui::workbook(QStringLiteral("t_preingresos_division.xls"),
                              QStringLiteral("Presupuesto de Ingresos Division.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preingresos_division_detalle.xls"),
                              QStringLiteral("Presupuesto de Ingresos Division - Detallado.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Detallado")}),
                 ui::workbook(QStringLiteral("t_preingresos_localidad.xls"),
                              QStringLiteral("Presupuesto de Ingresos Localidad.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preingresos_localidad_detalle.xls"),
                              QStringLiteral("Presupuesto de Ingresos Localidad - Detallado.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Detallado")}),
                 ui::workbook(QStringLiteral("t_preingresos_grupolocalidad.xls"),
                              QStringLiteral("Presupuesto de Ingresos por Grupo de Localidad.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Resumido")}),
                 ui::workbook(QStringLiteral("t_preingresos_grupolocalidad_detalle.xls"),
                              QStringLiteral("Presupuesto de Ingresos por Grupo de Localidad - Detallado.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Detallado")})});
}

budget::BudgetReportConfig TFReportePresupuestoIngresos::config()
{
    // Same three-view order as the sales configuration, using the income views.
    return {windowIdentity(), QStringLiteral("viewpresupuesto_ingreso"),
            QStringLiteral("viewpresupuesto_ingreso_division"),
            QStringLiteral("viewpresupuesto_ingreso_division_localidad"), levelOutputs(windowIdentity())};
}

// Like the sales window, this passes only its configuration.
TFReportePresupuestoIngresos::TFReportePresupuestoIngresos(QWidget *parent)
    : budget::BudgetReportWindow(config(), parent)
{ }

} // namespace rbi
