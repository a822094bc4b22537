#pragma once
// The statement of "Reporte de Proyeccion de Ventas", as a pure function of
// what the user chose: the chosen month's sales, cost and budget columns of
// the level's sources (the division's sales and budget views) for a year,
// filtered by the lookup choices the level applies.
//
//   salesProjectionLines({level, "2026", "Marzo", filter})
//   -> "select f.ano,f.cia_codigo,...", "f.fac_subtotal_Marzo fac_subtotal,", ...,
//      "p.monto_contado_division_Marzo total_presupuesto_contado", "",
//      <the level's source lines>, "where f.ano = 2026", "and f.cia_codigo = '01'", ...

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"

#include <QString>
#include <QStringList>

namespace rbi::report {

struct SalesProjectionParameters {
    ReportLevel level; // of "Agrupado Por"
    QString year; // four digits, checked
    QString month; // the month's name as the views' columns end ("Marzo")
    LookupFilter filter; // the choices the level applies
};

QStringList salesProjectionLines(const SalesProjectionParameters &p);

} // namespace rbi::report
