#include "data/systemerrors.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <sqlite3.h>

namespace rbi {

namespace {

QString conDetalle(const QString &texto, const QString &original)
{
    const QString o = original.trimmed();
    return o.isEmpty() ? texto : texto + QStringLiteral(" Detalle: ") + o;
}

// A folder whose disk has no room left for a file: the nearest existing
// folder of path, measured by the system.
bool discoLleno(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    QString carpeta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!carpeta.isEmpty() && !QFileInfo::exists(carpeta)) {
        const QString arriba = QFileInfo(carpeta).absolutePath();
        if (arriba == carpeta)
            break;
        carpeta = arriba;
    }
    const QStorageInfo disco(carpeta);
    // Less than a block or two left: a write that failed there failed for room.
    return disco.isValid() && disco.isReady() && disco.bytesAvailable() < 64 * 1024;
}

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

QString sqliteErrorText(sqlite3 *db)
{
    return sqliteErrorText(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

QString sqliteTemporaryFolder()
{
    if (sqlite3_temp_directory && *sqlite3_temp_directory)
        return QDir::toNativeSeparators(QString::fromUtf8(sqlite3_temp_directory));
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QDir::tempPath());
#else
    // SQLite's own order of candidates: the first folder it may write to.
    QStringList candidates;
    for (const char *variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            candidates << QString::fromLocal8Bit(value);
    }
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp");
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
    if ((code & 0xff) == SQLITE_FULL) {
        const QString temporal = sqliteTemporaryFolder();
        const char *archivo = sqlite3_db_filename(db, "main");
        const bool baseLlena = archivo && *archivo && discoLleno(QString::fromUtf8(archivo));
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
        break;
    }
    default:
        break;
    }
    if (original.trimmed().isEmpty())
        return QStringLiteral("La base de datos informó un error sin descripción (código %1).").arg(extendedCode);
    return original;
}

QString fileErrorText(const QString &what, const QString &path, const QString &original)
{
    const QString donde = path.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(path));
    const QString o = original.trimmed();
    if (discoLleno(path) || o.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
        return conDetalle(
            what + donde + QStringLiteral(": el disco está lleno. Libere espacio en él y vuelva a intentarlo."), o);
    if (o.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive)
        || o.contains(QLatin1String("Access denied"), Qt::CaseInsensitive))
        return conDetalle(what + donde
                              + QStringLiteral(": no tiene permiso para usar el archivo o su carpeta. "
                                               "Pida acceso al administrador o use otra carpeta."),
                          o);
    if (o.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive))
        return conDetalle(what + donde + QStringLiteral(": la carpeta es de solo lectura. Use otra carpeta."), o);
    if (o.contains(QLatin1String("No such file or directory"), Qt::CaseInsensitive))
        return conDetalle(what + donde + QStringLiteral(": el archivo o su carpeta no existe. Revise la ruta."), o);
    if (o.isEmpty() || o.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return what + donde
            + QStringLiteral(": el sistema no indicó la causa. Verifique que haya espacio en el disco "
                             "y que tenga permiso para escribir en la carpeta.");
    return what + donde + QStringLiteral(": ") + o;
}

QString fileErrorText(const QString &what, const QIODevice *device)
{
    const auto *file = qobject_cast<const QFileDevice *>(device);
    return fileErrorText(what, file ? file->fileName() : QString(), device ? device->errorString() : QString());
}

} // namespace rbi
