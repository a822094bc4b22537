#pragma once
// Reads the rows of one prepared SQLite statement. Column types come from
// the declared types; a column without one (an expression, an aggregate, a
// view over a union) is a date when a DATE/DATETIME column of the database
// bears its name, otherwise it takes the type of its first value. Dates are
// stored as Julian day numbers and come back as QDate / QDateTime.

#include "data/cursor.h"

#include <QQueue>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace rbi::data {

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

private:
    bool step();
    void readRow(QVector<QVariant> &row) const;
    void finish();

    std::shared_ptr<SqliteDatabase> m_database;
    sqlite3_stmt *m_stmt;
    QVector<CursorColumn> m_columns;
    QVector<bool> m_typeFromValue; // column type still to be taken from the first row
    QVector<int> m_wanted; // columns converted by readRow (all by default)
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
