#pragma once
// Makes the program's T-SQL text run on SQLite with SQL Server's results.
//
// The windows compose SQL Server statements; on SQLite the statement is
// rewritten at token level (string literals, quoted names and comments are
// never touched) and the missing functions are provided by
// registerSqliteFunctions() (sqlitefunctions.h):
//
//   isnull(a, b)              -> ifnull(a, b)
//   convert(varchar(10), x, 103)
//                             -> convert('varchar(10)', x, 103)
//   a + b (+ c ...)           -> rbi_add(rbi_add(a, b), c): adds numbers,
//                                concatenates text (char(39)+column)
//   select [distinct] top N   -> the same select with "limit N" at its end
//   N'text'                   -> 'text'
//
// Everything else (names in any case, integer division, date arithmetic on
// Julian day numbers) already behaves as on SQL Server.

#include "data/sqltokenizer.h"

namespace rbi::data {

SqlTokens rewriteForSqlite(const SqlTokens &tokens);

} // namespace rbi::data
