#pragma once
// "Reporte de Recibos de Ingresos Intercompañías": the lines of the income
// receipts of a date range across every company or one of them (concept,
// invoice and promissory note paid, customer, collector, principal, late
// charge and discount), into the spreadsheet t_recibos_ingresos with the
// named value "fecha" ("DESDE EL d HASTA EL h"). An empty date only takes
// the focus, without a message.

#include "data/dataset.h"
#include "reports/receivables/documentoscxcwindow.h"

namespace rbi {

class TFCxcRepTransaccionesIntercompanias : public DocumentosCxcWindow {
    Q_OBJECT
public:
    explicit TFCxcRepTransaccionesIntercompanias(QWidget *parent = nullptr);
    static ui::WindowIdentity windowIdentity();

    data::DataSet qryreporte;

protected:
    QStringList headLines() const override;
    void run() override;
};

} // namespace rbi
