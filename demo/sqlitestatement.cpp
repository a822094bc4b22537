/*
 * Implements SqliteStatement over the sqlite3 C API. The constructor prepares once, and run binds
 * each value through the bindOne overload chosen by its C++ type. execute or scalar then steps
 * once and resets, so the same statement takes the next row. Each SQLite return code passes
 * through check or the step test, which throws std::runtime_error with the connection's message.
 */
#include "demo/sqlitestatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace rbi::demo {

SqliteStatement::SqliteStatement(sqlite3 *db, const std::string &sql)
    : m_db(db)
{
    check(sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, nullptr));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bindOne(int index, int value)
{
    check(sqlite3_bind_int(m_stmt, index, value));
}
void SqliteStatement::bindOne(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
}
void SqliteStatement::bindOne(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
}
void SqliteStatement::bindOne(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindOne(int index, const std::optional<double> &value)
{
    // An empty optional binds NULL in place of a number.
    check(value ? sqlite3_bind_double(m_stmt, index, *value) : sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindOne(int index, const QString &value)
{
    if (value.isNull()) {
        check(sqlite3_bind_null(m_stmt, index));
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because utf8 is destroyed when
    // this method returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindOne(int index, const char *value)
{
    if (!value) {
        check(sqlite3_bind_null(m_stmt, index));
        return;
    }
    check(sqlite3_bind_text(m_stmt, index, value, -1, SQLITE_TRANSIENT));
}

void SqliteStatement::execute()
{
    const int rc = sqlite3_step(m_stmt);
    // Reset and clearing the bindings come before the error check, so even after a failure the
    // statement is ready for the next run with no old values left bound.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(m_db));
}

double SqliteStatement::scalar()
{
    const int rc = sqlite3_step(m_stmt);
    // Unlike execute, scalar leaves bindings in place. A NULL first column reads as 0.
    double value = 0;
    if (rc == SQLITE_ROW)
        value = sqlite3_column_double(m_stmt, 0);
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    return value;
}

void SqliteStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
}

} // namespace rbi::demo
