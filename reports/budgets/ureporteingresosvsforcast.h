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

#include "common/report/lookupchain.h"
#include "common/report/monthlist.h"
#include "common/report/reportlevel.h"
#include "common/report/reportparameter.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"

class QLineEdit;

namespace rbi {

// "Hasta el día" (`editdia`): the last day of the month that counts.
class DayField : public report::ReportParameter {
public:
    explicit DayField(QWidget *window);
    QLineEdit *edit() const { return m_edit; }
    QList<QWidget *> widgets() const override;
    void reset() override;
    // Fills an empty day with today's, then refuses anything but a whole
    // number 1..31 (focus back on the field).
    void check() const override;
    // Refuses a day the month does not have (31 in November, 29 in February
    // of a common year), focus back on the field.
    void checkWithin(int year, int month) const;
    // The checked day for splicing: the typed digits ("07"), or the number.
    QString spliced() const;
    QString describe(const QString &label) const override;

private:
    QLineEdit *m_edit;
};

class TFReporteIngresosvsForcast : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFReporteIngresosvsForcast(QWidget *parent = nullptr);
    ~TFReporteIngresosvsForcast() override;

    static ui::WindowIdentity windowIdentity();

    report::YearField ano;
    report::MonthList mes;
    DayField dia;
    report::LookupChain lookups;
    report::LevelTable niveles;
    data::DataSet qryRepDivision;

protected:
    void run() override;
    void limpiar() override;
    void checkParameters() override;
};

} // namespace rbi
