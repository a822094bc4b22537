#pragma once
// "Reporte de Inventario Actual Multi-Compañías": the stock on hand of every
// active item in every warehouse, across every company of the suite or one of
// them, each line valued at the cost the session company's inventory
// parameters prescribe (average "P", last "U", otherwise standard), converted
// into the chosen currency and, when "Incluir Itbis" is checked, with ITBIS.
//
// Parameters, in tab order: "Compañía", "Almacén", "Tipo Inv", "Artículo"
// (the box beside the code is editable: the found item's description, or a
// text the description must contain), "Linea", "SubLinea", "Marca",
// "Moneda" (`editmon_codigo`, the company currency at first), "Tasa"
// (`editmon_tasa`), "Orden del Reporte" (`rgOrden`) and "Incluir Itbis"
// (`chkItbis`).
//
// A company code that names no company is refused ("Compañía no
// encontrada.") on leaving the field and again by "Imprimir", instead of
// writing an empty sheet.
//
// The rate: leaving "Moneda" checks the currency ("Esta moneda no existe.")
// and shows the rate of that currency in the company currency, to two
// decimals. The run uses the rate at full precision (the one found, or the
// number typed over it); the rate goes into the statement as a plain number,
// never as the displayed text, so "1,000.00" or "58 x" cannot break or alter
// it. When the session's company changes, the rate is looked up again
// against the new company's currency. A rate that is empty, no number or not above 0 becomes "1". Valuing in
// the company's own currency needs no stored rate (1); a rate stored only
// for the opposite pair is inverted.
//
// "Imprimir" opens `qryReporte` on the `puntoventa` connection over
// viewarticulos_almacen and fills "/template/t_stock.xls" into
// "Reporte de stock.xls" with the named values "moneda", "monedabase",
// "tasa", "costo" and "itbis" (which rate, currency and cost were used). The
// statement is currentinventorysql.h's.

#include "common/report/codefield.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"

class QCheckBox;
class QLineEdit;

namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class TFRepInventarioActualMultiCompanias : public report::ReportWindow {
    Q_OBJECT
public:
    explicit TFRepInventarioActualMultiCompanias(QWidget *parent = nullptr);
    ~TFRepInventarioActualMultiCompanias() override;

    static ui::WindowIdentity windowIdentity();

    // The currency check (leaving "Moneda").
    void editmon_codigoExit();

    // The rate the next run uses (full precision), after the rules above;
    // sets the field to "1" when it holds no usable rate.
    double tasaParaReporte();

    // The rate as the field shows it ("###,##0.00").
    static QString tasaTexto(double value);

    data::DataSet qryReporte;

protected:
    void run() override;
    void limpiar() override;
    void checkParameters() override;
    // Another session company: the rate is looked up again against its
    // currency (and the currency follows when it was the old company's).
    void onSessionChanged() override;

private:
    void FormCreate();
    void ponerMoneda(const QString &moneda);

    report::CodeField compania;
    report::CodeField almacen;
    report::CodeField tipoInventario;
    report::CodeField articulo;
    report::CodeField linea;
    report::CodeField sublinea;
    report::CodeField marca;
    QLineEdit *editmon_codigo;
    QLineEdit *editmon_tasa;
    ui::RadioGroup *rgOrden;
    QCheckBox *chkItbis;

    // The rate found by the last currency check and the text shown for it:
    // while the field still shows that text, the run uses the exact rate.
    double m_tasa = 1;
    QString m_tasaMostrada;
    // The company currency the rate was looked up against.
    QString m_monedaBase;
};

} // namespace rbi
