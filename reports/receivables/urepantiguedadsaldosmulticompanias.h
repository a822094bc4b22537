#pragma once
// "Antiguedad de Saldo Cuentas por Cobrar": what the customers owe at a
// cut-off date, each open invoice in one of six age buckets counted from its
// due date, across every company of the suite or one of them.
//
// Parameters, top to bottom: "Compañía", "Localidad", "Status", "Cliente"
// (`editclt_codigo`/`editcliente`), "Cobrador" (`editcob_codigo`/
// `editcobrador`), "Moneda", "Grupo" (`editcgr_codigo`/`editgrupo`), "Fecha",
// "Tipo Reporte" and "Ordenado por" (see AgingReportWindow for the shared
// ones). "Status" is described but restricts nothing.
//
// "Imprimir" opens `qrydatos` on vwtransacciones_cxc, one row per open
// invoice ("Detallado") or per company, location, customer and currency
// ("Resumido"), fills the template t_antiguedad_saldos_cxc_detalle /
// _resumen with it and the named value "fechadecorte", writes
// antiguedad_saldos_cxc_detalle.xlsx / _resumen.xlsx in the documents folder
// and opens it. The sheets hold one block and one general total per
// currency.

#include "data/dataset.h"
#include "reports/receivables/agingreportwindow.h"
#include "reports/receivables/receivablesagingsql.h"

namespace rbi {

class TFRepAntiguedadSaldosMultiCompanias : public report::AgingReportWindow {
    Q_OBJECT
public:
    explicit TFRepAntiguedadSaldosMultiCompanias(QWidget *parent = nullptr);
    ~TFRepAntiguedadSaldosMultiCompanias() override;

    static ui::WindowIdentity windowIdentity();

protected:
    // "Limpiar": the cut-off date and the customer.
    void limpiar() override;
    void GetResumen() override;
    void GetDetalle() override;

private:
    // The fields as the statements (receivablesagingsql.h) take them.
    report::ReceivablesAgingParams params() const;
    void escribirHoja(const QString &plantilla, const QString &archivo);

    report::CodeField cliente;
    report::CodeField cobrador;
    report::CodeField grupo;
    data::DataSet qrydatos;
};

} // namespace rbi
