#pragma once
// Shared helpers for the tests: a temporary base folder (DUVUVOD_HOME), a
// small SQLite database built from SQL text, message capture and SQL-trace
// capture.

#include <QString>

namespace rbi::test {

// The folder of the test sources (fixtures live below it).
QString sourceDir();
// The path of the reporteria-bi executable built with the tests.
QString programPath();

} // namespace rbi::test
