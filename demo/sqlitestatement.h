#pragma once
// A prepared statement of the sqlite3 C API, reused row after row: bind the
// values of one row, step, and the statement is reset for the next one.
// An empty std::optional or a null QString binds SQL NULL.
// Errors are thrown as std::runtime_error carrying SQLite's message.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace rbi::demo {

class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const std::string &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds the values in order (first parameter is 1), runs the statement
    // once and resets it. Accepts integers, doubles, texts and nulls.
    template<typename... Values> void run(const Values &...values)
    {
        int index = 0;
        (bindOne(++index, values), ...);
        execute();
    }

    // Runs a query and returns the first column of its first row (0 when
    // there is no row).
    double scalar();

private:
    void bindOne(int index, int value);
    void bindOne(int index, qint64 value);
    void bindOne(int index, double value);
    void bindOne(int index, const QString &value);
    void bindOne(int index, const char *value);
    void bindOne(int index, std::nullptr_t);
    void bindOne(int index, const std::optional<double> &value);
    void execute();
    void check(int rc) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace rbi::demo
