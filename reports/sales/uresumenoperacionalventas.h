#pragma once
// "Resumen Operacional de Ventas": a one-page band report of the session
// company's sales between two dates: sales, cost and gross margin of cash and
// of credit sales, the returns of each kind, the net figures after returns,
// and general totals with the amount collected through income receipts, the
// initial payments received and refunded and the promissory notes.
//
// Parameters: "Localidad" (`chklstlocalidad`, the user's locations; none
// checked restricts nothing), "Vendedor" (`editven_codigo`/`editvendedor`),
// "Fecha Inicio" (`editfechainicio`) and "Fecha Fin" (`editfechafin`),
// typed dd/mm/yyyy. "Imprimir" (`btn1`) runs four statements:
//  - `qryVentas`: one row per sale kind (`tdo_afecta_cxc`), which drives
//    the report's group `pgrp1`;
//  - `qryDevoluciones`: the returns per kind, once for the general totals and
//    again per group while printing (its sub-report shows the group's kind);
//  - the collections total and the refunded initials total on the data
//    module's `qryUtility`, kept in aCobrado and aInicialesDevueltos.
// The salesperson restricts sales and returns only. A sale kind whose net
// total is zero prints its percentages as 0.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/reportwindow.h"
#include "common/report/userlocationslist.h"
#include "data/dataset.h"
#include "reports/sales/operationalsummarysql.h"

#include <QDate>
#include <QStringList>

namespace rbi::output {
class BandReport;
class Label;
class Memo;
} // namespace rbi::output

namespace rbi {

class TFResumenOperacionalVentas : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFResumenOperacionalVentas(QWidget *parent = nullptr);
    ~TFResumenOperacionalVentas() override;

    static ui::WindowIdentity windowIdentity();

    // Button and field handlers ("Imprimir" runs through the base: checks,
    // then run() under a ReportRun).
    void btn1Click() { btnImprimirClick(); }
    void editven_codigoExit();

    // The report (laid out once, with the window); its figures are set by
    // run() and the band handlers below.
    output::BandReport &rep1() const { return *m_rep1; }

    void pgrphdrbnd1BeforePrint();
    void pgrpftrbnd1BeforePrint();
    void psmrybnd2BeforePrint();

    // Window state of a run (see the class comment).
    QStringList aSLLocalidad; // location codes, in the order of chklstlocalidad
    double aVentas = 0;
    double aCostoVentas = 0;
    double aDevoluciones = 0;
    double aCostoDevoluciones = 0;
    double aCobrado = 0;
    double aInicialesDevueltos = 0;

protected:
    void run() override;

private:
    void FormCreate();
    // What the fields ask for, as the statements take it.
    report::OperationalSummaryParameters parameters() const;

    report::UserLocationsList localidades;
    report::CodeField vendedor;
    report::DateRangeField fechas; // editfechainicio / editfechafin

    data::DataSet qryVentas;
    data::DataSet qryDevoluciones;
    QList<QPair<QString, QVariant>> m_fechas; // the run's dates as fechainicio, fechafin

    output::BandReport *m_rep1 = nullptr; // child of the window
    output::Label *lblRangoFecha = nullptr;
    output::Memo *memfiltro = nullptr;
};

} // namespace rbi
