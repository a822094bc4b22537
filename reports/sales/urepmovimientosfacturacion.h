#pragma once
// "Reporte de Movimientos de Facturación" and its location-group variant
// "Reporte de Movimientos de Facturación (GL)": every sold article of the
// invoices and every returned article of the sales returns (status not 'R',
// locations that count for statistics) within a date range, in one result
// (`tipo` 0 for an invoice line, 1 for a return line), written to the
// spreadsheet "Reporte de Movimientos de Facturación.xlsx" from the template
// t_movimientosfacturacion.
//
// Parameters, top to bottom: "Compañía" (`editcia_codigo`/`editcompania`),
// "Localidad" (`mmoLocalidad`, one code per line), with the group flag
// "Grupo Loc." (`editglo_codigo`/`editgrupo`), "Tipo Documento"
// (`edittdo_codigo`/`editdocumento`), "Desde Fecha" (`editfac_fechad`) and
// "Hasta Fecha" (`editfac_fechah`); "Ordenado por" (`rgOrden`) is shown
// disabled. An empty field restricts nothing; an empty date leaves that end
// of the range open and is filled with today when the window becomes active.
// "Limpiar" empties every field.
//
// Both windows share this class: the variant only adds the group field and
// its condition in both halves of the union; template, named value "fecha"
// and output file are the same, so either run replaces the other's file.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"
#include "reports/sales/billingmovementssql.h"

namespace rbi::report {
class LocationMemo;
}
namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class BillingMovementsWindow : public report::ReportWindow {
    Q_OBJECT
public:
    ~BillingMovementsWindow() override;

    // What the fields ask for, as the statement takes it (billingmovementssql.h).
    report::BillingMovementsParameters parameters() const;

    bool withLocationGroup() const { return m_withGroup; }

    report::CodeField compania;
    report::CodeField grupo; // only with the location group
    report::LocationMemo *mmoLocalidad;
    report::CodeField documento;
    report::DateRangeField fechas;
    ui::RadioGroup *rgOrden;
    data::DataSet qryReporte;

protected:
    BillingMovementsWindow(const ui::WindowIdentity &identity, bool withLocationGroup, QWidget *parent);

    void run() override;
    void limpiar() override;
    void onActivate() override;

private:
    void ReporteDetallado();

    bool m_withGroup;
};

class Tfrepmovimientosfacturacion : public BillingMovementsWindow {
    Q_OBJECT
public:
    explicit Tfrepmovimientosfacturacion(QWidget *parent = nullptr);
    static ui::WindowIdentity windowIdentity();
};

class TfrepmovimientosfacturacionGL : public BillingMovementsWindow {
    Q_OBJECT
public:
    explicit TfrepmovimientosfacturacionGL(QWidget *parent = nullptr);
    static ui::WindowIdentity windowIdentity();
};

} // namespace rbi
