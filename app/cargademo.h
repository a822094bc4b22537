#pragma once
// "reporteria-bi --make-demo --server [--invoice-lines N]": builds the demo
// and loads it into the empty database the connection files name (the
// vizEziraruvav connection of vadorussl.txt and duvuvod.txt), through ODBC:
// the schema first (demo/sqlserver/schema.sql on SQL Server; on any other
// engine, the demo's own tables, as the loader's check in the tests does),
// then every table's rows as plain inserts with bound parameters, committed
// in batches, with a line of progress per batch.

#include "demo/demodatabase.h"

#include <QStringList>

namespace rbi {

// The demo's options with the program's menu, whose items the demo's option
// groups list (every window registered first).
demo::DemoOptions opcionesDemo();

// "reporteria-bi --make-demo [--invoice-lines N]": demo::makeDemoMain with
// the program's menu.
int crearDemo(const QStringList &arguments);

// Returns 0 when every row is loaded; prints a Spanish message to stderr and
// returns 1 otherwise.
int cargarDemoEnServidor(const QStringList &arguments);

} // namespace rbi
