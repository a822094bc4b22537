#pragma once
// A named connection to the suite database.
//
// The program holds three: "puntoventa" (stands for the desktop engine),
// "vizEziraruvav" (OLE DB) and "DBConnectionDGII" (taxpayer registry). Each
// is opened from a connection string; the backend follows from it:
//
//   Provider=SQLite;Data Source=/path/suite.db          embedded SQLite
//   Provider=SQLOLEDB.1;Data Source=SERVER\INST;Initial Catalog=DB;
//       User ID=USER;Password=PWD                         SQL Server over ODBC
//
// On SQLite the dialect layer makes the program's T-SQL text run with SQL
// Server's results (see sqlitedialect.h). Connection attempts and commands
// have bounded time-outs.

#include "data/cursor.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace rbi::data {

enum class Backend { None, SQLite, Odbc };

class Connection {
public:
    explicit Connection(QString name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const;

    // Connects; throws rbi::DatabaseError with the engine's message on failure.
    void open(const QString &connectionString);
    void close();
    bool isConnected() const;
    Backend backend() const;
    QString connectionString() const;

    // The driver name shown to the search dialogs ("SQLITE", "MSSQL", ...).
    QString driverName() const;

    // The underlying Qt connection (valid while connected).
    QSqlDatabase database() const;

    // Transactions (the planning windows write several rows in one).
    bool inTransaction() const;
    void beginTrans();
    void commitTrans();
    void rollbackTrans();

    // Runs one statement without result rows (traced). Throws on failure.
    void execute(const QString &sql);

    // Runs a statement without result rows with ":name" parameters; returns
    // the number of rows changed. action names it in the SQL trace ("exec",
    // "insert", "update", "delete"). Throws rbi::DatabaseError on failure,
    // also when a parameter of the text has no value.
    int execute(const QString &sql, const SqlParams &params, const QString &action = QStringLiteral("exec"));

    // Runs a statement that returns rows (traced as "open"); the cursor reads
    // them in order. Throws rbi::DatabaseError on failure.
    //
    // One active result per connection, as SQL Server serves them: until the
    // cursor has returned its last row (or is destroyed or released), every
    // other statement on this connection (select, execute, begin, commit) is
    // refused with rbi::DatabaseError (SQLSTATE HY000). A rollback or close
    // drops the result instead.
    std::unique_ptr<Cursor> select(const QString &sql, const SqlParams &params = {});

    // Whether a result of this connection is still being read.
    bool hasActiveResult() const;
    // Drops the result still being read, if any (its reader sees its end).
    void releaseResult();
    // The same on every connection of the program; returns how many were
    // dropped. Nothing may hold a half-read result once control returns to
    // the user (it holds the server's connection and, on the embedded
    // database, a read lock that blocks every other user's saves).
    static int releaseAllResults();

    // The statement as it is sent to the engine: on SQLite the T-SQL text
    // rewritten by the dialect layer; parameters still as ":name".
    QString nativeSql(const QString &sql) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::data
