#pragma once
// TFPresupuestoIngresos: entry of the monthly income budget ("Presupuesto de
// Ingresos"). The manager chooses a month, a year and a company; leaving the
// company field prepares that month (one row per location of the company,
// created when missing, all in one transaction) and loads the rows into the
// grid, where cash sales, initial payments, collections and late charges are
// typed per location; the location's total follows on every save.
//
// A row created by the preparation proposes as its cash sales the cash sales
// of the same location and month in the sales budget (0 when there is none);
// existing rows keep their amounts. Leaving the year or the month empties the
// grid until the company field is left again. Editing rules (transactions,
// refused insertions, failed saves) are those of BudgetEntryWindow.

#include "common/ui/windowidentity.h"
#include "reports/budgets/budgetentrywindow.h"

#include <memory>

namespace rbi {

class TFPresupuestoIngresos : public budget::BudgetEntryWindow {
    Q_OBJECT
public:
    static ui::WindowIdentity windowIdentity();

    explicit TFPresupuestoIngresos(QWidget *parent = nullptr);
    ~TFPresupuestoIngresos() override;

    // The grid's data set and the company's locations.
    data::DataSet *qrypresupuesto_localidad() const;
    data::DataSet *qrylocalidades() const;

    void FormCreate();
    void editanoExit() override;
    void cbbMesExit() override;
    // The cash sales budgeted for a location of the current location's
    // company and division in the month being prepared (0 when none).
    double GetVentaContado(const QString &locCodigo);

protected:
    void prepare(const budget::BudgetMonth &month) override;
    void rowSaved(data::DataSet &row) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
