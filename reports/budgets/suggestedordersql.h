#pragma once
// The statement of the suggested order ("Reporte Pedido Sugerido"), as a
// pure function of the fields: one row per company, division, warehouse and
// item (viewarticulos_almacen) with its stock taken once, the sales of
// twelve consecutive months by month number (net amount, and cost and
// quantity with returns deducted) within :desdefecha .. :hastafecha, and
// what is still pending on open purchase orders.

#include "common/report/reportsql.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rbi::budget {

struct SuggestedOrderParams {
    QList<report::MonthPeriod> periods; // twelve, from the month of the start date
    // The lookup chain's keys ("": every one).
    QString company;
    QString division;
};

QStringList suggestedOrderLines(const SuggestedOrderParams &p);

} // namespace rbi::budget
