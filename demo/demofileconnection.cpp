/*
 * Wraps a raw sqlite3 handle: opens or creates the file with the Spanish collation registered,
 * runs SQL scripts and hands out prepared statements bound to the handle. Every SQLite failure
 * becomes a std::runtime_error carrying SQLite's message, and the handle is closed when the object
 * is destroyed.
 */
#include "demo/demofileconnection.h"

#include "data/spanishcollation.h"
#include "demo/sqlitestatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace rbi::demo {

DemoFileConnection::DemoFileConnection(const QString &path)
{
    // The file is created when missing; a bad path or unreadable file fails here rather than at
    // the first statement.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure, so the message is read from it
        // and the handle closed before throwing; only a null handle means allocation failed.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error(message);
    }
    // Indexes on text columns are built in the order the program reads them.
    data::registerSpanishCollation(m_db);
}

DemoFileConnection::~DemoFileConnection()
{
    sqlite3_close(m_db);
}

void DemoFileConnection::exec(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied into a std::string before sqlite3_free releases SQLite's buffer,
        // so the exception never points at freed memory.
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::unique_ptr<SqliteStatement> DemoFileConnection::prepare(const std::string &sql)
{
    return std::make_unique<SqliteStatement>(m_db, sql);
}

} // namespace rbi::demo
