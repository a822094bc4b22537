#pragma once
// DataSetCursor: the rows a data set has read from its statement, the view
// of them the client filter lets through, and which one is current.
//
// A set that keeps its rows holds every row read (the facade reads them all
// at open); positions count in the view. A one-directional set holds only
// the current row and reads the next one from the engine on each move, so
// that a result of any size streams to an output; it cannot go back.
//
// Columns are the result's, then computed ones (lookup fields) whose value
// comes from the function given at construction. Moves only change the
// position; the facade runs the handlers and tells the models.

#include "data/cursor.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>

namespace rbi::data {

class DataSetCursor {
public:
    using Row = QVector<QVariant>;
    // The value of computed column `computed` (0 = the first after the
    // result's columns) for row.
    using ComputedValue = std::function<QVariant(int computed, const Row *row)>;
    // Column index, value as text: a row is in view when every term matches.
    using FilterTerms = QVector<std::pair<int, QString>>;

    DataSetCursor(const QString &name, ComputedValue computed);

    // --- life cycle -----------------------------------------------------------
    // Takes over the engine's cursor (read from on demand; a failure is
    // traced under traceName) and its columns, followed by computed ones.
    void start(std::unique_ptr<Cursor> cursor, const QStringList &computedNames, const QString &traceName);
    void clear(); // releases the rows and the engine's cursor
    bool reading() const { return m_cursor != nullptr; }

    void setUniDirectional(bool on) { m_uniDirectional = on; }
    bool uniDirectional() const { return m_uniDirectional; }
    // rbi::DatabaseError naming operation on a one-directional set.
    void requireBidirectional(const char *operation) const;

    // --- columns ----------------------------------------------------------------
    const QVector<CursorColumn> &columns() const { return m_columns; }
    int resultColumns() const { return m_resultColumns; }
    int columnIndex(const QString &name) const; // case-insensitive; -1 when absent
    // From the next row on, only the result columns listed (and those the
    // filter reads) are read; the others read as null. One-directional sets
    // still reading only.
    void setColumnsRead(const QVector<int> &columns);

    // --- rows ---------------------------------------------------------------------
    // The value of column in row (a kept row or an edited copy); null when
    // either is missing.
    QVariant cell(const Row *row, int column) const;
    // The row at view position (kept rows only).
    const Row &rowAt(int position) const { return m_rows[m_view[position]]; }
    int rowIndexAt(int position) const { return m_view[position]; }
    Row &row(int index) { return m_rows[index]; }
    const Row &row(int index) const { return m_rows[index]; }
    const QVector<Row> &rows() const { return m_rows; } // every row read, in view or not
    const Row *currentRow() const; // nullptr when empty
    bool fetchOne(); // reads one more row; false at the end
    void fetchAll();
    bool ensureView(int position); // the view holds position (reading as needed)
    int viewSize() const { return int(m_view.size()); }

    // --- client filter --------------------------------------------------------------
    void setFilterTerms(FilterTerms terms) { m_filterTerms = std::move(terms); }
    const FilterTerms &filterTerms() const { return m_filterTerms; }
    void rebuildView(); // the kept rows that pass the filter, in order

    // --- position ---------------------------------------------------------------------
    int current() const { return m_current; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const; // 0-based, counting rows streamed on a one-directional set; -1 when empty
    void openFirst(); // after start: the first row current (eof when none)
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int position); // rbi::DatabaseError when there is no such row

    // --- rows added or removed by editing ------------------------------------------
    // A new empty row at view position, current; returns its row index.
    int insertAt(int position);
    // Removes the row just inserted at the current position (never written).
    void dropInserted(int index);
    // Takes the current row out of the view after its deletion.
    void removeCurrent();
    void setEof(bool eof) { m_eof = eof; }
    void setBof(bool bof) { m_bof = bof; }

private:
    bool fetchFromCursor(Row &row);
    bool matchesFilter(const Row &row) const;

    QString m_name; // the data set's, for messages
    ComputedValue m_computed;
    QString m_traceName;
    bool m_uniDirectional = false;

    std::unique_ptr<Cursor> m_cursor; // still reading when not null
    QVector<CursorColumn> m_columns; // result columns, then computed ones
    int m_resultColumns = 0;
    QHash<QString, int> m_columnByName; // lower-case name -> index
    QHash<QString, int> m_columnByExactName; // name as the engine spelt it -> same index, without a toLower
    QVector<Row> m_rows; // rows read (one-directional: the current one)
    QVector<int> m_view; // rows in view order, filter applied (kept rows only)
    FilterTerms m_filterTerms;
    int m_current = -1; // position in the view; -1 when empty
    qint64 m_streamed = 0; // one-directional: rows read so far
    QVector<bool> m_unreadToClear; // one-directional: columns read (true) since setColumnsRead
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace rbi::data
