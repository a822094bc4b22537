#pragma once
// "Histórico de Ventas": the sales and the returns of one calendar year month
// by month, ready-made in the suite's monthly summary views, per company,
// division, location, or location within its location group.
//
// Parameters: "Año" (`editano`), "Compañía" (`dblcompania`), "División"
// (`dbldivision`), "Grupo Localidad" (`dblgrupolocalidad`), "Agrupado Por"
// (`rggrupo`: "Compañía", "División" (default), "Localidad", "Grupo
// Localidad") and "Formato" (`rgtipo`: "Con Itbis", "Sin Itbis"). Each level
// filters by the lookups it uses (see kNiveles in the source); "Formato"
// chooses only the template and the file. "Imprimir" (`btn1`) opens the
// monthly returns (`qryRepDevolucionesLocalidad`) and sales
// (`qryRepLocalidad`), hands them with the named values "ano" and
// "grupolocalidad" ("TODAS" when no group is chosen) to the level's template
// and writes the level's file, also when there are no rows. "Limpiar"
// (`btn2`) clears the three lookups; the year and the radio groups stay.

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"
#include "reports/sales/saleshistorysql.h"

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFReporteVentasporMes : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFReporteVentasporMes(QWidget *parent = nullptr);
    ~TFReporteVentasporMes() override;
    static ui::WindowIdentity windowIdentity();

    // The levels of `rggrupo` in order: filters, order line, sources (sales
    // view, returns view) and outputs ("Con Itbis", "Sin Itbis").
    static const QList<report::ReportLevel> &levelTable();

    // What the fields ask for, as the statements take it (after the checks).
    report::SalesHistoryParameters parameters() const;

    report::YearField editano;
    report::LookupChain lookups;
    report::LevelTable rggrupo;
    ui::RadioGroup *rgtipo;
    data::DataSet qryRepLocalidad;
    data::DataSet qryRepDevolucionesLocalidad;

protected:
    void run() override;
    void limpiar() override;
};

} // namespace rbi
