#pragma once
// "Reporte de Ventas vs Forcast": for one year, the monthly sales and returns
// beside the monthly sales budget (total, credit and cash per month), per
// company, division, location or location ordered within its group, written
// to a spreadsheet chosen by level and "Formato".
//
// Parameters: "Año" (`editano`), "Compañía" (`dblcompania`), "División"
// (`dbldivision`), "Grupo Localidad" (`dblgrupolocalidad`), "Agrupado Por"
// (`rggrupo`: "Compañía", "División", "Localidad", "Grupo Localidad";
// "División" chosen) and "Formato" (`rgtipo`). "Limpiar" clears the three
// lookups; the year and both radio groups keep their values.
//
// "Imprimir" opens
//  - `qryRepDevolucionesLocalidad`: the level's monthly returns view;
//  - `qryRepLocalidad`: the level's monthly sales view with 36 correlated
//    sub-selects over the level's budget view (total, credit and cash for
//    every month), null where no budget row exists. A location's budget is
//    summed over the divisions it was budgeted under in the year, so that a
//    location moved between divisions still gives one figure per month.
// and hands them to the template with the named values "ano" and, at the
// location levels, "grupolocalidad" ("TODAS" when no group is chosen).
// The "Grupo Localidad" level orders by company, group and location name so
// that each group's locations come together.

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"

namespace rbi {

class TFReporteVentasvsForcast : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFReporteVentasvsForcast(QWidget *parent = nullptr);
    ~TFReporteVentasvsForcast() override;

    static ui::WindowIdentity windowIdentity();

    report::YearField ano;
    report::LookupChain lookups;
    report::LevelTable niveles;
    ui::RadioGroup *rgtipo;
    data::DataSet qryRepLocalidad;
    data::DataSet qryRepDevolucionesLocalidad;

protected:
    void run() override;
    void limpiar() override;
};

} // namespace rbi
