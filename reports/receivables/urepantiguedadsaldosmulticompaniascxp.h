#pragma once
// "Antiguedad de Saldo Cuentas por Pagar": what the companies owe their
// suppliers at a cut-off date, each open purchase document (kind 'CO') in one
// of six age buckets counted from its due date.
//
// Parameters, top to bottom: "Compañía", "Localidad", "Status", "Moneda",
// "Fecha", "Tipo Reporte" and "Ordenado por" (see AgingReportWindow).
// "Status" is described but restricts nothing.
//
// "Imprimir" opens `qryDetalle` ("Detallado", one row per open document) or
// `qryresumen` ("Resumido", one row per company, location, supplier and
// currency) on viewtransacciones_cxp and exports it through the hidden grid
// `dbgDetalle` or `dbgResumen` to AntiguedadDetalleCXP.xlsx or
// AntiguedadResumenCXP.xlsx in the documents folder, under the window's
// heading (title, filters, date written), every row ending with its currency
// ("MONEDA"). The file is not opened.

#include "data/dataset.h"
#include "reports/receivables/agingreportwindow.h"
#include "reports/receivables/payablesagingsql.h"

namespace rbi::output {
class ExportGrid;
}

namespace rbi {

class TFRepAntiguedadSaldosMultiCompaniasCXP : public report::AgingReportWindow {
    Q_OBJECT
public:
    explicit TFRepAntiguedadSaldosMultiCompaniasCXP(QWidget *parent = nullptr);
    ~TFRepAntiguedadSaldosMultiCompaniasCXP() override;

    static ui::WindowIdentity windowIdentity();

protected:
    void GetResumen() override;
    void GetDetalle() override;

private:
    // The fields as the statements (payablesagingsql.h) take them.
    report::PayablesAgingParams params() const;

    data::DataSet qryDetalle;
    data::DataSet qryresumen;
    output::ExportGrid *dbgDetalle;
    output::ExportGrid *dbgResumen;
};

} // namespace rbi
