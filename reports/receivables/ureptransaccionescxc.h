#pragma once
// "Reporte de Transacciones de Cuentas por Cobrar": the credit notes posted
// as credits and the debit notes posted as debits of a date range, from the
// receivables document view, into the spreadsheet t_transacciones_cxc with
// the named values "fechainicio" and "fechafin".

#include "data/dataset.h"
#include "reports/receivables/documentoscxcwindow.h"

namespace rbi {

class TfrepTransaccionesCxc : public DocumentosCxcWindow {
    Q_OBJECT
public:
    explicit TfrepTransaccionesCxc(QWidget *parent = nullptr);
    static ui::WindowIdentity windowIdentity();

    data::DataSet qrydatos;

protected:
    QStringList headLines() const override;
    void run() override;
};

} // namespace rbi
