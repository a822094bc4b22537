#pragma once
// One physical SQLite connection, shared by every Connection that opens the
// same file (the program's two suite connections reach one database; two
// separate SQLite connections would lock each other out during a
// transaction). Holds Qt's connection, the SQL Server functions, the list
// of date columns and the transaction state.

#include "data/columntype.h"
#include "data/cursor.h"
#include "data/parameterbinder.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace rbi::data {

class SqliteCursor;

class SqliteDatabase : public std::enable_shared_from_this<SqliteDatabase> {
public:
    // The open database of this file, opened now when no Connection holds it.
    // Throws rbi::DatabaseError when SQLite cannot open it.
    static std::shared_ptr<SqliteDatabase> open(const QString &path);
    ~SqliteDatabase();

    const QString &path() const { return m_path; }
    const QString &qtConnectionName() const { return m_qtName; }
    sqlite3 *handle() const { return m_db; }
    // SQLite's connection is used by one thread at a time: a cursor reading
    // on a thread of its own holds this while it steps, and every other use
    // of the connection takes it too. Never held while waiting for a
    // reading thread (stopping one or waiting for its rows).
    std::recursive_mutex &useMutex() { return m_use; }

    std::unique_ptr<Cursor> select(const BoundStatement &statement);
    int execute(const BoundStatement &statement);

    // The transaction belongs to one owner (a Connection) at a time, from
    // begin() until commit() or rollback(). Whether SQLite still holds it is
    // SQLite's to say: it ends a transaction by itself after some errors (a
    // full disk, a trigger's RAISE(ROLLBACK)). Such a transaction is lost:
    // its changes are gone, and its owner must end it (a commit fails, a
    // rollback succeeds) before writing again.
    const void *transactionOwner() const { return m_transactionOwner; }
    bool transactionLost() const;
    void begin(const void *owner);
    // A commit that fails leaves no transaction behind: what it held is
    // rolled back and the error raised (rbi::DatabaseError).
    void commit();
    void rollback();

    // Date type of a result column without a declared type: the type of a
    // DATE or DATETIME column of that name in any table; Text when none.
    ColumnType dateTypeOfName(const QString &name);

    // The SQL Server type a column of that name stands for when every table
    // that has one declares it alike: "date" (DATE), "datetime2"
    // (DATETIME2), "datetime" (DATETIME, SMALLDATETIME); empty otherwise.
    QString sqlServerDateType(const QString &name);

    // Cursors still reading register here; before a write, a commit or a
    // rollback they read their remaining rows, so that what a data set shows
    // is the result as it was when it was opened.
    void addCursor(SqliteCursor *cursor) { m_cursors.insert(cursor); }
    void removeCursor(SqliteCursor *cursor) { m_cursors.remove(cursor); }

private:
    SqliteDatabase() = default;
    void run(const char *sql);
    void bufferCursors();
    // Raises the database's last error, naming the statement that failed.
    [[noreturn]] void fail(const QString &statement) const;

    mutable std::recursive_mutex m_use;
    QString m_path;
    QString m_qtName;
    sqlite3 *m_db = nullptr;
    const void *m_transactionOwner = nullptr;
    QSet<SqliteCursor *> m_cursors;
    QHash<QString, ColumnType> m_dateColumns; // lower-case name -> Date/DateTime
    QHash<QString, QString> m_declaredDates; // lower-case name -> date/datetime2/datetime, "" when mixed
    int m_schemaVersion = -1;
    void readSchema(); // the two maps above, again when the schema changed
};

// Binds values to a prepared statement: dates as Julian day numbers.
// Throws rbi::DatabaseError on failure.
void bindSqliteValues(sqlite3 *db, sqlite3_stmt *stmt, const QVector<QVariant> &values);

} // namespace rbi::data
