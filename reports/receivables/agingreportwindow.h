#pragma once
// The common part of the windows that age open balances at a cut-off date
// across companies (receivables, payables).
//
// It owns the parameters they share and their behaviour:
//  - "Compañía" (`editcia_codigo`, description `editcompania`) with the
//    company check, "Localidad" (`mmoLocalidad`), "Status"
//    (`editstc_codigo`/`editstatus`, ValidarStatusCliente), "Moneda"
//    (`editmon_codigo`/`editmoneda`, ValidarMoneda), "Fecha"
//    (`editcxc_fecha_corte`), the radio groups `rgTipo` ("Resumido",
//    "Detallado"), `rgOrden` ("Código", "Nombre") and `rgFecha` ("Fecha",
//    "Vence"; it changes nothing in the output), and the buttons
//    `btnImprimir` and `btnLimpiar`;
//  - activation fills an empty cut-off date from the server;
//  - "Imprimir" refuses an empty cut-off date ("Debe especificar una fecha
//    de corte."), parses it (a text that is no date stops the run before
//    any SQL) and runs GetResumen() or GetDetalle(), inside the ReportRun
//    of ReportWindow (busy cursor, buttons disabled, progress and cancel);
//  - "Limpiar" resets the cut-off date to the workstation's date and nothing
//    else (a window that also clears a field overrides limpiar()).
//
// A window adds its own fields, lays everything out with layoutParameters()
// (the option groups go below the rows) and composes its statements in
// GetResumen() and GetDetalle().

#include "common/report/codefield.h"
#include "common/report/cutoffdatefield.h"
#include "common/report/locationmemo.h"
#include "common/report/reportwindow.h"

#include <QList>

namespace rbi::ui {
class RadioGroup;
}

namespace rbi::report {

class AgingReportWindow : public ReportWindow {
    Q_OBJECT
protected:
    AgingReportWindow(const ui::WindowIdentity &identity, QWidget *parent = nullptr);

    // The rows in screen order, then the option groups rgTipo, rgOrden, rgFecha.
    void layoutParameters(const QList<Row> &rows);

    // rgTipo item 1 ("Detallado"); item 0 is "Resumido".
    bool detallado() const;
    // rgOrden item 1 ("Nombre"); item 0 is "Código".
    bool ordenPorNombre() const;

    void run() override;
    // "Limpiar": the cut-off date only.
    void limpiar() override;

    // The statements open with openQuery(query, lines,
    // editcxc_fecha_corte->params(), message): the cut-off date was checked
    // (filled, a date) before.
    virtual void GetResumen() = 0;
    virtual void GetDetalle() = 0;

    CodeField compania;
    LocationMemo *mmoLocalidad;
    CodeField status;
    CodeField moneda;
    CutOffDateField *editcxc_fecha_corte;
    ui::RadioGroup *rgTipo;
    ui::RadioGroup *rgOrden;
    ui::RadioGroup *rgFecha;
};

} // namespace rbi::report
