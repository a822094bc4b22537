#pragma once
// The database and file-system failures a user can meet, told in Spanish:
// what happened and what to do, followed by the engine's or the system's own
// text ("Detalle: ...") for whoever must look further. A failure that is
// not one of these keeps its own text, or gets a Spanish one when it has
// none or only a bare "Unknown error".

#include <QString>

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

// What the operating system answered a file operation with: an errno
// value, or on Windows a GetLastError() code (both kinds can reach the
// program there: the C library's calls set errno, the Windows calls set
// their own). Recognised by its number, never by the system's English text.
struct SystemError {
    enum Domain { Errno, Windows };
    Domain domain = Errno;
    int code = 0; // 0: no error
    explicit operator bool() const { return code != 0; }
    bool operator==(const SystemError &) const = default;
};

// The Windows codes the program tells apart (from winerror.h; named here so
// that their texts are the same, and tested, on every system).
namespace winerror {
constexpr int FileNotFound = 2, PathNotFound = 3, TooManyOpenFiles = 4, AccessDenied = 5, NotEnoughMemory = 8,
              OutOfMemory = 14, WriteProtect = 19, NotReady = 21, Crc = 23, GenFailure = 31, SharingViolation = 32,
              LockViolation = 33, HandleDiskFull = 39, BadNetPath = 53, UnexpectedNetError = 59, NetNameDeleted = 64,
              FileExists = 80, DiskFull = 112, InvalidName = 123, AlreadyExists = 183, FilenameTooLong = 206,
              FileTooLarge = 223, IoDevice = 1117;
}

// Whether the error says that the disk (or the user's quota on it) is full.
bool isDiskFull(const SystemError &error);
// Whether the error says that another program holds the file open (the
// usual reason Windows refuses to replace a file: a report open in Excel).
bool isFileBusy(const SystemError &error);
// Whether the error says that the name is taken.
bool isAlreadyThere(const SystemError &error);

// What went wrong, as a Spanish clause with what to do about it ("el disco
// es de solo lectura; use otra carpeta"); an error without a text of its
// own gets one with its number.
QString systemErrorCause(const SystemError &error);

// The message for a file that could not be written: what names it as the
// user knows it ("\"Reporte de stock.xlsx\"", "el archivo temporal de las
// páginas"), folder the folder it was written in. A full disk reads "No hay
// espacio en el disco para escribir <what> en <folder>: ...".
QString fileWriteErrorText(const SystemError &error, const QString &what, const QString &folder);
// The same for a file that could not be read back.
QString fileReadErrorText(const SystemError &error, const QString &what, const QString &folder);

} // namespace rbi
