#pragma once
// The statements of the budget entry windows' common part: the companies of
// the company list, and the rewrite of a saved location row's total from its
// stored amounts (keyed by :cia_codigo, :div_codigo, :loc_codigo, :ano and
// :mes, bound from the row).

#include <QString>
#include <QStringList>

namespace rbi::budget {

// Every company, by code.
QStringList companiesLines();

// "update <table>", "set total_presupuesto_localidad = <sum>", then the key.
QStringList rowTotalLines(const QString &table, const QString &sum);
// The key parameters rowTotalLines() takes, in order.
QStringList rowTotalKey();

} // namespace rbi::budget
