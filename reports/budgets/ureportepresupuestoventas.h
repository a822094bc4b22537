#pragma once
// TFReportePresupuestoVentas: the sales budget of a year ("Presupuesto de
// Ventas") per company, division, location or location group, "Resumido" or
// "Detallado" (credit and cash). See BudgetReportWindow.

#include "reports/budgets/budgetreportwindow.h"

namespace rbi {

class TFReportePresupuestoVentas : public budget::BudgetReportWindow {
    Q_OBJECT
public:
    static ui::WindowIdentity windowIdentity();
    static budget::BudgetReportConfig config();
    explicit TFReportePresupuestoVentas(QWidget *parent = nullptr);
};

// TFReportePresupuestoIngresos: the income budget of a year ("Presupuesto de
// Ingresos"), the same window over the income budget's views and templates.
class TFReportePresupuestoIngresos : public budget::BudgetReportWindow {
    Q_OBJECT
public:
    static ui::WindowIdentity windowIdentity();
    static budget::BudgetReportConfig config();
    explicit TFReportePresupuestoIngresos(QWidget *parent = nullptr);
};

} // namespace rbi
