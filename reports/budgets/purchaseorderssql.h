#pragma once
// The statement of the purchase orders report ("Reporte de Ordenes de
// Compras"), as a pure function of the fields: the order lines
// (vieworden_compra_detalle) dated :fechainicio .. :fechafin, narrowed by
// company, division, location group, location, supplier and item, and by
// what is received, pending or cancelled.

#include <QString>
#include <QStringList>

namespace rbi::budget {

struct PurchaseOrdersParams {
    // The code fields as typed ("" or blanks: no condition).
    QString company;
    QString division;
    QString locationGroup;
    QString location;
    QString supplier;
    QString article;
    enum class Status { All, Received, Pending, Cancelled } status = Status::All;
};

QStringList purchaseOrdersLines(const PurchaseOrdersParams &p);

} // namespace rbi::budget
