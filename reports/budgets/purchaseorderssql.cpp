/*
 * Builds the purchase order lines statement from three parts: a date range bound as :fechainicio
 * and :fechafin, the six code conditions from Where, and at most one quantity condition from the
 * status.
 */
#include "reports/budgets/purchaseorderssql.h"

#include "common/report/where.h"

namespace rbi::budget {

QStringList purchaseOrdersLines(const PurchaseOrdersParams &p)
{
    QStringList lines{QStringLiteral("select * from vieworden_compra_detalle"),
                      QStringLiteral("where tri_fecha between :fechainicio and :fechafin")};
    // The code conditions follow the date line in this fixed order.
    lines << report::Where()
                 .equals(QStringLiteral("cia_codigo"), p.company)
                 .equals(QStringLiteral("div_codigo"), p.division)
                 .equals(QStringLiteral("glo_codigo"), p.locationGroup)
                 .equals(QStringLiteral("loc_codigo"), p.location)
                 .equals(QStringLiteral("sup_codigo"), p.supplier)
                 .equals(QStringLiteral("art_codigo"), p.article)
                 .lines();
    // Received, Pending and Cancelled each require a positive quantity of their kind; All adds
    // nothing.
    switch (p.status) {
    case PurchaseOrdersParams::Status::Received:
        lines << QStringLiteral("and dti_cantidad_recibida > 0");
        break;
    case PurchaseOrdersParams::Status::Pending:
        lines << QStringLiteral("and dti_cantidad_pendiente > 0");
        break;
    case PurchaseOrdersParams::Status::Cancelled:
        lines << QStringLiteral("and dti_cantidad_cancelada > 0");
        break;
    case PurchaseOrdersParams::Status::All:
        break;
    }
    return lines;
}

} // namespace rbi::budget
