#pragma once
// The details of a database engine's failure (native code, SQL state) as the
// data layer puts them on rbi::DatabaseError, one function per engine.

#include "data/error.h"

class QSqlError;
class QVariant;
struct sqlite3;

namespace rbi::data {

// SQLite's extended result code, and the SQLSTATE class an ODBC driver
// reports for the same kind of failure (SQLite has none of its own).
DatabaseErrorDetails sqliteErrorDetails(int extendedCode, const QString &statement = {});
DatabaseErrorDetails sqliteErrorDetails(sqlite3 *db, const QString &statement = {});

// The first diagnostic record on the failed ODBC statement handle (its
// SQLSTATE and native error), read before anything else runs on the handle;
// without a handle, the native code Qt kept.
DatabaseErrorDetails odbcErrorDetails(const QSqlError &error, const QVariant &statementHandle,
                                      const QString &statement = {});

} // namespace rbi::data
