#pragma once
// "Reporte de Ordenes de Compras": the purchase order lines of a date range,
// one row per line, optionally narrowed to a company, division, location
// group, location, supplier and item, and to lines with something received,
// pending or cancelled.
//
// Parameters: the organisation codes (OrganisationFields: "Compañía",
// "División", "Grupo Localidad", "Localidad"; each activation fills an empty
// company with the session's and an empty division with the division of the
// session's location), "Suplidor" (`editsup_codigo`/`editSuplidor`),
// "Artículo" (`editart_codigo`/`editarticulo`), "Fecha Inicio"
// (`edittri_fechad`) and "Fecha Fin" (`edittri_fechah`), `rgStatus`
// ("Todas", "Recibidas", "Pendientes", "Canceladas") and `rgFormato`
// (only "Detalle"). "Limpiar" empties the fields and sets "Todas"; the
// session defaults come back at once.
//
// "Imprimir" refuses an empty date ("STOP!!! Debe digitar una fecha de
// inicio y una fecha de fin", focus on it), then opens `qryReporte` over
// vieworden_compra_detalle and fills "/template/t_ordencompra_detallado.xls"
// into "Reporte de ordenes de compras detallado.xls" with the named value
// "fecha" ("DESDE EL d HASTA EL h"). The rows come in the view's order: the
// template lists them without group rows.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/organisationfields.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFReporteOrdenesCompras : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFReporteOrdenesCompras(QWidget *parent = nullptr);
    ~TFReporteOrdenesCompras() override;

    static ui::WindowIdentity windowIdentity();

    data::DataSet qryReporte;

protected:
    void run() override;
    void limpiar() override;

private:
    report::OrganisationFields organizacion;
    report::CodeField suplidor;
    report::CodeField articulo;
    report::DateRangeField fechas;
    ui::RadioGroup *rgStatus;
    ui::RadioGroup *rgFormato;
};

} // namespace rbi
