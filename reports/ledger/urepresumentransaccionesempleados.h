#pragma once
// "Resumen de Transacciones por Empleados": the payroll transactions of each
// employee totalled by transaction type over the payroll runs whose whole
// period lies inside a date range (a run from the 16th to the month's end
// counts for the 1st-to-end range, not for the 1st-to-15th one).
//
// Parameters, top to bottom: "Transaccion" (`editttr_codigo`/
// `edittransaccion`), "Nomina" (`edittno_codigo`/`editTipoNomina`), "Fecha
// Inicio" (`editnom_fecha_inicio`), "Fecha Fin" (`editnom_fecha_fin`),
// "Empleado" (`editemp_codigo`/`editempleado`), "Compañía"
// (`editcia_codigo`/`editcompania`, the company check) and "Localidad"
// (`memoLocalidad`, one location code per line). All start empty; "Limpiar"
// does nothing.
//
// "Imprimir" opens `qryTransacciones` on viewnomina through the `puntoventa`
// connection, one row per employee, company, location and transaction type,
// and exports it through the hidden grid `dbg1` to
// resumentransaccionesempleados.xlsx in the documents folder (not opened),
// then says where the file was written.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"

namespace rbi::output {
class ExportGrid;
}
namespace rbi::report {
class LocationMemo;
}

namespace rbi {

class TfrepResumenTransaccionesEmpleados : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TfrepResumenTransaccionesEmpleados(QWidget *parent = nullptr);
    ~TfrepResumenTransaccionesEmpleados() override;

    static ui::WindowIdentity windowIdentity();

protected:
    void run() override;
    void limpiar() override { }
    void onActivate() override;

private:
    report::CodeField transaccion;
    report::CodeField tipoNomina;
    report::DateRangeField fechas;
    report::CodeField empleado;
    report::CodeField compania;
    report::LocationMemo *memoLocalidad;

    data::DataSet qryTransacciones;
    output::ExportGrid *dbg1;
};

} // namespace rbi
