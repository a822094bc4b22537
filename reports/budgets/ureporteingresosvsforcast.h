#pragma once
// "Ingresos Vs Forcast": for one month of one year, the month's income budget
// beside the income actually taken in from the 1st of the month up to a
// chosen day, per company or per division.
//
// Parameters: "Año" (`editano`), "Mes" (`cbbMes`, required: its name picks
// the budget columns), "Hasta el día" (`editdia`: today's day when the window
// opens; an empty day is filled with today's before the run; otherwise a
// whole number from 1 to 31), "Compañía" (`dblcompania`), "División"
// (`dbldivision`) and "Agrupado Por" (`rggrupo`: "Compañía", "División";
// "División" chosen). "Limpiar" clears the two lookups only.
//
// "Imprimir" opens `qryRepDivision` over the income budget view of the level
// (one row per company or division budgeted in the year) with twelve
// correlated sub-selects of the actual income of the same key: cash sales,
// cash returns, initial payments, ordinary and legal collections and
// late-payment charges, and the "NDC" receivable documents split the same
// way. The template receives "ano", "mes", "diasmes" (business days of the
// month), "dia" and, per division, "grupo".

#include "common/report/dayfield.h"
#include "common/report/lookupchain.h"
#include "common/report/monthlist.h"
#include "common/report/reportlevel.h"
#include "common/report/reportparameter.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"

class QLineEdit;

namespace rbi {

class TFReporteIngresosvsForcast : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFReporteIngresosvsForcast(QWidget *parent = nullptr);
    ~TFReporteIngresosvsForcast() override;

    static ui::WindowIdentity windowIdentity();

    report::YearField ano;
    report::MonthList mes;
    report::DayField dia;
    report::LookupChain lookups;
    report::LevelTable niveles;
    data::DataSet qryRepDivision;

protected:
    void run() override;
    void limpiar() override;
    void checkParameters() override;
};

} // namespace rbi
