#pragma once
// Trace of every statement sent to a database, with its parameter values.
//
// Enabled by --sql-log FILE or the environment variable REPORTERIA_SQL_LOG;
// each statement is appended as readable text:
//
//   -- [vizEziraruvav] open
//   select ...
//   -- :fecha = 2026-12-12 (date)
//   -- :cia_codigo = '01' (text)
//
// Line breaks and other control characters inside the statement's string
// literals and in parameter values are written escaped ("\n", "\u0000"; see
// data/escapedtext.h), so that a typed value never passes for a line of its
// own. Tests can also capture the statements in memory.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <utility>

namespace rbi {
class DatabaseError;
}

namespace rbi::data {

struct LoggedStatement {
    QString connection; // connection name, e.g. "vizEziraruvav"
    QString action; // "open", "exec", "insert", "update", "delete", "begin", "commit", "rollback"
    QString sql; // the statement as sent (lines joined by '\n')
    QVector<std::pair<QString, QVariant>> params; // bound parameters in order of first use
};

class SqlLog {
public:
    // Appends to this file from now on; an empty path stops file logging.
    static void setFile(const QString &path);
    static QString file();

    // In-memory capture for tests.
    static void startCapture();
    static void stopCapture();
    static QVector<LoggedStatement> captured();
    static void clearCaptured();

    // Called by the data layer for every statement it sends.
    static void record(const LoggedStatement &statement);
    // Called by the data layer when the database refused a statement: a file
    // entry with the action "error", the engine's native code, SQL state and
    // message, and the statement (the user's box shows the message only).
    static void recordFailure(const QString &connection, const DatabaseError &error);
    // The first line of such an entry after "-- [connection] error".
    static QString failureLine(const DatabaseError &error);

    // The readable text of one statement, as written to the file.
    static QString format(const LoggedStatement &statement);
};

} // namespace rbi::data
