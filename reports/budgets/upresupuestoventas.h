#pragma once
// TFPresupuestoVentas: entry of the monthly sales budget ("Presupuesto de
// Ventas"). The manager chooses a month, a year and a company; leaving the
// company field prepares that month (the company row, one row per division
// and one row per location, created when missing, in one transaction) and
// loads the location rows into the grid, where cash and credit are typed per
// location. Each saved or deleted row rewrites the company and division
// totals in the same commit; an abandoned or failed edit rolls back (see
// BudgetEntryWindow).
//
// The totals are always written for the company, year and month whose rows
// the grid shows (the ones prepared last), never for values typed in the
// fields since, so a changed year or month cannot put the grid's figures
// into another month's totals.

#include "common/ui/windowidentity.h"
#include "reports/budgets/budgetentrywindow.h"

#include <memory>

namespace rbi {

class TFPresupuestoVentas : public budget::BudgetEntryWindow {
    Q_OBJECT
public:
    static ui::WindowIdentity windowIdentity();

    explicit TFPresupuestoVentas(QWidget *parent = nullptr);
    ~TFPresupuestoVentas() override;

    // Data sets (all on the OLE DB connection).
    data::DataSet *qrypresupuesto_localidad_compania() const;

    // Handlers.
    void FormCreate();
    void editanoExit() override;
    void cbbMesExit() override;
    void UpdatePresupuestoCompania();
    void UpdatePresupuestoDivision();

protected:
    void prepare(const budget::BudgetMonth &month) override;
    void rowSaved(data::DataSet &row) override;
    void rowDeleting(data::DataSet &row) override;
    void rowDeleted(data::DataSet &row) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
