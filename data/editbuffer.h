#pragma once
// EditBuffer: the row a data set is editing or inserting, and writing it
// back to its table with optimistic concurrency.
//
// The table written is the update table, else the data set's table. An
// update or a deletion finds the row only as it was read: its key and every
// other column of the table that was read, with the value it had then. A
// row another user changed or deleted meanwhile matches nothing, nothing is
// written and rbi::ConcurrencyError is raised. Rows this data set inserted
// are found by their key only (what the database filled in itself was never
// read). Transactions belong to the caller (see TransactionGuard).

#include "data/cursor.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace rbi::data {

class Connection;
class DataSetCursor;
class DataSetQuery;

class EditBuffer {
public:
    using Row = QVector<QVariant>;

    EditBuffer(const QString &name, DataSetCursor &rows, const DataSetQuery &query);

    // --- where it writes ------------------------------------------------------------
    // Rows identified by keyColumns; none: the table's primary key (or, when
    // the result lacks it, every text, integer and date column).
    void setUpdateTable(const QString &table, const QStringList &keyColumns);
    const QStringList &keyColumns() const { return m_keyColumns; }
    void setReadOnly(const QString &column, bool readOnly);
    bool isReadOnly(const QString &column) const;

    // --- the row in editing -------------------------------------------------------------
    void edit(int rowIndex); // a copy of that row read
    void startInsert(int rowIndex); // the new (empty) row at that index
    int rowIndex() const { return m_rowIndex; } // -1 when none
    const Row &row() const { return m_buffer; }
    void set(int column, const QVariant &value); // marks it modified
    bool isModified() const;
    // The edited copy replaces the row read; an inserted row is remembered as such.
    void store(bool inserted);
    void discard();
    void forgetInserted() { m_insertedRows.clear(); } // the rows were read again

    // --- writing -----------------------------------------------------------------------------
    // INSERT (inserted) or UPDATE of the modified columns; rbi::ConcurrencyError
    // when the row read is no longer there as it was.
    void write(Connection &connection, bool inserted) const;
    struct Deletion {
        QString sql;
        SqlParams params;
    };
    // The DELETE of the kept row at rowIndex (rbi::DatabaseError without a
    // table or a way to identify the row), and running it.
    Deletion deletion(Connection *connection, int rowIndex) const;
    static void remove(Connection &connection, const Deletion &deletion);

private:
    QString writeTable() const;
    [[noreturn]] void noTable() const;
    QStringList tableColumns(Connection *connection) const;
    QStringList rowKeys(Connection *connection) const;
    SqlParams whereOriginal(Connection *connection, int rowIndex, QString *where) const;

    QString m_name; // the data set's, for messages
    DataSetCursor &m_rows;
    const DataSetQuery &m_query;
    QString m_updateTable;
    QStringList m_keyColumns;
    QSet<QString> m_readOnly; // lower-case names
    Row m_buffer;
    QVector<bool> m_modified;
    int m_rowIndex = -1;
    QSet<int> m_insertedRows; // since the rows were read
};

} // namespace rbi::data
