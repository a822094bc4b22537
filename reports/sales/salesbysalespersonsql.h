#pragma once
// The statement of "Reporte de Ventas por Vendedor", as a pure function of
// what the user chose: the level's monthly view of a year with the chosen
// month's cash and credit columns under fixed names, filtered by the lookup
// choices the level applies.
//
//   salesBySalespersonLines({level, "2025", "Enero", filter})
//   -> "select f.*,", "f.fac_neto_contado_Enero fac_neto_contado,", ...,
//      "<the level's source line>", "where f.ano = 2025", "and f.cia_codigo = '01'", ...

#include "common/report/lookupchain.h"
#include "common/report/reportlevel.h"

#include <QString>
#include <QStringList>

namespace rbi::report {

struct SalesBySalespersonParameters {
    ReportLevel level; // of "Agrupado Por"
    QString year; // four digits, checked
    // The month's name as the view's columns end ("Enero"), taken from the
    // month's number, never from the list's text.
    QString month;
    LookupFilter filter; // the choices the level applies
};

QStringList salesBySalespersonLines(const SalesBySalespersonParameters &p);

} // namespace rbi::report
