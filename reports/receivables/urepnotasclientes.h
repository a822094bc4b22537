#pragma once
// "Reporte Notas por Clientes": the notes recorded on customer accounts in a
// date range, narrowed by company, customer, note status, author and open or
// closed state, into the spreadsheet t_notas_clientes with the named value
// "fecha". "Limpiar", and every activation, empty the text fields and set
// both dates to today. "Cobrador" is described but restricts nothing.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"

class QLineEdit;

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFRepNotasClientes : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFRepNotasClientes(QWidget *parent = nullptr);
    static ui::WindowIdentity windowIdentity();

    report::CodeField compania;
    report::CodeField cliente;
    report::CodeField cobrador;
    report::CodeField status;
    QLineEdit *editusr_codigo;
    report::DateRangeField fechas;
    ui::RadioGroup *rgEstado;
    data::DataSet qryreporte;

    QStringList sqlLines() const;

protected:
    void run() override;
    void limpiar() override;
    void onActivate() override;
    void checkParameters() override;
};

} // namespace rbi
