/*
 * Turns SQLite result codes and operating-system error numbers into Spanish messages that say what
 * happened and what to do, with the original text appended as a detail. The statement overload of
 * sqliteErrorText first decides whether a full disk is really the temporary folder, measuring free
 * space with discoLleno, then hands the code to the code-based overload, which maps the primary
 * code to a message and recognises missing tables and columns from SQLite's own text. File errors
 * are classified once by causaDe into a Causa, which systemErrorCause turns into a clause that
 * fileWriteErrorText and fileReadErrorText embed in a full sentence.
 */
#include "data/systemerrors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cerrno>
#include <sqlite3.h>

namespace rbi {

namespace {

// Appends " Detalle: " and the original only when the original has something besides blanks, so an
// empty engine or system text leaves no dangling label.
QString conDetalle(const QString &texto, const QString &original)
{
    const QString o = original.trimmed();
    return o.isEmpty() ? texto : texto + QStringLiteral(" Detalle: ") + o;
}

// A folder whose disk has no room left for a file: the nearest existing
// folder of path, measured by the system.
bool discoLleno(const QString &path)
{
    // An empty path names no file, as with a database that has no file name, so there is nothing
    // to measure and the disk is not called full.
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    // A folder is measured itself; a file is measured through the folder that holds it, which may
    // not exist yet.
    QString carpeta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // Walks up one level at a time until a folder exists, since QStorageInfo needs an existing
    // path; at the root absolutePath returns the same string, so a path whose root is missing
    // still ends the loop.
    while (!carpeta.isEmpty() && !QFileInfo::exists(carpeta)) {
        const QString arriba = QFileInfo(carpeta).absolutePath();
        if (arriba == carpeta)
            break;
        carpeta = arriba;
    }
    // Example: for /data/new/base.db with /data/new missing, /data is measured; 40 KiB free is
    // under 65536 bytes and counts as full, 1 MiB free does not. An invalid or unready volume is
    // never called full.
    const QStorageInfo disco(carpeta);
    // Less than a block or two left: a write that failed there failed for room.
    return disco.isValid() && disco.isReady() && disco.bytesAvailable() < 64 * 1024;
}

// Returns the name after a prefix such as "no such table:", cut at the first blank, comma or
// semicolon, or an empty string when the prefix is absent. Example: "no such table: main.Clientes,
// x" gives "main.Clientes".
QString nombreEntreComillas(const QString &original, const QString &prefijo)
{
    const qsizetype i = original.indexOf(prefijo);
    if (i < 0)
        return {};
    QString nombre = original.mid(i + prefijo.size()).trimmed();
    const qsizetype fin = nombre.indexOf(QRegularExpression(QStringLiteral("[\\s,;]")));
    if (fin > 0)
        nombre.truncate(fin);
    return nombre;
}

} // namespace

// Reads the extended code and message from the connection and leaves the wording to the code-based
// overload, so both overloads word every code the same way.
QString sqliteErrorText(sqlite3 *db)
{
    return sqliteErrorText(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// A folder set in SQLite's global temporary-directory variable wins over every other candidate;
// without one, Windows uses the system temporary path.
QString sqliteTemporaryFolder()
{
    if (sqlite3_temp_directory && *sqlite3_temp_directory)
        return QDir::toNativeSeparators(QString::fromUtf8(sqlite3_temp_directory));
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QDir::tempPath());
#else
    // SQLite's own order of candidates: the first folder it may write to.
    QStringList candidates;
    // SQLITE_TMPDIR is tried before TMPDIR; an unset or empty variable adds no candidate.
    for (const char *variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            candidates << QString::fromLocal8Bit(value);
    }
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp");
    // The first candidate that is an existing writable folder wins; when none qualifies, the
    // current folder is returned.
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (info.isDir() && info.isWritable())
            return candidate;
    }
    return QDir::currentPath();
#endif
}

QString sqliteErrorText(sqlite3_stmt *statement)
{
    sqlite3 *db = sqlite3_db_handle(statement);
    const int code = sqlite3_extended_errcode(db);
    const QString original = QString::fromUtf8(sqlite3_errmsg(db));
    // The low byte of an extended code is its primary code, so every SQLITE_FULL variant enters
    // here.
    if ((code & 0xff) == SQLITE_FULL) {
        const QString temporal = sqliteTemporaryFolder();
        const char *archivo = sqlite3_db_filename(db, "main");
        // The database counts as the full one only when it has a file name and its disk measures
        // almost empty; a database with an empty name never does.
        const bool baseLlena = archivo && *archivo && discoLleno(QString::fromUtf8(archivo));
        // Blames the temporary folder when the database's disk still has room and either the
        // statement only reads, so it cannot have grown the database, or the temporary folder's
        // disk measures full. Otherwise the generic full-disk message applies, which warns that
        // unsaved changes must be redone.
        if (!baseLlena && (sqlite3_stmt_readonly(statement) || discoLleno(temporal)))
            return conDetalle(QStringLiteral("La carpeta temporal %1 está llena: la consulta necesita espacio en ella "
                                             "para ordenar o agrupar los datos. Libere espacio en esa carpeta y vuelva "
                                             "a intentarlo.")
                                  .arg(temporal),
                              original);
    }
    return sqliteErrorText(code, original);
}

QString sqliteErrorText(int extendedCode, const QString &original)
{
    // Only the primary code in the low byte chooses the message, so every extended variant of a
    // code shares its text.
    switch (extendedCode & 0xff) {
    case SQLITE_FULL:
        return conDetalle(QStringLiteral("El disco de la base de datos está lleno: libere espacio en él y vuelva a "
                                         "intentarlo. Los cambios que no se guardaron deben hacerse de nuevo."),
                          original);
    case SQLITE_NOTADB:
        return conDetalle(QStringLiteral("El archivo configurado no es una base de datos: revise la ruta de la base "
                                         "de datos en el archivo de conexión."),
                          original);
    case SQLITE_CORRUPT:
        return conDetalle(QStringLiteral("La base de datos está dañada: no siga trabajando en ella, avise al "
                                         "administrador para restaurarla desde una copia de seguridad."),
                          original);
    case SQLITE_CANTOPEN:
        return conDetalle(QStringLiteral("No se pudo abrir el archivo de la base de datos: verifique que exista y que "
                                         "tenga permiso para usarlo."),
                          original);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return conDetalle(QStringLiteral("No tiene permiso para modificar la base de datos: pida al administrador "
                                         "acceso de escritura al archivo."),
                          original);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return conDetalle(QStringLiteral("La base de datos está ocupada por otro usuario o programa: espere un momento "
                                         "y vuelva a intentarlo."),
                          original);
    case SQLITE_IOERR:
        return conDetalle(QStringLiteral("No se pudo leer o escribir el disco de la base de datos: verifique el disco "
                                         "o la red y vuelva a intentarlo."),
                          original);
    case SQLITE_NOMEM:
        return conDetalle(QStringLiteral("No hay memoria suficiente: cierre otras ventanas o programas y vuelva a "
                                         "intentarlo."),
                          original);
    // A generic SQLITE_ERROR gets a Spanish text only when SQLite's message names a missing table
    // or column; the table is checked first, so a message naming both reports the table.
    case SQLITE_ERROR: {
        const QString tabla = nombreEntreComillas(original, QStringLiteral("no such table:"));
        if (!tabla.isEmpty())
            return conDetalle(
                QStringLiteral("La base de datos no tiene la tabla %1: revise que la conexión apunte a la "
                               "base de datos de la empresa y que esté actualizada.")
                    .arg(tabla),
                original);
        const QString columna = nombreEntreComillas(original, QStringLiteral("no such column:"));
        if (!columna.isEmpty())
            return conDetalle(
                QStringLiteral("La base de datos no tiene la columna %1: revise que esté actualizada.").arg(columna),
                original);
        // Any other generic error falls through and keeps SQLite's own text.
        break;
    }
    default:
        break;
    }
    // An empty or blank message gets a Spanish sentence carrying the full extended code, not just
    // its low byte.
    if (original.trimmed().isEmpty())
        return QStringLiteral("La base de datos informó un error sin descripción (código %1).").arg(extendedCode);
    return original;
}

bool isDiskFull(const SystemError &e)
{
    // Windows codes are compared only with winerror values; any other domain is compared with
    // errno values, EDQUOT (a full quota) included where the platform defines it.
    if (e.domain == SystemError::Windows)
        return e.code == winerror::DiskFull || e.code == winerror::HandleDiskFull;
#ifdef EDQUOT
    if (e.code == EDQUOT)
        return true;
#endif
    return e.code == ENOSPC;
}

bool isFileBusy(const SystemError &e)
{
    // AccessDenied counts as busy here; causaDe sets it apart again, so a plain AccessDenied is
    // reported as missing permission rather than as a file in use.
    if (e.domain == SystemError::Windows)
        return e.code == winerror::SharingViolation || e.code == winerror::LockViolation
            || e.code == winerror::AccessDenied;
#ifdef ETXTBSY
    if (e.code == ETXTBSY)
        return true;
#endif
    return e.code == EBUSY;
}

bool isAlreadyThere(const SystemError &e)
{
    if (e.domain == SystemError::Windows)
        return e.code == winerror::FileExists || e.code == winerror::AlreadyExists;
    return e.code == EEXIST;
}

namespace {

// One cause per user-facing clause; several codes from either domain can share a cause, and
// Desconocida leaves the wording to the numeric fallback.
enum class Causa {
    Lleno,
    Grande,
    Permiso,
    Protegido,
    SoloLectura,
    Dispositivo,
    NoExiste,
    EsCarpeta,
    EnUso,
    Abiertos,
    NombreLargo,
    Memoria,
    NombreInvalido,
    Red,
    NoListo,
    Existe,
    Desconocida
};

// Order matters: full disk, busy and already-existing are tested first through the shared
// predicates, so their codes never reach the switches. Example: Windows AccessDenied passes
// isFileBusy but is excluded here, fails isAlreadyThere, and lands on Permiso.
Causa causaDe(const SystemError &e)
{
    if (isDiskFull(e))
        return Causa::Lleno;
    if (isFileBusy(e) && !(e.domain == SystemError::Windows && e.code == winerror::AccessDenied))
        return Causa::EnUso;
    if (isAlreadyThere(e))
        return Causa::Existe;
    if (e.domain == SystemError::Windows) {
        switch (e.code) {
        case winerror::FileTooLarge:
            return Causa::Grande;
        case winerror::AccessDenied:
            return Causa::Permiso;
        case winerror::WriteProtect:
            return Causa::SoloLectura;
        case winerror::Crc:
        case winerror::GenFailure:
        case winerror::IoDevice:
            return Causa::Dispositivo;
        case winerror::FileNotFound:
        case winerror::PathNotFound:
            return Causa::NoExiste;
        case winerror::TooManyOpenFiles:
            return Causa::Abiertos;
        case winerror::FilenameTooLong:
            return Causa::NombreLargo;
        case winerror::NotEnoughMemory:
        case winerror::OutOfMemory:
            return Causa::Memoria;
        case winerror::InvalidName:
            return Causa::NombreInvalido;
        case winerror::BadNetPath:
        case winerror::UnexpectedNetError:
        case winerror::NetNameDeleted:
            return Causa::Red;
        case winerror::NotReady:
            return Causa::NoListo;
        default:
            return Causa::Desconocida;
        }
    }
    // EACCES is missing permission while EPERM is a protected file; ENOTDIR joins ENOENT because a
    // path through a non-folder cannot be reached either.
    switch (e.code) {
    case EFBIG:
        return Causa::Grande;
    case EACCES:
        return Causa::Permiso;
    case EPERM:
        return Causa::Protegido;
    case EROFS:
        return Causa::SoloLectura;
    case EIO:
        return Causa::Dispositivo;
    case ENOENT:
    case ENOTDIR:
        return Causa::NoExiste;
    case EISDIR:
        return Causa::EsCarpeta;
    case EMFILE:
    case ENFILE:
        return Causa::Abiertos;
    case ENAMETOOLONG:
        return Causa::NombreLargo;
    case ENOMEM:
        return Causa::Memoria;
    case EINVAL:
        return Causa::NombreInvalido;
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef ENETDOWN
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ETIMEDOUT:
#endif
        return Causa::Red;
    default:
        return Causa::Desconocida;
    }
}

} // namespace

// Each known cause has a fixed clause; an unknown one falls through to a sentence with the raw
// number, naming Windows when the code came from that domain. A zero code also reaches the numeric
// sentence.
QString systemErrorCause(const SystemError &e)
{
    switch (causaDe(e)) {
    case Causa::Lleno:
        return QStringLiteral("no hay espacio en el disco; libere espacio en él y vuelva a intentarlo");
    case Causa::Grande:
        return QStringLiteral("el archivo es más grande de lo que admite ese disco; use otra carpeta");
    case Causa::Permiso:
        return QStringLiteral("no tiene permiso para escribir en esa carpeta o en ese archivo; pida acceso al "
                              "administrador o use otra carpeta");
    case Causa::Protegido:
        return QStringLiteral("el sistema no lo permite: la carpeta o el archivo está protegido contra cambios; "
                              "pida al administrador que lo desproteja o use otra carpeta");
    case Causa::SoloLectura:
        return QStringLiteral("el disco es de solo lectura; use otra carpeta");
    case Causa::Dispositivo:
        return QStringLiteral("el disco informó un error de lectura o escritura; verifique el disco o la red y "
                              "vuelva a intentarlo");
    case Causa::NoExiste:
        return QStringLiteral("la carpeta no existe; revise la ruta");
    case Causa::EsCarpeta:
        return QStringLiteral("ese nombre es el de una carpeta; use otro nombre");
    case Causa::EnUso:
        return QStringLiteral("el archivo está abierto en otro programa; ciérrelo y vuelva a intentarlo");
    case Causa::Abiertos:
        return QStringLiteral("hay demasiados archivos abiertos; cierre otros programas y vuelva a intentarlo");
    case Causa::NombreLargo:
        return QStringLiteral("el nombre o la ruta es demasiado largo; use una carpeta de ruta más corta");
    case Causa::Memoria:
        return QStringLiteral("no hay memoria suficiente; cierre otras ventanas o programas y vuelva a intentarlo");
    case Causa::NombreInvalido:
        return QStringLiteral("el nombre no es válido en esa carpeta; use otro nombre o otra carpeta");
    case Causa::Red:
        return QStringLiteral("se perdió la conexión con la carpeta; verifique la red y vuelva a intentarlo");
    case Causa::NoListo:
        return QStringLiteral("el disco no está listo; verifique que esté conectado y vuelva a intentarlo");
    case Causa::Existe:
        return QStringLiteral("ya existe un archivo con ese nombre");
    case Causa::Desconocida:
        break;
    }
    return e.domain == SystemError::Windows
        ? QStringLiteral("el sistema informó el error de Windows número %1").arg(e.code)
        : QStringLiteral("el sistema informó el error número %1").arg(e.code);
}

QString fileWriteErrorText(const SystemError &error, const QString &what, const QString &folder)
{
    const QString carpeta = QDir::toNativeSeparators(folder);
    // A full disk gets a sentence of its own that names what could not be written and where,
    // instead of the generic sentence with an embedded cause.
    if (isDiskFull(error))
        return QStringLiteral("No hay espacio en el disco para escribir %1 en %2: libere espacio en él y vuelva a "
                              "intentarlo.")
            .arg(what, carpeta);
    return QStringLiteral("No se pudo escribir %1 en %2: %3.").arg(what, carpeta, systemErrorCause(error));
}

QString fileReadErrorText(const SystemError &error, const QString &what, const QString &folder)
{
    // Reads use the generic sentence for every cause, a full disk included.
    return QStringLiteral("No se pudo leer %1 en %2: %3.")
        .arg(what, QDir::toNativeSeparators(folder), systemErrorCause(error));
}

} // namespace rbi
