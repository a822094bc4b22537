#pragma once
// The statements of "Histórico de Ventas", as pure functions of what the
// user chose: the level's monthly sales or returns view of a year, filtered
// by the lookup choices the level applies, in the level's order.
//
//   salesHistoryLines({level, "2025", filter}, SalesHistorySource::Sales)
//   -> "select * from viewfactura_resumen_mes_division", "where ano = 2025",
//      "and cia_codigo = '01'", "order by cia_codigo,div_codigo"

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"

#include <QString>
#include <QStringList>

namespace rbi::report {

// The positions of the level's sources: the sales view, the returns view.
enum class SalesHistorySource { Sales = 0, Returns = 1 };

struct SalesHistoryParameters {
    ReportLevel level; // of "Agrupado Por"
    QString year; // four digits, checked
    LookupFilter filter; // the choices the level applies
};

QStringList salesHistoryLines(const SalesHistoryParameters &p, SalesHistorySource source);

} // namespace rbi::report
