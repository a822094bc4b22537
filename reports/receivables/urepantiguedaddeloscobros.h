#pragma once
// "Antiguedad de los Cobros": how late customers paid. Every amount an income
// receipt of the date range applied to an instalment goes into an age bucket
// by the days between the receipt date and the instalment's due date
// ("AL DIA", "01-30 DIAS" ... "MAS 120 DIAS"); the net amount is the amount
// applied without late charges less the amount to deduct.
//
// Parameters: "Compañía" → "División" → "Localidad" (LookupChain; "0" and
// "00" are valid keys), "Cobrador", "Moneda", "Tipo Documento" (upper case),
// "Desde Fecha"/"Hasta Fecha", "Tipo" (`rgtipo`: "Resumido"/"Detallado") and
// "Exportar a Excel" (`cbExcel`, checked). The statements are
// collectionsagingsql.h's, the band report collectionsagingbands.h's.
//
// With `cbExcel` checked the result fills t_antiguedad_cobros_detalle (one row
// per receipt) or t_antiguedad_cobros_resumido (one row per company,
// division, location and currency) with the named values "fechainicio" and
// "fechafin"; both sheets hold one block and one general total per currency.
// Otherwise the band report `ppReport1` (landscape letter) shows, within one
// block per currency, one block per company and location with its bucket
// sums and their shares of the total, the receipt lines in "Detallado", and
// the same two rows for the whole currency ("TOTAL GENERAL"); a share of a
// zero total prints 0. Amounts of different currencies are never added.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/lookupchain.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"
#include "reports/receivables/collectionsagingbands.h"
#include "reports/receivables/collectionsagingsql.h"

#include <memory>

class QCheckBox;

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFRepAntiguedaddeloscobros : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFRepAntiguedaddeloscobros(QWidget *parent = nullptr);
    ~TFRepAntiguedaddeloscobros() override;
    static ui::WindowIdentity windowIdentity();

    report::LookupChain chain;
    report::CodeField cobrador;
    report::CodeField moneda;
    report::CodeField documento;
    report::DateRangeField fechas;
    ui::RadioGroup *rgtipo;
    QCheckBox *cbExcel;

    data::DataSet qryTransacciones;
    data::DataSet qryDatos;
    output::BandReport *ppReport1 = nullptr;

    bool detallado() const;
    // The fields as the statements take them.
    report::CollectionsAgingParams params() const;

protected:
    void run() override;
    void limpiar() override { }

private:
    void exportExcel();
    void imprimirReporte();

    std::unique_ptr<report::CollectionsAgingBands> bands;
};

} // namespace rbi
