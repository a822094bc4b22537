#pragma once
// The database and file-system failures a user can meet, told in Spanish:
// what happened and what to do, followed by the engine's or the system's own
// text ("Detalle: ...") for whoever must look further. A failure that is
// not one of these keeps its own text, or gets a Spanish one when it has
// none or only a bare "Unknown error".

#include <QString>

class QIODevice;
struct sqlite3;
struct sqlite3_stmt;

namespace rbi {

// The text of SQLite's last error on db, as the user reads it.
QString sqliteErrorText(sqlite3 *db);
// The same for a statement that failed: a statement that writes nothing and
// runs out of room has filled the temporary folder (where SQLite sorts and
// groups), not the database's disk, and loses no change; so does one that
// writes when only the temporary folder is full. The folder is named.
QString sqliteErrorText(sqlite3_stmt *statement);
// The folder SQLite writes its temporary files to.
QString sqliteTemporaryFolder();
// The same for a result code and SQLite's message.
QString sqliteErrorText(int extendedCode, const QString &original);

// The text for a file that could not be written, read or created: what
// names the operation ("No se pudo escribir el libro"), path the file (its
// folder decides whether the disk is full), original the system's text.
QString fileErrorText(const QString &what, const QString &path, const QString &original);
// The same for a device (a file or a save file) that failed.
QString fileErrorText(const QString &what, const QIODevice *device);

} // namespace rbi
