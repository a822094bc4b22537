#include "data/databaseerrors.h"

#include "data/odbclibrary.h"

#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace rbi::data {

namespace {

QString sqlStateOfSqlite(int extendedCode)
{
    switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral("23000"); // integrity constraint violation
    case SQLITE_MISMATCH:
        return QStringLiteral("22018"); // invalid character value for cast
    case SQLITE_TOOBIG:
        return QStringLiteral("22001"); // string data, right truncation
    case SQLITE_ERROR:
        return QStringLiteral("42000"); // syntax error or access rule violation
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("HYT00"); // timeout expired
    case SQLITE_INTERRUPT:
        return QStringLiteral("HY008"); // operation cancelled
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return QStringLiteral("08001"); // unable to establish connection
    default:
        return QStringLiteral("HY000"); // general error
    }
}

// SQLGetDiagRec (ANSI) from the system's ODBC manager.
using GetDiagRec = short (*)(short, void *, short, unsigned char *, int *, unsigned char *, short, short *);

GetDiagRec getDiagRec()
{
    static const GetDiagRec fn = OdbcLibrary::function<GetDiagRec>("SQLGetDiagRec");
    return fn;
}

} // namespace

DatabaseErrorDetails sqliteErrorDetails(int extendedCode, const QString &statement)
{
    return {QString::number(extendedCode), sqlStateOfSqlite(extendedCode), statement};
}

DatabaseErrorDetails sqliteErrorDetails(sqlite3 *db, const QString &statement)
{
    return sqliteErrorDetails(db ? sqlite3_extended_errcode(db) : SQLITE_ERROR, statement);
}

DatabaseErrorDetails odbcErrorDetails(const QSqlError &error, const QVariant &statementHandle, const QString &statement)
{
    DatabaseErrorDetails details{error.nativeErrorCode(), QString(), statement};
    void *handle = statementHandle.isValid() && statementHandle.constData()
        ? *static_cast<void *const *>(statementHandle.constData())
        : nullptr;
    if (!handle || !getDiagRec())
        return details;
    constexpr short SqlHandleStmt = 3; // SQL_HANDLE_STMT
    unsigned char state[6] = {};
    int native = 0;
    unsigned char text[2] = {};
    short length = 0;
    const short rc = getDiagRec()(SqlHandleStmt, handle, 1, state, &native, text, short(sizeof text), &length);
    // SQL_SUCCESS (0) or SQL_SUCCESS_WITH_INFO (1): the text was cut, the state is whole.
    if (rc == 0 || rc == 1) {
        details.sqlState = QString::fromLatin1(reinterpret_cast<const char *>(state), 5);
        details.nativeCode = QString::number(native);
    }
    return details;
}

} // namespace rbi::data
