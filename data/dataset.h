#pragma once
// DataSet: a query or table on a Connection, with the operations every window
// uses (the stand-in for the desktop engine's and OLE DB's data sets).
//
// Behaviour the windows rely on:
//  1. open() positions on the first row; eof() right after open() means empty.
//  2. after-scroll handlers run after every open that yields rows and after
//     every move (first() included), also when the move lands on an empty set.
//  3. setFilter()/setFiltered() on an open data set re-apply the client-side
//     filter and move to the first row (after-scroll runs).
//  4. Reading a field of an empty data set gives empty text, 0 or null.
//  5. locate() compares exactly and case-sensitively; the first match becomes
//     current.
//  6. A column name the result lacks raises rbi::DatabaseError.
//
// SQL is a list of lines joined by '\n'. Parameters are ":name" in the text;
// the same name may appear several times; every parameter in the text must be
// bound (an unbound one raises rbi::DatabaseError instead of becoming NULL).
// Values may be QString, int/qlonglong, double, QDate, QDateTime or null.
//
// Rows are all fetched from the engine at open (a connection serves one
// active result at a time, and a half-read result must not be left behind
// when control returns to the user); they are kept in memory so that
// last(), prior(), locate() and recordCount() work.
// A data set marked uniDirectional keeps only the current row, for
// streaming large results to an output file; prior(), locate(),
// recordCount(), the filter and editing then raise rbi::DatabaseError, and
// first() is allowed only while the first row is current. Its connection
// runs no other statement until it is read to its end or closed.
//
// On SQLite, a data set still reading its rows reads the rest before any
// write on the same database: it shows the result as it was when opened.

#include "data/columntype.h"
#include "data/connection.h"
#include "data/error.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace rbi::data {

class DataSet;

// A handle on one column of a data set's current row (FieldByName).
class Field {
public:
    Field(DataSet *dataSet, int column);
    const QString &name() const;
    ColumnType type() const;

    QString asString() const; // null -> ""; dates as dd/mm/yyyy; numbers without exponent
    double asFloat() const; // null or empty -> 0
    qlonglong asInteger() const; // null or empty -> 0
    QDate asDate() const;
    QDateTime asDateTime() const;
    QVariant asVariant() const; // null -> QVariant()
    bool isNull() const;

    // Assignment; the data set must be in Edit or Insert state.
    void setAsString(const QString &value);
    void setAsInteger(qlonglong value);
    void setAsFloat(double value);
    void setValue(const QVariant &value);

private:
    DataSet *m_dataSet;
    int m_column;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(DataSet &)>;

    explicit DataSet(const QString &name = {}, Connection *connection = nullptr, QObject *parent = nullptr);
    ~DataSet() override;

    Connection *connection() const;
    void setConnection(Connection *connection);

    // --- SQL text ----------------------------------------------------------
    // Changing the lines of an open data set raises rbi::Error: close first.
    void clearSql();
    void addSql(const QString &line);
    void setSql(const QStringList &lines);
    const QStringList &sqlLines() const;
    QString sqlText() const;

    // Table mode: open() reads "select * from <table>" (restricted by the
    // master when one is set); edits are written back to the table.
    void setTableName(const QString &table);
    QString tableName() const;

    // --- parameters ---------------------------------------------------------
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    // --- life cycle ---------------------------------------------------------
    void open(); // runs the statement that returns rows
    // close(), replace the SQL by lines, set each parameter, open(): the
    // sequence every report run repeats.
    void reopen(const QStringList &lines, const QList<QPair<QString, QVariant>> &params = {});
    void close();
    void execSql(); // runs a statement without result rows
    bool isActive() const;
    State state() const;
    void refresh(); // close and reopen, keeping the current row when it still exists

    // --- navigation ---------------------------------------------------------
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const; // fetches every row (not for uniDirectional sets)
    int recNo() const; // 0-based index of the current row in the (filtered) set, -1 when empty
    void moveTo(int row); // makes row current (runs after-scroll)
    bool locate(const QString &column, const QVariant &value);

    void setUniDirectional(bool on); // set before open()
    // A uniDirectional set streamed to an output reads only the columns the
    // output uses: from the next row on, the columns not listed read as null
    // (the filter's and lookup fields' key columns are always read). Lasts
    // until the set is closed; does nothing on a set that keeps its rows.
    void setColumnsRead(const QVector<int> &columns);
    bool uniDirectional() const;

    // --- columns and fields --------------------------------------------------
    int columnCount() const;
    QString columnName(int column) const;
    ColumnType columnType(int column) const;
    int columnIndex(const QString &name) const; // case-insensitive; -1 when absent
    bool hasColumn(const QString &name) const;
    Field fieldByName(const QString &name); // rbi::DatabaseError when absent
    QVariant value(int column) const; // current row; null on an empty set
    // The same into out, assigned without a temporary: outputs reading
    // every field of every row keep one variant per column.
    void readValue(int column, QVariant &out) const;
    QVariant value(const QString &name) const;
    QVariant valueAt(int row, int column) const; // any fetched row of the (filtered) set

    // --- client-side filter ----------------------------------------------------
    // "COL = 'v'" or "COL1 = 'v1' AND COL2 = 'v2'"; column names case-insensitive.
    void setFilter(const QString &filter);
    QString filter() const;
    void setFiltered(bool on);
    bool filtered() const;

    // --- events (handlers run in the order added) -------------------------------
    void addAfterOpen(Handler handler);
    void addAfterScroll(Handler handler);
    void addAfterPost(Handler handler);
    void addOnNewRecord(Handler handler);
    void addBeforeDelete(Handler handler);
    void addBeforePost(Handler handler);
    void addBeforeEdit(Handler handler); // before a browsed row enters Edit state
    void addAfterCancel(Handler handler); // after an edit or insert is abandoned
    void addAfterDelete(Handler handler); // after a row is deleted, before after-scroll
    // When a save (before-post handlers included) or a deletion fails: the
    // row is still in editing (post) or still there (delete). The error is
    // raised again afterwards, unless a handler raises its own instead.
    void addOnPostError(Handler handler);
    void addOnDeleteError(Handler handler);

    // --- editing ---------------------------------------------------------------
    // A query is written back to updateTable, rows identified by keyColumns.
    // A table uses its primary key (or rowid on SQLite) unless keys are given.
    void setUpdateTable(const QString &table, const QStringList &keyColumns = {});
    void insert(); // new row before the current one
    void append(); // new row at the end
    void edit();
    // INSERT or UPDATE on the connection; after-post runs. An update or a
    // deletion writes the row only as it was read: when another user changed
    // or deleted it meanwhile, nothing is written, the edit is abandoned,
    // the rows are read again (refresh) and rbi::ConcurrencyError is raised.
    void post();
    void cancel();
    void deleteRecord(); // before-delete runs, then DELETE
    void setValue(const QString &column, const QVariant &value);
    // Whether the row in editing has a value assigned since edit()/insert().
    bool isModified() const;
    void setReadOnlyColumn(const QString &column, bool readOnly = true);
    bool isReadOnlyColumn(const QString &column) const;

    // --- lookup fields and master-detail -------------------------------------------
    // A computed column `name`: the `resultField` of the row of `lookup` whose
    // `lookupKey` equals this row's `keyField`. Setting it on an edited row
    // sets `keyField` to the chosen row's key.
    void addLookupField(const QString &name, const QString &keyField, DataSet *lookup, const QString &lookupKey,
                        const QString &resultField);
    // Restricts this table/query to rows whose detailField equals the
    // master's current masterField; reopens on every scroll of the master and
    // fills detailField on insert.
    void setMaster(DataSet *master, const QString &masterField, const QString &detailField);

signals:
    // For item models and data-aware widgets; not for program logic.
    void reset(); // opened, closed, refreshed, filtered
    void currentRowChanged(int row);
    void rowChanged(int row); // values of a row changed (edit, post, cancel)
    void rowInserted(int row);
    void rowRemoved(int row);
    void stateChanged();

private:
    friend class Field;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::data
