#pragma once
// Statements SQL Server refuses, refused on the embedded database too.
//
// The embedded database runs the program's T-SQL with SQL Server's results;
// where SQLite would accept what SQL Server refuses, the statement is
// refused here first, in Spanish, with SQL Server's message number in the
// text and as the error's native code, so that the tests catch the fault
// before a user of the server does:
//
//   Msg 8117 / 402 / 206  + or - on a `date` or `datetime2` value: a
//                         parameter bound as QDate, a column declared DATE
//                         or DATETIME2 (datetime - datetime and
//                         datetime + number are fine);
//   Msg 8120              a selected column neither grouped nor inside an
//                         aggregate, in a grouped query.
//
// One active result per connection and typed nulls are checked where
// statements are sent (Connection, bindParameters()).

#include "data/cursor.h"
#include "data/sqltokenizer.h"

#include <functional>

namespace rbi::data {

// The SQL Server type of a column named name, lower case ("date",
// "datetime2", "datetime"), or empty when it is none of them or not known.
using ColumnTypeLookup = std::function<QString(const QString &name)>;

// Throws rbi::DatabaseError for the first rule tokens break.
void checkSqlServerRules(const SqlTokens &tokens, const SqlParams &params, const ColumnTypeLookup &columnType);

} // namespace rbi::data
