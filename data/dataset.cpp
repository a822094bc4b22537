#include "data/dataset.h"

#include "data/dataset_p.h"
#include "data/sqllog.h"

#include <cmath>

namespace rbi::data {

// ---------------------------------------------------------------------------
// Values

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateLike(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

} // namespace

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    if (isDateLike(a) && isDateLike(b))
        return a.toDateTime() == b.toDateTime();
    return displayText(a) == displayText(b);
}

QString displayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qlonglong(d));
        QString s = QString::number(d, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', 15);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// ---------------------------------------------------------------------------
// Private helpers

void DataSet::Private::run(const QVector<Handler> &handlers)
{
    if (handlers.isEmpty())
        return; // the usual case, once per row read
    // A handler may add handlers; iterate over a copy.
    const QVector<Handler> copy = handlers; // NOLINT(performance-unnecessary-copy-initialization)
    for (const Handler &h : copy)
        h(*q);
}

void DataSet::Private::requireActive() const
{
    if (state == State::Inactive)
        throw DatabaseError(
            QStringLiteral("%1: no se puede realizar esta operación con el conjunto de datos cerrado.").arg(name));
}

void DataSet::Private::requireBidirectional(const char *operation) const
{
    if (uniDirectional)
        throw DatabaseError(QStringLiteral("%1: la operación %2 no es posible en un conjunto de datos unidireccional.")
                                .arg(name, QLatin1String(operation)));
}

DatabaseError DataSet::Private::fieldNotFound(const QString &column) const
{
    return DatabaseError(QStringLiteral("%1: no se encontró el campo '%2'.").arg(name, column));
}

bool DataSet::Private::fetchFromCursor(QVector<QVariant> &row)
{
    try {
        return cursor->fetch(row);
    } catch (const DatabaseError &e) {
        // A statement that fails while its rows are read is traced as one
        // that fails when it is sent.
        SqlLog::recordFailure(connection ? connection->name() : name, e);
        throw;
    }
}

bool DataSet::Private::fetchOne()
{
    if (!cursor)
        return false;
    if (uniDirectional) {
        if (rows.isEmpty())
            rows.resize(1);
        while (true) {
            if (!fetchFromCursor(rows[0])) {
                cursor.reset();
                return false;
            }
            rows[0].resize(columns.size());
            if (!unreadToClear.isEmpty()) {
                for (int c = 0; c < unreadToClear.size(); ++c)
                    if (!unreadToClear[c])
                        rows[0][c] = QVariant();
                unreadToClear.clear();
            }
            if (filterTerms.isEmpty() || matchesFilter(rows[0])) {
                ++streamed;
                return true;
            }
        }
    }
    QVector<QVariant> row;
    if (!fetchFromCursor(row)) {
        cursor.reset();
        return false;
    }
    row.resize(columns.size());
    rows.append(std::move(row));
    if (filterTerms.isEmpty() || matchesFilter(rows.constLast()))
        view.append(int(rows.size() - 1));
    return true;
}

void DataSet::Private::fetchAll()
{
    while (fetchOne()) { }
}

bool DataSet::Private::ensureView(int position)
{
    while (view.size() <= position) {
        if (!fetchOne())
            return false;
    }
    return true;
}

bool DataSet::Private::matchesFilter(const QVector<QVariant> &row) const
{
    for (const auto &term : filterTerms) {
        if (displayText(cell(&row, term.first)) != term.second)
            return false;
    }
    return true;
}

void DataSet::Private::applyFilterTerms()
{
    filterTerms.clear();
    if (!filtered)
        return;
    for (const FilterTerm &t : parseFilter(filterText)) {
        const int column = columnByName.value(t.column.toLower(), -1);
        if (column < 0)
            throw fieldNotFound(t.column);
        filterTerms.append({column, t.value});
    }
}

void DataSet::Private::rebuildView()
{
    view.clear();
    for (int r = 0; r < rows.size(); ++r)
        if (filterTerms.isEmpty() || matchesFilter(rows[r]))
            view.append(r);
}

void DataSet::Private::checkBrowseMode()
{
    if (state == State::Edit || state == State::Insert)
        q->post();
}

const QVector<QVariant> *DataSet::Private::currentRow() const
{
    if (state == State::Edit || state == State::Insert)
        return &buffer;
    if (current < 0)
        return nullptr;
    if (uniDirectional)
        return rows.isEmpty() ? nullptr : &rows[0];
    return &rows[view[current]];
}

QVariant DataSet::Private::cell(const QVector<QVariant> *row, int column) const
{
    if (!row || column < 0)
        return QVariant();
    if (column >= resultColumns)
        return lookupValue(column, row);
    return column < row->size() ? row->at(column) : QVariant();
}

QVariant DataSet::Private::lookupValue(int column, const QVector<QVariant> *row) const
{
    const LookupField &lf = lookups[column - resultColumns];
    DataSet *lookup = lf.lookup.data();
    if (!lookup || !lookup->isActive())
        return QVariant();
    const QVariant key = cell(row, columnByName.value(lf.keyField.toLower(), -1));
    if (key.isNull())
        return QVariant();
    const int keyColumn = lookup->columnIndex(lf.lookupKey);
    const int resultColumn = lookup->columnIndex(lf.resultField);
    if (keyColumn < 0 || resultColumn < 0)
        return QVariant();
    DataSet::Private *ld = lookup->d.get();
    if (!ld->uniDirectional)
        ld->fetchAll();
    for (const QVector<QVariant> &r : ld->rows)
        if (sameValue(ld->cell(&r, keyColumn), key))
            return ld->cell(&r, resultColumn);
    return QVariant();
}

// ---------------------------------------------------------------------------
// DataSet

DataSet::DataSet(const QString &name, Connection *connection, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->name = name;
    d->connection = connection;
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

void DataSet::clearSql()
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre la consulta antes de cambiar su SQL.").arg(d->name));
    d->lines.clear();
}

void DataSet::addSql(const QString &line)
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre la consulta antes de cambiar su SQL.").arg(d->name));
    d->lines.append(line);
}

void DataSet::setSql(const QStringList &lines)
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre la consulta antes de cambiar su SQL.").arg(d->name));
    d->lines = lines;
}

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
    return d->lines;
}
QString DataSet::sqlText() const
{
    return d->lines.join(QLatin1Char('\n'));
}

void DataSet::setTableName(const QString &table)
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre la tabla antes de cambiarla.").arg(d->name));
    d->table = table;
}

QString DataSet::tableName() const
{
    return d->table;
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    for (auto &p : d->params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    d->params.append({name, value});
}

QVariant DataSet::param(const QString &name) const
{
    for (const auto &p : d->params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QVariant();
}

void DataSet::clearParams()
{
    d->params.clear();
}

void DataSet::open()
{
    if (isActive())
        return;
    if (!d->connection)
        throw DatabaseError(QStringLiteral("%1: el conjunto de datos no tiene conexión.").arg(d->name));

    QString sql = sqlText();
    SqlParams params = d->params;
    if (!d->table.isEmpty()) {
        sql = QStringLiteral("select * from ") + d->table;
        if (d->master)
            sql += QStringLiteral(" where ") + d->detailField + QStringLiteral(" = :") + d->masterField;
    }
    if (d->master) {
        // The master's current key fills the parameter named after its field,
        // unless the window set that parameter itself.
        bool given = false;
        for (const auto &p : params)
            given = given || p.first.compare(d->masterField, Qt::CaseInsensitive) == 0;
        if (!given) {
            // An empty master gives a null of its key's type.
            const int key = d->master->columnIndex(d->masterField);
            const QVariant value = d->master->value(d->masterField);
            params.append({d->masterField, value.isValid() ? value : typedNull(d->master->columnType(key))});
        }
    }

    std::unique_ptr<Cursor> cursor = d->connection->select(sql, params);
    d->cursor = std::move(cursor);
    d->columns = d->cursor->columns();
    d->resultColumns = int(d->columns.size());
    for (const LookupField &lf : d->lookups)
        d->columns.append({lf.name, ColumnType::Text});
    d->columnByName.clear();
    d->columnByExactName.clear();
    for (int i = int(d->columns.size()) - 1; i >= 0; --i) // the first of equal names wins
        d->columnByName.insert(d->columns[i].name.toLower(), i);
    for (const CursorColumn &c : std::as_const(d->columns))
        d->columnByExactName.insert(c.name, d->columnByName.value(c.name.toLower()));
    d->rows.clear();
    d->insertedRows.clear();
    d->view.clear();
    d->streamed = 0;
    d->unreadToClear.clear();
    d->state = State::Browse;
    try {
        d->applyFilterTerms();
    } catch (...) {
        close();
        throw;
    }
    try {
        // A connection serves one active result at a time, and a half-read
        // result holds the connection (and on the embedded database a read
        // lock that blocks every other user's saves): a data set that keeps
        // its rows reads them all now. Only a one-directional set, streamed
        // to an output while it runs, reads as it goes.
        if (!d->uniDirectional)
            d->fetchAll();
        const bool hasRow = d->uniDirectional ? d->fetchOne() : d->ensureView(0);
        d->current = hasRow ? 0 : -1;
    } catch (...) {
        close();
        throw;
    }
    d->eof = d->current < 0;
    d->bof = true;
    emit reset();
    emit stateChanged();
    d->run(d->afterOpen);
    if (d->current >= 0)
        d->run(d->afterScroll);
}

void DataSet::close()
{
    if (!isActive())
        return;
    d->cursor.reset();
    d->rows.clear();
    d->rows.squeeze();
    d->insertedRows.clear();
    d->view.clear();
    d->view.squeeze();
    d->buffer.clear();
    d->current = -1;
    d->eof = d->bof = true;
    d->editRow = -1;
    d->state = State::Inactive;
    emit reset();
    emit stateChanged();
}

void DataSet::execSql()
{
    if (!d->connection)
        throw DatabaseError(QStringLiteral("%1: el conjunto de datos no tiene conexión.").arg(d->name));
    d->connection->execute(sqlText(), d->params, QStringLiteral("exec"));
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
    QStringList keys = d->keyColumns;
    QVector<QVariant> keyValues;
    if (const QVector<QVariant> *row = d->currentRow()) {
        if (keys.isEmpty())
            for (int c = 0; c < d->resultColumns; ++c)
                keys << d->columns[c].name;
        for (const QString &k : keys)
            keyValues << d->cell(row, columnIndex(k));
    }
    const int position = d->current;
    const bool uni = d->uniDirectional;
    close();
    open();
    if (keyValues.isEmpty() || uni || d->current < 0)
        return;
    for (int pos = 0; d->ensureView(pos); ++pos) {
        const QVector<QVariant> &row = d->rows[d->view[pos]];
        bool same = true;
        for (int k = 0; k < keys.size() && same; ++k)
            same = sameValue(d->cell(&row, columnIndex(keys[k])), keyValues[k]);
        if (same) {
            if (pos != 0)
                moveTo(pos);
            return;
        }
    }
    if (position > 0 && d->ensureView(qMin(position, recordCount() - 1)))
        moveTo(qMin(position, recordCount() - 1));
}

// --- navigation --------------------------------------------------------------

void DataSet::first()
{
    d->requireActive();
    d->checkBrowseMode();
    if (d->uniDirectional) {
        if (d->streamed > 1)
            throw DatabaseError(
                QStringLiteral("%1: un conjunto de datos unidireccional no puede volver al primer registro.")
                    .arg(d->name));
    } else {
        d->current = d->ensureView(0) ? 0 : -1;
    }
    d->eof = d->current < 0;
    d->bof = true;
    emit currentRowChanged(d->current);
    d->run(d->afterScroll);
}

void DataSet::next()
{
    d->requireActive();
    d->checkBrowseMode();
    if (d->current >= 0) {
        if (d->uniDirectional) {
            if (!d->eof && !d->fetchOne())
                d->eof = true;
        } else if (d->ensureView(d->current + 1)) {
            ++d->current;
        } else {
            d->eof = true;
        }
        if (!d->eof)
            d->bof = false;
    }
    emit currentRowChanged(d->current);
    d->run(d->afterScroll);
}

void DataSet::prior()
{
    d->requireActive();
    d->requireBidirectional("prior");
    d->checkBrowseMode();
    if (d->current > 0) {
        --d->current;
        d->eof = false;
        d->bof = false;
    } else {
        d->bof = true;
    }
    emit currentRowChanged(d->current);
    d->run(d->afterScroll);
}

void DataSet::last()
{
    d->requireActive();
    d->checkBrowseMode();
    if (d->uniDirectional) {
        while (d->current >= 0 && d->fetchOne()) { }
    } else {
        d->fetchAll();
        d->current = int(d->view.size()) - 1;
    }
    d->eof = true;
    d->bof = d->current <= 0;
    emit currentRowChanged(d->current);
    d->run(d->afterScroll);
}

bool DataSet::eof() const
{
    return d->state == State::Inactive || d->eof;
}
bool DataSet::bof() const
{
    return d->state == State::Inactive || d->bof;
}

bool DataSet::isEmpty() const
{
    return d->state == State::Inactive || (d->current < 0 && d->state != State::Insert);
}

int DataSet::recordCount() const
{
    if (!isActive())
        return 0;
    d->requireBidirectional("recordCount");
    d->fetchAll();
    return int(d->view.size());
}

int DataSet::recNo() const
{
    if (!isActive() || d->current < 0)
        return -1;
    return d->uniDirectional ? int(d->streamed - 1) : d->current;
}

void DataSet::moveTo(int row)
{
    d->requireActive();
    d->requireBidirectional("moveTo");
    d->checkBrowseMode();
    if (row < 0 || !d->ensureView(row))
        throw DatabaseError(QStringLiteral("%1: no existe el registro %2.").arg(d->name).arg(row + 1));
    d->current = row;
    d->eof = false;
    d->bof = row == 0;
    emit currentRowChanged(d->current);
    d->run(d->afterScroll);
}

bool DataSet::locate(const QString &column, const QVariant &value)
{
    d->requireActive();
    d->requireBidirectional("locate");
    d->checkBrowseMode();
    const int c = columnIndex(column);
    if (c < 0)
        throw d->fieldNotFound(column);
    for (int pos = 0; d->ensureView(pos); ++pos) {
        if (sameValue(d->cell(&d->rows[d->view[pos]], c), value)) {
            moveTo(pos);
            return true;
        }
    }
    return false;
}

void DataSet::setUniDirectional(bool on)
{
    if (isActive())
        throw Error(
            QStringLiteral("%1: cierre el conjunto de datos antes de cambiar su modo de lectura.").arg(d->name));
    d->uniDirectional = on;
}

void DataSet::setColumnsRead(const QVector<int> &columns)
{
    if (!d->uniDirectional || !d->cursor)
        return;
    QVector<bool> wanted(d->resultColumns, false);
    const auto want = [&](int column) {
        if (column >= 0 && column < d->resultColumns)
            wanted[column] = true;
    };
    for (const int column : columns)
        want(column);
    for (const auto &term : std::as_const(d->filterTerms))
        want(term.first);
    for (const LookupField &lf : std::as_const(d->lookups))
        want(columnIndex(lf.keyField));
    d->cursor->setColumnsWanted(wanted);
    // The current row keeps its values; the cursor leaves the unread columns
    // of the next rows as they are, so the next fetch empties them once.
    d->unreadToClear = wanted;
}

bool DataSet::uniDirectional() const
{
    return d->uniDirectional;
}

// --- columns and fields ----------------------------------------------------------

int DataSet::columnCount() const
{
    return int(d->columns.size());
}
QString DataSet::columnName(int column) const
{
    return d->columns.value(column).name;
}
ColumnType DataSet::columnType(int column) const
{
    return d->columns.value(column).type;
}

int DataSet::columnIndex(const QString &name) const
{
    const auto exact = d->columnByExactName.constFind(name);
    if (exact != d->columnByExactName.constEnd())
        return *exact;
    return d->columnByName.value(name.toLower(), -1);
}

bool DataSet::hasColumn(const QString &name) const
{
    return columnIndex(name) >= 0;
}

Field DataSet::fieldByName(const QString &name)
{
    const int c = columnIndex(name);
    if (c < 0)
        throw d->fieldNotFound(name);
    return Field(this, c);
}

QVariant DataSet::value(int column) const
{
    return d->cell(d->currentRow(), column);
}

void DataSet::readValue(int column, QVariant &out) const
{
    const QVector<QVariant> *row = d->currentRow();
    if (row && column >= 0 && column < d->resultColumns && column < row->size())
        out = row->at(column);
    else
        out = d->cell(row, column);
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
    if (d->uniDirectional)
        return row == recNo() ? value(column) : QVariant();
    if (!d->ensureView(row))
        return QVariant();
    const int r = d->view[row];
    if (r == d->editRow && (d->state == State::Edit || d->state == State::Insert))
        return d->cell(&d->buffer, column);
    return d->cell(&d->rows[r], column);
}

// --- filter -------------------------------------------------------------------------

void DataSet::setFilter(const QString &filter)
{
    d->filterText = filter;
    if (isActive() && d->filtered) {
        d->checkBrowseMode();
        d->requireBidirectional("setFilter");
        d->applyFilterTerms();
        d->rebuildView();
        emit reset();
        first();
    }
}

QString DataSet::filter() const
{
    return d->filterText;
}

void DataSet::setFiltered(bool on)
{
    if (on == d->filtered)
        return;
    d->filtered = on;
    if (!isActive())
        return;
    d->checkBrowseMode();
    d->requireBidirectional("setFiltered");
    d->applyFilterTerms();
    d->rebuildView();
    emit reset();
    first();
}

bool DataSet::filtered() const
{
    return d->filtered;
}

// --- events -------------------------------------------------------------------------

void DataSet::addAfterOpen(Handler handler)
{
    d->afterOpen.append(std::move(handler));
}
void DataSet::addAfterScroll(Handler handler)
{
    d->afterScroll.append(std::move(handler));
}
void DataSet::addAfterPost(Handler handler)
{
    d->afterPost.append(std::move(handler));
}
void DataSet::addOnNewRecord(Handler handler)
{
    d->onNewRecord.append(std::move(handler));
}
void DataSet::addBeforeDelete(Handler handler)
{
    d->beforeDelete.append(std::move(handler));
}
void DataSet::addBeforePost(Handler handler)
{
    d->beforePost.append(std::move(handler));
}
void DataSet::addBeforeEdit(Handler handler)
{
    d->beforeEdit.append(std::move(handler));
}
void DataSet::addAfterCancel(Handler handler)
{
    d->afterCancel.append(std::move(handler));
}
void DataSet::addAfterDelete(Handler handler)
{
    d->afterDelete.append(std::move(handler));
}
void DataSet::addOnPostError(Handler handler)
{
    d->postError.append(std::move(handler));
}
void DataSet::addOnDeleteError(Handler handler)
{
    d->deleteError.append(std::move(handler));
}

} // namespace rbi::data
