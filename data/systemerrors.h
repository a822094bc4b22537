#pragma once
// The database and file-system failures a user can meet, told in Spanish:
// what happened and what to do, followed by the engine's or the system's own
// text ("Detalle: ...") for whoever must look further. A failure that is
// not one of these keeps its own text, or gets a Spanish one when it has
// none or only a bare "Unknown error".

#include <QString>

class QIODevice;
struct sqlite3;

namespace rbi {

// The text of SQLite's last error on db, as the user reads it.
QString sqliteErrorText(sqlite3 *db);
// The same for a result code and SQLite's message.
QString sqliteErrorText(int extendedCode, const QString &original);

// The text for a file that could not be written, read or created: what
// names the operation ("No se pudo escribir el libro"), path the file (its
// folder decides whether the disk is full), original the system's text.
QString fileErrorText(const QString &what, const QString &path, const QString &original);
// The same for a device (a file or a save file) that failed.
QString fileErrorText(const QString &what, const QIODevice *device);

} // namespace rbi
