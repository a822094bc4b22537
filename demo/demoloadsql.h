#pragma once
// The statements that copy the demo's tables into another database (the
// program's --load-demo): pure functions of the table they write.
//
//   demoPresenceProbe()          -> "select count(*) from companias"
//   demoRowInsert(t)             -> "insert into monedas (mon_codigo,mon_descripcion) values (:p0,:p1)"
//   identityInsert("nominas", true) -> "set identity_insert nominas on"

#include "demo/demotables.h"

#include <QString>

namespace rbi::demo {

// Answers when the target already has the suite's tables (it fails on an
// empty database).
QString demoPresenceProbe();

// One row of the table: its columns bound in order as :p0, :p1, ...
// (demoRowParameter()).
QString demoRowInsert(const DemoTable &table);
QString demoRowParameter(int column);

// SQL Server: whether rows may give the table's identity column its value.
QString identityInsert(const QString &table, bool on);

} // namespace rbi::demo
