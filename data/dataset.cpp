// DataSet: life cycle, navigation, columns, the client filter and events.
// The work is done by the parts in dataset_p.h; this facade keeps the
// state, runs the handlers and tells the models.

#include "data/dataset.h"

#include "data/connection.h"
#include "data/dataset_p.h"
#include "data/fieldvalues.h"

namespace rbi::data {

// ---------------------------------------------------------------------------
// Private

DataSet::Private::Private(DataSet *owner, const QString &name, Connection *connection)
    : q(owner)
    , name(name)
    , connection(connection)
    , query(name)
    , lookups(&Private::rowsOf)
    , rows(name, [this](int computed, const DataSetCursor::Row *row) { return lookups.value(computed, rows, row); })
    , editing(name, rows, query)
{ }

// Edit and Insert count as active; only Inactive throws.
void DataSet::Private::requireActive() const
{
    if (state == State::Inactive)
        throw DatabaseError(
            QStringLiteral("%1: no se puede realizar esta operación con el conjunto de datos cerrado.").arg(name));
}

DatabaseError DataSet::Private::fieldNotFound(const QString &column) const
{
    return DatabaseError(QStringLiteral("%1: no se encontró el campo '%2'.").arg(name, column));
}

// A pending edit or insert is posted before moving, refreshing or refiltering, so leaving a row
// saves it. If post throws, the caller's step never runs.
void DataSet::Private::checkBrowseMode()
{
    if (inEditing())
        q->post();
}

// Filter column names are resolved against the current columns each time, because indexes exist
// only once the cursor has run.
void DataSet::Private::applyFilter()
{
    rows.setFilterTerms(filter.resolve(name, [this](const QString &column) { return rows.columnIndex(column); }));
}

// While editing, the edited copy is returned, so value() and readValue() show unsaved changes.
// Otherwise this is the view's current row, which may be null.
const DataSetCursor::Row *DataSet::Private::currentRow() const
{
    if (inEditing())
        return &editing.row();
    return rows.currentRow();
}

// ---------------------------------------------------------------------------
// DataSet

DataSet::DataSet(const QString &name, Connection *connection, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, name, connection))
{
    if (!name.isEmpty())
        setObjectName(name);
}

DataSet::~DataSet() = default;

Connection *DataSet::connection() const
{
    return d->connection;
}
void DataSet::setConnection(Connection *connection)
{
    d->connection = connection;
}

// --- SQL text and parameters ----------------------------------------------------

namespace {

Error sqlOfOpenSet(const QString &name)
{
    return Error(QStringLiteral("%1: cierre la consulta antes de cambiar su SQL.").arg(name));
}

} // namespace

// SQL lines can change only while closed. Parameters have no such check and can be set on an open
// set.
void DataSet::clearSql()
{
    if (isActive())
        throw sqlOfOpenSet(d->name);
    d->query.lines().clear();
}

void DataSet::addSql(const QString &line)
{
    if (isActive())
        throw sqlOfOpenSet(d->name);
    d->query.lines().append(line);
}

void DataSet::setSql(const QStringList &lines)
{
    if (isActive())
        throw sqlOfOpenSet(d->name);
    d->query.lines() = lines;
}

// close comes first because setSql throws on an active set. Parameters not named in params keep
// their earlier values, since nothing here clears them.
void DataSet::reopen(const QStringList &lines, const QList<QPair<QString, QVariant>> &params)
{
    close();
    setSql(lines);
    for (const auto &param : params)
        setParam(param.first, param.second);
    open();
}

const QStringList &DataSet::sqlLines() const
{
    return d->query.lines();
}
QString DataSet::sqlText() const
{
    return d->query.text();
}

void DataSet::setTableName(const QString &table)
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre la tabla antes de cambiarla.").arg(d->name));
    d->query.setTable(table);
}

QString DataSet::tableName() const
{
    return d->query.table();
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    d->query.setParam(name, value);
}

QVariant DataSet::param(const QString &name) const
{
    return d->query.param(name);
}

void DataSet::clearParams()
{
    d->query.clearParams();
}

// --- life cycle -------------------------------------------------------------------

void DataSet::open()
{
    // Opening an open set does nothing.
    if (isActive())
        return;
    std::unique_ptr<Cursor> cursor = d->query.open(d->connection, *d->master);
    d->rows.start(std::move(cursor), d->lookups.names(), d->connection ? d->connection->name() : d->name);
    d->editing.forgetInserted();
    // The state is set to Browse before filtering and fetching so that close() in the catch block,
    // which returns early on an inactive set, really clears the rows.
    d->state = State::Browse;
    try {
        d->applyFilter();
        // A connection serves one active result at a time, and a half-read
        // result holds the connection (and on the embedded database a read
        // lock that blocks every other user's saves): a data set that keeps
        // its rows reads them all now. Only a one-directional set, streamed
        // to an output while it runs, reads as it goes.
        if (!d->rows.uniDirectional())
            d->rows.fetchAll();
        d->rows.openFirst();
    } catch (...) {
        // Any failure while filtering, reading or positioning leaves the set Inactive before the
        // exception goes on.
        close();
        throw;
    }
    // Models are told only after the rows are in place. afterScroll follows afterOpen, and only
    // when there is a current row.
    emit reset();
    emit stateChanged();
    d->run(d->events.afterOpen);
    if (d->rows.current() >= 0)
        d->run(d->events.afterScroll);
}

// Closing discards an unsaved edit or insert without posting it, unlike navigation.
void DataSet::close()
{
    if (!isActive())
        return;
    d->rows.clear();
    d->editing.forgetInserted();
    d->editing.discard();
    d->state = State::Inactive;
    emit reset();
    emit stateChanged();
}

void DataSet::execSql()
{
    d->query.exec(d->connection);
}

bool DataSet::isActive() const
{
    return d->state != State::Inactive;
}
DataSet::State DataSet::state() const
{
    return d->state;
}

void DataSet::refresh()
{
    d->requireActive();
    d->checkBrowseMode();
    // The current row is found again by its key columns (or all its values).
    QStringList keys = d->editing.keyColumns();
    QVector<QVariant> keyValues;
    if (const DataSetCursor::Row *row = d->currentRow()) {
        if (keys.isEmpty())
            for (int c = 0; c < d->rows.resultColumns(); ++c)
                keys << d->rows.columns()[c].name;
        for (const QString &k : keys)
            keyValues << d->rows.cell(row, columnIndex(k));
    }
    const int position = d->rows.current();
    const bool uni = d->rows.uniDirectional();
    close();
    open();
    // A uni-directional set, an empty result or a set that had no current row stays where open put
    // it.
    if (keyValues.isEmpty() || uni || d->rows.current() < 0)
        return;
    for (int pos = 0; d->rows.ensureView(pos); ++pos) {
        const DataSetCursor::Row &row = d->rows.rowAt(pos);
        bool same = true;
        for (int k = 0; k < keys.size() && same; ++k)
            same = sameValue(d->rows.cell(&row, columnIndex(keys[k])), keyValues[k]);
        if (same) {
            // A match at position 0 needs no move, because open already stands there.
            if (pos != 0)
                moveTo(pos);
            return;
        }
    }
    // With no match, the old position is used, clamped to the last row: position 7 with 5 rows
    // moves to 4. Position 0 stays put.
    if (position > 0 && d->rows.ensureView(qMin(position, recordCount() - 1)))
        moveTo(qMin(position, recordCount() - 1));
}

// --- navigation --------------------------------------------------------------

void DataSet::first()
{
    // Every navigation method runs the same sequence: check active, post any edit, move, signal,
    // run afterScroll. afterScroll runs even when the position did not change.
    d->requireActive();
    d->checkBrowseMode();
    d->rows.first();
    emit currentRowChanged(d->rows.current());
    d->run(d->events.afterScroll);
}

void DataSet::next()
{
    d->requireActive();
    d->checkBrowseMode();
    d->rows.next();
    emit currentRowChanged(d->rows.current());
    d->run(d->events.afterScroll);
}

void DataSet::prior()
{
    d->requireActive();
    // Bidirectionality is checked before posting, so a forward-only set throws without saving the
    // pending edit.
    d->rows.requireBidirectional("prior");
    d->checkBrowseMode();
    d->rows.prior();
    emit currentRowChanged(d->rows.current());
    d->run(d->events.afterScroll);
}

void DataSet::last()
{
    d->requireActive();
    d->checkBrowseMode();
    d->rows.last();
    emit currentRowChanged(d->rows.current());
    d->run(d->events.afterScroll);
}

// An inactive set reports both eof and bof, so a loop on !eof() ends at once.
bool DataSet::eof() const
{
    return d->state == State::Inactive || d->rows.eof();
}
bool DataSet::bof() const
{
    return d->state == State::Inactive || d->rows.bof();
}

bool DataSet::isEmpty() const
{
    // An insert into a set with no rows does not count as empty.
    return d->state == State::Inactive || (d->rows.current() < 0 && d->state != State::Insert);
}

int DataSet::recordCount() const
{
    if (!isActive())
        return 0;
    // A forward-only set throws. Otherwise every remaining row is read so that the view size is
    // complete.
    d->rows.requireBidirectional("recordCount");
    d->rows.fetchAll();
    return d->rows.viewSize();
}

int DataSet::recNo() const
{
    // An inactive set answers -1.
    if (!isActive())
        return -1;
    return d->rows.recNo();
}

void DataSet::moveTo(int row)
{
    d->requireActive();
    d->rows.requireBidirectional("moveTo");
    d->checkBrowseMode();
    d->rows.moveTo(row);
    emit currentRowChanged(d->rows.current());
    d->run(d->events.afterScroll);
}

bool DataSet::locate(const QString &column, const QVariant &value)
{
    d->requireActive();
    d->rows.requireBidirectional("locate");
    d->checkBrowseMode();
    const int c = columnIndex(column);
    if (c < 0)
        throw d->fieldNotFound(column);
    // The search is linear from the first row of the view, loading rows as ensureView needs them,
    // and compares with sameValue. moveTo runs afterScroll on a match. When nothing matches, the
    // position is left unchanged.
    for (int pos = 0; d->rows.ensureView(pos); ++pos) {
        if (sameValue(d->rows.cell(&d->rows.rowAt(pos), c), value)) {
            moveTo(pos);
            return true;
        }
    }
    return false;
}

void DataSet::setUniDirectional(bool on)
{
    // The reading mode can change only while the set is closed.
    if (isActive())
        throw Error(
            QStringLiteral("%1: cierre el conjunto de datos antes de cambiar su modo de lectura.").arg(d->name));
    d->rows.setUniDirectional(on);
}

void DataSet::setColumnsRead(const QVector<int> &columns)
{
    // The lookups' key columns are always added, so computed lookup values keep their inputs
    // whatever the caller lists.
    d->rows.setColumnsRead(columns + d->lookups.keyColumns(d->rows));
}

bool DataSet::uniDirectional() const
{
    return d->rows.uniDirectional();
}

// --- columns and fields ----------------------------------------------------------

int DataSet::columnCount() const
{
    return int(d->rows.columns().size());
}
// A column out of range gives an empty name here and Text from columnType, through
// QVector::value's default.
QString DataSet::columnName(int column) const
{
    return d->rows.columns().value(column).name;
}
ColumnType DataSet::columnType(int column) const
{
    return d->rows.columns().value(column).type;
}

int DataSet::columnIndex(const QString &name) const
{
    return d->rows.columnIndex(name);
}

bool DataSet::hasColumn(const QString &name) const
{
    return columnIndex(name) >= 0;
}

// An unknown name throws instead of returning a field with no column.
Field DataSet::fieldByName(const QString &name)
{
    const int c = columnIndex(name);
    if (c < 0)
        throw d->fieldNotFound(name);
    return Field(this, c);
}

QVariant DataSet::value(int column) const
{
    return d->rows.cell(d->currentRow(), column);
}

void DataSet::readValue(int column, QVariant &out) const
{
    const DataSetCursor::Row *row = d->currentRow();
    // For a result column that the row holds, the stored cell is copied directly. Computed
    // columns, a null row or an index out of range go through cell().
    if (row && column >= 0 && column < d->rows.resultColumns() && column < row->size())
        out = row->at(column);
    else
        out = d->rows.cell(row, column);
}

QVariant DataSet::value(const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw d->fieldNotFound(name);
    return value(c);
}

QVariant DataSet::valueAt(int row, int column) const
{
    if (!isActive() || row < 0)
        return QVariant();
    // On a forward-only set only the current row can be read; every other row gives an invalid
    // QVariant.
    if (d->rows.uniDirectional())
        return row == recNo() ? value(column) : QVariant();
    if (!d->rows.ensureView(row))
        return QVariant();
    const int r = d->rows.rowIndexAt(row);
    // The row being edited is read from its unsaved copy, matching value().
    if (r == d->editing.rowIndex() && d->inEditing())
        return d->rows.cell(&d->editing.row(), column);
    return d->rows.cell(&d->rows.row(r), column);
}

// --- filter -------------------------------------------------------------------------

void DataSet::setFilter(const QString &filter)
{
    // The text is always stored, but it is applied now only when the set is open and filtering is
    // on. Otherwise it takes effect at open or at setFiltered(true). Once applied, the set moves
    // to the first row and runs afterScroll.
    d->filter.setText(filter);
    if (isActive() && d->filter.isOn()) {
        d->checkBrowseMode();
        d->rows.requireBidirectional("setFilter");
        d->applyFilter();
        d->rows.rebuildView();
        emit reset();
        first();
    }
}

QString DataSet::filter() const
{
    return d->filter.text();
}

void DataSet::setFiltered(bool on)
{
    // Setting the same state again returns at once, with no rebuild, no reset signal and no move.
    if (on == d->filter.isOn())
        return;
    d->filter.setOn(on);
    if (!isActive())
        return;
    d->checkBrowseMode();
    d->rows.requireBidirectional("setFiltered");
    d->applyFilter();
    d->rows.rebuildView();
    emit reset();
    first();
}

bool DataSet::filtered() const
{
    return d->filter.isOn();
}

// --- events -------------------------------------------------------------------------

void DataSet::addAfterOpen(Handler handler)
{
    // Each add call appends another handler for the event. Nothing here replaces or removes one.
    d->events.afterOpen.append(std::move(handler));
}
void DataSet::addAfterScroll(Handler handler)
{
    d->events.afterScroll.append(std::move(handler));
}
void DataSet::addAfterPost(Handler handler)
{
    d->events.afterPost.append(std::move(handler));
}
void DataSet::addOnNewRecord(Handler handler)
{
    d->events.onNewRecord.append(std::move(handler));
}
void DataSet::addBeforeDelete(Handler handler)
{
    d->events.beforeDelete.append(std::move(handler));
}
void DataSet::addBeforePost(Handler handler)
{
    d->events.beforePost.append(std::move(handler));
}
void DataSet::addBeforeEdit(Handler handler)
{
    d->events.beforeEdit.append(std::move(handler));
}
void DataSet::addAfterCancel(Handler handler)
{
    d->events.afterCancel.append(std::move(handler));
}
void DataSet::addAfterDelete(Handler handler)
{
    d->events.afterDelete.append(std::move(handler));
}
void DataSet::addOnPostError(Handler handler)
{
    d->events.postError.append(std::move(handler));
}
void DataSet::addOnDeleteError(Handler handler)
{
    d->events.deleteError.append(std::move(handler));
}

} // namespace rbi::data
