#pragma once
// "Reporte Pedido Sugerido": for every item in every warehouse, what a buyer
// needs to decide how much to order: stock on hand, unit costs, the sales of
// twelve consecutive months (net amount, and cost and quantity with returns
// deducted), and what is still pending on open purchase orders (in transit).
// The suggested quantities are the template's business.
//
// Parameters: "Desde Fecha" (`editdesdefecha`) and "Hasta Fecha"
// (`edithastafecha`), dd/mm/yyyy; leaving "Desde Fecha" sets "Hasta Fecha" to
// a year later less one day. "Compañía" (`dblcompania`) and "División"
// (`dbldivision`): choosing another company clears the division chosen for
// the previous one. Buttons `btn1` ("Imprimir") and `btn2` ("Limpiar",
// which empties the dates and the lists).
//
// The twelve periods start at the month of "Desde Fecha" ("Julio-2022" ...);
// the sales of a period are those of its month number within the date window.
// The stock is taken once per company, division, warehouse and item (max),
// not once per sales line of the join.
//
// "Imprimir" opens `qryRepLocalidad` over viewarticulos_almacen,
// vwfacturas_detalle and vieworden_compra_detalle and fills
// "/template/t_pedidosugerido.xls" into "Reporte pedido sugerido.xls" with
// the named values "fecha" ("DESDE EL d HASTA EL h"), "cantidadmeses" and
// "periodo1".."periodo12" (the period labels, for the column headers).

#include "common/report/daterangefield.h"
#include "common/report/lookupchain.h"
#include "common/report/reportwindow.h"
#include "data/dataset.h"

#include <QStringList>

namespace rbi {

class Tfreppedidosugerido : public report::ReportWindow {
    Q_OBJECT
public:
    explicit Tfreppedidosugerido(QWidget *parent = nullptr);
    ~Tfreppedidosugerido() override;

    static ui::WindowIdentity windowIdentity();

    // The period labels ("Julio-2022") and month numbers ("7") of the last
    // run, index 0 to 11.
    QStringList aPeriodo;
    QStringList aMes;

    // Fills aPeriodo and aMes from the start date.
    void getPeriodo(const QDate &desde);
    // The whole months between the two dates plus one.
    static int cantidadMeses(const QDate &desde, const QDate &hasta);

    report::DateRangeField fechas;
    report::LookupChain lookups;
    data::DataSet qryRepLocalidad;

protected:
    void run() override;
    void limpiar() override;
};

} // namespace rbi
