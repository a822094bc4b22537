#pragma once
// Reads the rows of one prepared SQLite statement. Column types come from
// the declared types; a column without one (an expression, an aggregate, a
// view over a union) is a date when a DATE/DATETIME column of the database
// bears its name, otherwise it takes the type of its first value. Dates are
// stored as Julian day numbers and come back as QDate / QDateTime.
//
// A long result is read on a thread of its own (BackgroundReader) once its
// first rows are in: that thread steps the statement and converts the
// values while the caller uses the rows before. The statement belongs to
// that thread until the result ends or the cursor is dropped; it holds the
// database's use lock while it steps. REPORTERIA_SQL_THREADS=1 keeps every
// result on the caller's thread.

#include "data/cursor.h"

#include <QQueue>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace rbi::data {

class BackgroundReader;
class RowBatchQueue;
class SqliteDatabase;

class SqliteCursor : public Cursor {
public:
    // Takes ownership of stmt, which has been bound but not yet stepped.
    SqliteCursor(std::shared_ptr<SqliteDatabase> database, sqlite3_stmt *stmt);
    ~SqliteCursor() override;

    const QVector<CursorColumn> &columns() const override { return m_columns; }
    bool fetch(QVector<QVariant> &row) override;
    void setColumnsWanted(const QVector<bool> &wanted) override;

    // Reads every remaining row into memory and releases the statement.
    void buffer();

    // Whether long results are read on a thread of their own.
    static bool readsOnThread();

private:
    bool step();
    // The statement's next step; raises rbi::DatabaseError (the statement
    // finalized) on an engine error, rbi::Cancelled when interrupted.
    bool stepStatement(bool onReadingThread);
    void readRow(QVector<QVariant> &row) const;
    void finish();
    void startReader();
    void produce(RowBatchQueue &queue); // on the reading thread

    std::shared_ptr<SqliteDatabase> m_database;
    sqlite3_stmt *m_stmt;
    QVector<CursorColumn> m_columns;
    QVector<bool> m_typeFromValue; // column type still to be taken from the first row
    QVector<int> m_wanted; // columns converted by readRow (all by default; under the use lock)
    QVector<int> m_unwanted; // columns left empty in the rows handed out
    std::exception_ptr m_pendingError; // raised by the next fetch
    int m_rowsRead = 0; // on the caller's thread, before a reading thread starts
    std::unique_ptr<BackgroundReader> m_reader;
    bool m_hasRow = false; // a stepped row waits to be read
    QQueue<QVector<QVariant>> m_buffered;
    // Per column, the last text read (as stored and as converted).
    struct LastText {
        std::string bytes;
        QString text;
        bool known = false;
    };
    mutable std::vector<LastText> m_lastText;
};

} // namespace rbi::data
