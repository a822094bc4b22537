#pragma once
// "Reporte de TeleMecadeo": the invoices of a date range with their current
// receivable balance, for telephone follow-up, narrowed by company,
// division, location group, location, credit or cash invoices, settled
// (balance up to 0.50) or unsettled customers, and to customers that carry a
// note of a given status. Into the spreadsheet t_telemercadeo with the named
// value "fecha"; an empty selection still writes the workbook.
//
// Each activation fills an empty company with the session's company and an
// empty division with the division of the session's location. "Limpiar"
// changes nothing. `rgventascobros` ("Ventas"/"Cobros") is shown but
// selects nothing.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/organisationfields.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFReporteTeleMercadeo : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFReporteTeleMercadeo(QWidget *parent = nullptr);
    static ui::WindowIdentity windowIdentity();

    report::OrganisationFields org;
    report::DateRangeField fechas;
    report::CodeField status;
    ui::RadioGroup *rgTipo;
    ui::RadioGroup *rgClientes;
    ui::RadioGroup *rgventascobros;
    data::DataSet qryReporte;

    QStringList sqlLines() const;

protected:
    void run() override;
    void limpiar() override { }
    void checkParameters() override;
};

} // namespace rbi
