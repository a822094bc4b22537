/*
 * Runs a bound statement through Qt's ODBC driver and hands its rows one at a time to the Cursor
 * interface. runOdbcQuery() prepares the statement, sets its query time-out through the driver
 * manager's SQLSetStmtAttr, binds the values in order and executes it; any failure becomes a
 * DatabaseError carrying diagnostics read from the statement handle. OdbcCursor runs the statement
 * in its constructor and takes column names and types from the result record. fetch() then reads
 * rows, reports progress every kProgressRows calls, and cancels the statement on the server when
 * the observer asks to stop.
 */
#include "data/odbccursor.h"

#include "data/databaseerrors.h"
#include "data/error.h"
#include "data/juliandate.h"
#include "data/odbclibrary.h"
#include "data/progress.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace rbi::data {

namespace {

QString errorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    // The driver's own text is preferred; Qt's text is used only when the driver gave none.
    return db.isEmpty() ? e.text().trimmed() : db;
}

// SQLSetStmtAttr from the system's ODBC manager.
using SetStmtAttr = short (*)(void *, int, void *, int);

SetStmtAttr setStmtAttr()
{
    // Resolved once; when the manager or the symbol is missing this stays null and time-outs are
    // simply not set.
    static const SetStmtAttr fn = OdbcLibrary::function<SetStmtAttr>("SQLSetStmtAttr");
    return fn;
}

void setQueryTimeout(QSqlQuery &query, int seconds)
{
    constexpr int SqlAttrQueryTimeout = 0; // SQL_ATTR_QUERY_TIMEOUT
    // handle() wraps the driver's statement handle in a QVariant; without a driver the variant
    // stays invalid and nothing is set.
    const QVariant handle = query.driver() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || !setStmtAttr())
        return;
    // The variant's data is the handle pointer itself. The seconds are passed in the pointer-sized
    // argument, with a length of 0.
    void *stmt = *static_cast<void *const *>(handle.data());
    if (stmt)
        setStmtAttr()(stmt, SqlAttrQueryTimeout, reinterpret_cast<void *>(qintptr(seconds)), 0);
}

// Any type not listed here, strings included, is treated as Text.
ColumnType typeOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::QDate:
        return ColumnType::Date;
    case QMetaType::QDateTime:
        return ColumnType::DateTime;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ColumnType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnType::Float;
    case QMetaType::Bool:
        return ColumnType::Boolean;
    case QMetaType::QByteArray:
        return ColumnType::Blob;
    default:
        return ColumnType::Text;
    }
}

// The query's last error with the driver's diagnostics, read from the
// statement handle before anything else runs on it.
DatabaseError errorOf(const QSqlQuery &query, const QString &statement)
{
    const QSqlError error = query.lastError();
    const QVariant handle = query.driver() && query.result() ? query.result()->handle() : QVariant();
    return DatabaseError(errorText(error), odbcErrorDetails(error, handle, statement));
}

} // namespace

void runOdbcQuery(QSqlQuery &query, const BoundStatement &statement, int commandTimeout)
{
    // Both are set before prepare. Forward-only keeps Qt from caching rows, and low-precision
    // doubles return numeric columns as double values.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query.prepare(statement.sql))
        throw errorOf(query, statement.sql);
    // The time-out needs the prepared statement's handle, so it must come after prepare and before
    // exec.
    setQueryTimeout(query, commandTimeout);
    // Values bind by position, in the order of the "?" markers that bind() wrote into
    // statement.sql.
    for (const QVariant &v : statement.values)
        query.addBindValue(v);
    if (!query.exec())
        throw errorOf(query, statement.sql);
}

OdbcCursor::OdbcCursor(const QSqlDatabase &db, const BoundStatement &statement, int commandTimeout)
    : m_query(db)
{
    runOdbcQuery(m_query, statement, commandTimeout);
    const QSqlRecord record = m_query.record();
    // Column metadata is read once, right after exec; fetch() sizes each row from it.
    m_columns.resize(record.count());
    for (int i = 0; i < record.count(); ++i)
        m_columns[i] = {record.fieldName(i), typeOf(record.field(i))};
}

void OdbcCursor::cancel()
{
    // Asks the server to stop the statement (SQLCancel on its handle), then
    // drops the rest of the result.
    using CancelFunction = short (*)(void *);
    static const auto sqlCancel = OdbcLibrary::function<CancelFunction>("SQLCancel");
    // With no driver there is no handle, and only finish() runs.
    const QVariant handle = m_query.driver() ? m_query.result()->handle() : QVariant();
    if (sqlCancel && handle.isValid() && handle.constData()) {
        void *statement = *static_cast<void *const *>(handle.constData());
        if (statement)
            sqlCancel(statement);
    }
    // Releases the rest of the result whether or not the server call could be made.
    m_query.finish();
}

bool OdbcCursor::fetch(QVector<QVariant> &row)
{
    // Between fetches the report run gets its turn; a cancelled run stops
    // the statement on the server.
    if (++m_fetched % kProgressRows == 0 && !reportProgress(QStringLiteral("Consultando…"), m_fetched)) {
        cancel();
        throw Cancelled();
    }
    if (!m_query.next()) {
        // next() returns false both at the end and on failure; a valid last error tells them
        // apart.
        if (m_query.lastError().isValid())
            throw errorOf(m_query, m_query.lastQuery());
        // The result is released as soon as the rows run out.
        m_query.finish();
        return false;
    }
    const int count = m_columns.size();
    // The caller's vector is reused and resized to the column count on every fetch.
    row.resize(count);
    for (int i = 0; i < count; ++i) {
        QVariant v = m_query.value(i);
        // Qt gives a typed null; the data set's null is an invalid QVariant.
        if (v.isNull())
            row[i] = QVariant();
        else if (v.typeId() == QMetaType::QDateTime)
            row[i] = wallClock(*static_cast<const QDateTime *>(v.constData()));
        else
            row[i] = std::move(v);
    }
    return true;
}

} // namespace rbi::data
