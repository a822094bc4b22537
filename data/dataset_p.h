#pragma once
// Private state of DataSet, shared by its implementation files
// (dataset.cpp: life cycle, navigation, filter; datasetediting.cpp:
// editing, lookup fields, master-detail; field.cpp: field access).

#include "data/clientfilter.h"
#include "data/dataset.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <exception>

namespace rbi::data {

struct LookupField {
    QString name;
    QString keyField;
    QPointer<DataSet> lookup;
    QString lookupKey;
    QString resultField;
};

struct DataSet::Private {
    DataSet *q = nullptr;
    QString name;
    Connection *connection = nullptr;
    QStringList lines;
    QString table;
    SqlParams params;

    State state = State::Inactive;
    bool uniDirectional = false;

    // Result.
    std::unique_ptr<Cursor> cursor; // still reading when not null
    QVector<CursorColumn> columns; // result columns, then lookup fields
    int resultColumns = 0; // columns that come from the engine
    QHash<QString, int> columnByName; // lower-case name -> index
    QHash<QString, int> columnByExactName; // name as the engine spelt it -> same index, without a toLower
    QVector<QVector<QVariant>> rows; // fetched rows (uniDirectional: the current one)
    QVector<int> view; // rows in view order, filter applied (not uniDirectional)
    int current = -1; // position in the view; -1 when empty
    qint64 streamed = 0; // uniDirectional: rows read so far
    QVector<bool> unreadToClear; // uniDirectional: columns read (true) since setColumnsRead
    bool eof = true;
    bool bof = true;

    // Filter.
    QString filterText;
    bool filtered = false;
    QVector<std::pair<int, QString>> filterTerms; // column index, value

    // Editing.
    QString updateTable;
    QStringList keyColumns;
    QSet<QString> readOnly; // lower-case names
    QVector<QVariant> buffer; // the edited row
    QVector<bool> modified;
    int editRow = -1; // index into rows of the edited row
    // Rows this data set inserted since it was opened: what the database
    // filled in itself (defaults, identities) was never read, so they are
    // found again by their key only.
    QSet<int> insertedRows;

    // Lookup fields and master-detail.
    QVector<LookupField> lookups;
    QPointer<DataSet> master;
    QString masterField;
    QString detailField;

    // Events.
    QVector<Handler> afterOpen, afterScroll, afterPost, onNewRecord, beforeDelete, beforePost;
    QVector<Handler> beforeEdit, afterCancel, afterDelete, postError, deleteError;

    // --- helpers (dataset.cpp) ---
    void run(const QVector<Handler> &handlers);
    void requireActive() const;
    void requireBidirectional(const char *operation) const;
    DatabaseError fieldNotFound(const QString &column) const;
    bool fetchFromCursor(QVector<QVariant> &row); // the cursor's next row; a failure is traced
    bool fetchOne(); // reads one more row; false at the end
    void fetchAll();
    bool ensureView(int position); // the view holds position (fetching as needed)
    bool matchesFilter(const QVector<QVariant> &row) const;
    void rebuildView();
    void applyFilterTerms();
    void checkBrowseMode(); // posts a pending edit before a move
    const QVector<QVariant> *currentRow() const;
    QVariant lookupValue(int column, const QVector<QVariant> *row) const;
    QVariant cell(const QVector<QVariant> *row, int column) const;

    // --- helpers (datasetediting.cpp) ---
    QString writeTable() const;
    QStringList tableColumns() const;
    QStringList rowKeys() const;
    // The WHERE clause that finds a row as it was read (see datasetediting.cpp).
    SqlParams whereOriginal(int row, QString *where) const;
    void startInsert(int position);
    void reloadAfterConflict(const std::exception_ptr &error);
    void reopenFromMaster();
};

// Equality used by locate, lookups and filters: numbers numerically, dates
// as dates, everything else as exact text.
bool sameValue(const QVariant &a, const QVariant &b);

// Field text as the windows show it: null -> "", dates dd/mm/yyyy, numbers
// without exponent.
QString displayText(const QVariant &value);

} // namespace rbi::data
