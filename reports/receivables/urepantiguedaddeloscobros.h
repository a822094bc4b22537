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
// "Exportar a Excel" (`cbExcel`, checked).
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

class QCheckBox;

namespace rbi::ui {
class RadioGroup;
}

namespace rbi::output {
class BandReport;
class Memo;
class Label;
} // namespace rbi::output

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
    // The statements of the three outputs for the current parameters (the
    // header memo's filter lines are refilled as a side effect).
    QStringList bandLines();
    QStringList excelLines();

    // a / total * 100, or 0 when the total is 0.
    static double share(double amount, double total);

protected:
    void run() override;
    void limpiar() override { }

private:
    QStringList selectionLines();
    void crearReporte();
    void exportExcel();
    void imprimirReporte();

    output::Memo *mmoFiltro = nullptr;
    output::Label *lblfecha = nullptr;
};

} // namespace rbi
