#pragma once
// TFPresupuestoVentas: entry of the monthly sales budget ("Presupuesto de
// Ventas"). The manager chooses a month, a year and a company; leaving the
// company field prepares that month (the company row, one row per division
// and one row per location, created when missing, in one transaction) and
// loads the location rows into the grid, where cash and credit are typed per
// location. Each saved or deleted row rewrites the company and division
// totals in the same commit; an abandoned edit rolls back.
//
// The totals are always written for the company, year and month whose rows
// the grid shows (the ones prepared last), never for values typed in the
// fields since, so a changed year or month cannot put the grid's figures
// into another month's totals.

#include "common/ui/childwindow.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace rbi::data { class DataSet; }
namespace rbi::ui { class DataGrid; class LookupComboBox; }

namespace rbi {

class TFPresupuestoVentas : public ui::ChildWindow {
    Q_OBJECT
public:
    explicit TFPresupuestoVentas(QWidget *parent = nullptr);
    ~TFPresupuestoVentas() override;

    // Fields.
    QComboBox *cbbMes() const;
    QLineEdit *editano() const;
    ui::LookupComboBox *dblcompania() const;
    ui::DataGrid *dbg1() const;

    // Data sets (all on the OLE DB connection).
    data::DataSet *qrycompanias() const;
    data::DataSet *qrypresupuesto_localidad_compania() const;

    // Handlers.
    void FormCreate();
    void dblcompaniaExit();   // prepares the month and loads the grid
    void editanoExit();
    void cbbMesExit();
    void UpdatePresupuestoCompania();
    void UpdatePresupuestoDivision();

protected:
    void onActivate() override;
    void onClose() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
