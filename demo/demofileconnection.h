#pragma once
// DemoFileConnection: a plain sqlite3 connection to a demo database file,
// for the demo's builder and its readers: opens (creating the file), runs
// SQL scripts and prepares statements. It is not the program's connection
// (data::SqliteDatabase): no Qt connection, no SQL Server functions, no
// sharing; the builder writes millions of rows through it. Errors are
// thrown as std::runtime_error carrying SQLite's message, as the demo's
// functions document.

#include <QString>

#include <memory>
#include <string>

struct sqlite3;

namespace rbi::demo {

class SqliteStatement;

class DemoFileConnection {
public:
    explicit DemoFileConnection(const QString &path);
    ~DemoFileConnection();
    DemoFileConnection(const DemoFileConnection &) = delete;
    DemoFileConnection &operator=(const DemoFileConnection &) = delete;

    // Runs one or more statements separated by semicolons.
    void exec(const std::string &sql);
    std::unique_ptr<SqliteStatement> prepare(const std::string &sql);

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace rbi::demo
