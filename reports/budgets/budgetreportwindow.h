#pragma once
// BudgetReportWindow: the yearly budget reports ("Presupuesto de Ventas",
// "Presupuesto de Ingresos"). One year of a budget, its twelve months side by
// side, written into a spreadsheet per company, division, location, or
// location within its group ("Agrupado Por", `rggrupo`), "Resumido" or
// "Detallado" ("Formato", `rgtipo`).
//
// The two windows differ only in what BudgetReportConfig holds: their
// identity, the three views, the templates and files of each level and
// format. Parameters: "Año" (`editano`), "Compañía" (`dblcompania`),
// "División" (`dbldivision`), "Grupo Localidad" (`dblgrupolocalidad`);
// buttons "Imprimir" (`btn1`) and "Limpiar" (`btn2`, which clears the three
// lists and keeps the year and the radio groups).
//
// The statement of a run: "select * from <view of the level>", "where ano = "
// + the checked year, the chosen filters the level uses (company; company and
// division; company, division and group), the level's order line. At
// "Grupo Localidad" the rows are ordered by company, group and location name,
// so that each group's locations come together. The template reads the data
// set by its name (`qryRepCompania`, `qryRepDivision`, `qryRepLocalidad`) and
// the named values "ano", "grupo" (division level) or "grupolocalidad"
// ("TODAS" when no group is chosen). An empty result still writes the file.

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"

namespace rbi::ui {
class RadioGroup;
}

namespace rbi::budget {

struct BudgetReportConfig {
    ui::WindowIdentity identity;
    // "viewpresupuesto_venta", "_division", "_division_localidad".
    QString companyView;
    QString divisionView;
    QString locationView;
    // Per level (Compañía, División, Localidad, Grupo Localidad), per format
    // (Resumido, Detallado): template and file.
    QList<QList<report::LevelOutput>> outputs;
};

class BudgetReportWindow : public report::ReportWindow {
    Q_OBJECT
public:
    BudgetReportWindow(const BudgetReportConfig &config, QWidget *parent);
    ~BudgetReportWindow() override;

    report::YearField ano;
    report::LookupChain chain;
    report::LevelTable levels;
    ui::RadioGroup *rgtipo;

    data::DataSet qryRepCompania;
    data::DataSet qryRepDivision;
    data::DataSet qryRepLocalidad;

    // The four procedures of the levels.
    void ReporteCompania();
    void ReporteDivision();
    void ReporteLocalidad();
    void ReporteGrupoLocalidad();

    // The data set the current level fills.
    data::DataSet &levelDataSet();

    static QList<report::ReportLevel> levelTable(const BudgetReportConfig &config);

protected:
    void run() override;
    void limpiar() override;

private:
    void report(int level, data::DataSet &ds, const QString &dataSetName, const QList<QPair<QString, QVariant>> &named);
    QString grupoLocalidad() const;
    BudgetReportConfig m_config;
};

} // namespace rbi::budget
