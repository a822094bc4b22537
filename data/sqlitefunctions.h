#pragma once
// SQL Server functions for SQLite, registered on a connection's handle:
//
//   getdate()                 now, as a Julian day number
//   day(d), month(d), year(d) parts of a date (Julian number or ISO text)
//   convert('type(n)', x [, style])
//                             to text (date styles 101-121, 23), integer,
//                             decimal or date; see sqlitedialect.h
//   rbi_add(a, b)             '+': numbers add, text concatenates
//   upper(s), lower(s)        for every letter, accented ones included
//   like(pattern, s [, esc])  case-insensitive LIKE with SQL Server's
//                             [abc] and [^abc] sets, accents included
//   len(s)                    length without trailing blanks
//   substring(s, start, n), charindex(find, s), to_number(x)

struct sqlite3;

namespace rbi::data {

// Registers the functions; returns false when SQLite refused one.
bool registerSqliteFunctions(sqlite3 *db);

} // namespace rbi::data
