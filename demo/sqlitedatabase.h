#pragma once
// An open sqlite3 connection owned by the demo builder: opens (creating the
// file), runs SQL scripts and prepares statements. Errors are thrown as
// std::runtime_error carrying SQLite's message.

#include <QString>

#include <memory>
#include <string>

struct sqlite3;

namespace rbi::demo {

class SqliteStatement;

class SqliteDatabase {
public:
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Runs one or more statements separated by semicolons.
    void exec(const std::string &sql);
    std::unique_ptr<SqliteStatement> prepare(const std::string &sql);

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace rbi::demo
