#pragma once
// "Reporte de Proyeccion de Ventas": for one month of one year, one row per
// division with the month's sales so far (subtotal, net and cost, each in
// total, cash and credit) beside the month's sales budget, written to a
// spreadsheet whose template projects the month's close.
//
// Parameters: "Año" (`editano`), "Compañía" (`dblcompania`), "Mes"
// (`cbbMes`, required: its name picks the month's columns), "División"
// (`dbldivision`), "Formato" (`rgtipo`: "Con Itbis", "Sin Itbis") and the
// hidden "Agrupado Por" (`rggrupo`), always "División". "Limpiar" clears the
// company and division choices only, as the sister year-based reports do.
//
// "Imprimir" opens `qryDatos` over viewfactura_resumen_mes_division left
// joined with the division budget view and hands the template the named
// values "ano", "mes", "diastrabajados" (today's day of the month, whatever
// month was chosen), "diashabiles" (business days of the chosen month),
// "diastranscurridos" (days of the chosen month already elapsed: the whole
// month when it is past, today's day when it is the current month, 0 when
// it has not begun) and "diascalendario" (the month's calendar days). The
// default templates project with the last two, which always describe the
// same month.

#include "common/report/lookupchain.h"
#include "common/report/monthlist.h"
#include "common/report/reportlevel.h"
#include "common/report/reportwindow.h"
#include "common/report/yearfield.h"
#include "data/dataset.h"

#include <QDate>

namespace rbi {

class TfRepProyeccionVentas : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TfRepProyeccionVentas(QWidget *parent = nullptr);
    ~TfRepProyeccionVentas() override;

    static ui::WindowIdentity windowIdentity();

    // Days of month/year elapsed on `today`: all of them for a past month,
    // today's day for the current month, 0 for a month still to come.
    static int diasTranscurridos(int year, int month, const QDate &today);

    report::YearField ano;
    report::LookupChain lookups;
    report::MonthList mes;
    report::LevelTable niveles;
    ui::RadioGroup *rgtipo;
    data::DataSet qryDatos;

protected:
    void run() override;
    void limpiar() override;

private:
    // ReporteDivision: the statement of the chosen month, the named values,
    // the output.
    void ReporteDivision();
};

} // namespace rbi
