#pragma once
// "Reporte de Ventas por Vendedor": each salesperson's sales of one month of
// one year, cash and credit, as net amount, subtotal and cost, per company
// or per division, from the suite's monthly sales-per-salesperson views.
// The chosen month's columns are renamed to month-independent names
// (fac_neto_contado, fac_neto_credito, fac_subtotal_contado,
// fac_subtotal_credito, fac_costo_contado, fac_costo_credito), so that one
// template serves every month.
//
// Parameters: "Año" (`editano`), "Compañía" (`dblcompania`), "Mes"
// (`cbbMes`, required), "División" (`dbldivision`; it filters the division
// level only), "Agrupado Por" (`rggrupo`: "Compañía", "División" (default))
// and "Formato" (`rgtipo`: "Con Itbis", "Sin Itbis"). "Imprimir" (`btn1`)
// opens `qryRepLocalidad` and writes "Ventas por Vendedor CON Itbis.xlsx" or
// "... SIN Itbis.xlsx" (both levels write the same file) with the named values
// "ano" and "mes", also when there are no rows. "Limpiar" (`btn2`) clears the
// lookups and the month.

#include "common/report/lookupchain.h"
#include "common/report/monthlist.h"
#include "common/report/reportlevel.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"
#include "reports/sales/salesbysalespersonsql.h"

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFRepVentasporVendedor : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFRepVentasporVendedor(QWidget *parent = nullptr);
    ~TFRepVentasporVendedor() override;
    static ui::WindowIdentity windowIdentity();

    // The levels of `rggrupo` in order: filters, order line, source line and
    // outputs ("Con Itbis", "Sin Itbis").
    static const QList<report::ReportLevel> &levelTable();

    // What the fields ask for, as the statement takes it (after the checks).
    report::SalesBySalespersonParameters parameters() const;

    report::YearField editano;
    report::LookupChain lookups;
    report::MonthList cbbMes;
    report::LevelTable rggrupo;
    ui::RadioGroup *rgtipo;
    data::DataSet qryRepLocalidad;

protected:
    void run() override;
    void limpiar() override;
};

} // namespace rbi
