#pragma once
// The text rules of the suite's SQL Server database on SQLite.
//
// The server compares text case-insensitively and accent-sensitively, ignores
// trailing blanks in equality and sorts in Spanish order ("Ángel, Bruno,
// carlos, Daniel"; ñ after n). SQLite compares bytes. The demo schema declares
// its text columns COLLATE NOCASE, and the program replaces SQLite's ASCII
// NOCASE on each of its connections by compareSpanish(), so the same
// statement gives the server's rows in the server's order. (A tool that does
// not register it, such as the sqlite3 shell, still opens the file and gets
// SQLite's own NOCASE.)

#include <cstddef>

struct sqlite3;

namespace rbi::data {

// <0, 0, >0 for two UTF-8 texts: trailing blanks ignored; letters compared
// without regard to case; accented letters sort with their base letter but
// are not equal to it; ñ is a letter of its own after n.
int compareSpanish(const char *a, std::size_t aLength, const char *b, std::size_t bLength);

// Registers compareSpanish() as the collation NOCASE on db.
bool registerSpanishCollation(sqlite3 *db);

} // namespace rbi::data
