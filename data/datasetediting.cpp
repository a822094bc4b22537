// DataSet: editing (insert, edit, post, cancel, delete), lookup fields and
// master-detail.

#include "data/dataset.h"

#include "data/dataset_p.h"

#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <exception>

namespace rbi::data {

// ---------------------------------------------------------------------------
// Private helpers

QString DataSet::Private::writeTable() const
{
    return updateTable.isEmpty() ? table : updateTable;
}

QStringList DataSet::Private::tableColumns() const
{
    const QString t = writeTable();
    QStringList names;
    if (t.isEmpty() || !connection || !connection->isConnected())
        return names;
    const QSqlRecord record = connection->database().record(t);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

// The columns that identify a row: the key columns given, the table's
// primary key, or else every text, integer and date column.
QStringList DataSet::Private::rowKeys() const
{
    QStringList keys = keyColumns;
    if (keys.isEmpty() && connection && connection->isConnected()) {
        const QSqlIndex pk = connection->database().primaryIndex(writeTable());
        for (int i = 0; i < pk.count(); ++i)
            keys << pk.fieldName(i);
        for (const QString &k : std::as_const(keys))
            if (!columnByName.contains(k.toLower()))
                keys.clear();
    }
    if (keys.isEmpty()) {
        const QStringList writable = tableColumns();
        for (int c = 0; c < resultColumns; ++c) {
            const ColumnType t = columns[c].type;
            if (writable.contains(columns[c].name.toLower()) && t != ColumnType::Float && t != ColumnType::DateTime
                && t != ColumnType::Blob)
                keys << columns[c].name;
        }
    }
    if (keys.isEmpty())
        throw DatabaseError(
            QStringLiteral("%1: no se puede identificar el registro en la tabla %2.").arg(name, writeTable()));
    return keys;
}

// The WHERE clause that finds a row only as it was read (optimistic
// concurrency): its key, and every other column of the table that was read
// with the value it had then. A row another user changed since matches
// nothing, so an update or deletion built on it writes nothing. Decimal
// amounts are compared within a rounding margin far below a cent; date-times
// and binary columns are left out (their precision differs between engines).
// A row inserted here is found by its key only.
SqlParams DataSet::Private::whereOriginal(int row, QString *where) const
{
    const QVector<QVariant> &original = rows[row];
    const QStringList keys = rowKeys();
    QStringList compared = keys;
    if (!insertedRows.contains(row)) {
        const QStringList writable = tableColumns();
        for (int c = 0; c < resultColumns; ++c) {
            const QString &column = columns[c].name;
            const ColumnType t = columns[c].type;
            if (t == ColumnType::DateTime || t == ColumnType::Blob || !writable.contains(column.toLower()))
                continue;
            bool listed = false;
            for (const QString &k : std::as_const(compared))
                listed = listed || k.compare(column, Qt::CaseInsensitive) == 0;
            if (!listed)
                compared << column;
        }
    }
    SqlParams params;
    QStringList terms;
    for (int k = 0; k < compared.size(); ++k) {
        const int c = columnByName.value(compared[k].toLower(), -1);
        if (c < 0)
            throw fieldNotFound(compared[k]);
        const QVariant v = c < original.size() ? original[c] : QVariant();
        const QString p = QStringLiteral("rbi_k%1").arg(k);
        if (v.isNull()) {
            terms << compared[k] + QStringLiteral(" is null");
        } else if (columns[c].type == ColumnType::Float && k >= keys.size()) {
            bool numeric = false;
            const double x = v.toDouble(&numeric);
            if (!numeric) {
                terms << compared[k] + QStringLiteral(" = :") + p;
                params.append({p, v});
                continue;
            }
            const double margin = std::max(1e-7, std::abs(x) * 1e-14);
            terms << compared[k] + QStringLiteral(" between :") + p + QStringLiteral("a and :") + p
                    + QStringLiteral("b");
            params.append({p + QStringLiteral("a"), x - margin});
            params.append({p + QStringLiteral("b"), x + margin});
        } else {
            terms << compared[k] + QStringLiteral(" = :") + p;
            params.append({p, v});
        }
    }
    *where = terms.join(QStringLiteral(" and "));
    return params;
}

// After a save or deletion refused because another user changed the row:
// the edit is abandoned and the rows are read again, so what is shown is
// what is stored. Any other error leaves the row in editing.
void DataSet::Private::reloadAfterConflict(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConcurrencyError &) {
        if (state == State::Edit || state == State::Insert)
            q->cancel();
        if (state != State::Inactive) {
            try {
                q->refresh();
            } catch (const std::exception &) {
                q->close();
            }
        }
    } catch (...) { }
}

// A new empty row at position of the view, in Insert state; the detail key
// comes from the master, then the on-new-record handlers run.
void DataSet::Private::startInsert(int position)
{
    rows.append(QVector<QVariant>(columns.size()));
    editRow = int(rows.size() - 1);
    view.insert(position, editRow);
    current = position;
    buffer = rows.constLast();
    modified = QVector<bool>(columns.size(), false);
    state = State::Insert;
    eof = bof = false;
    emit q->rowInserted(position);
    emit q->stateChanged();
    if (master)
        q->setValue(detailField, master->value(masterField));
    run(onNewRecord);
    emit q->rowChanged(current);
}

void DataSet::Private::reopenFromMaster()
{
    if (state == State::Inactive)
        return;
    checkBrowseMode();
    q->close();
    q->open();
}

// ---------------------------------------------------------------------------
// Editing

void DataSet::setUpdateTable(const QString &table, const QStringList &keyColumns)
{
    d->updateTable = table;
    d->keyColumns = keyColumns;
}

void DataSet::insert()
{
    d->requireActive();
    d->requireBidirectional("insert");
    d->checkBrowseMode();
    d->fetchAll();
    d->startInsert(d->current < 0 ? 0 : d->current);
}

void DataSet::append()
{
    d->requireActive();
    d->requireBidirectional("append");
    d->checkBrowseMode();
    d->fetchAll();
    d->startInsert(int(d->view.size()));
}

void DataSet::edit()
{
    d->requireActive();
    d->requireBidirectional("edit");
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (d->current < 0)
        throw DatabaseError(QStringLiteral("%1: no hay un registro para modificar.").arg(d->name));
    d->run(d->beforeEdit);
    d->editRow = d->view[d->current];
    d->buffer = d->rows[d->editRow];
    d->buffer.resize(d->columns.size());
    d->modified = QVector<bool>(d->columns.size(), false);
    d->state = State::Edit;
    emit stateChanged();
}

void DataSet::post()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    try {
        d->run(d->beforePost);
        const QString table = d->writeTable();
        if (table.isEmpty())
            throw DatabaseError(
                QStringLiteral("%1: el conjunto de datos no se puede modificar (no tiene tabla).").arg(d->name));
        const QStringList writable = d->tableColumns();
        QStringList names;
        SqlParams params;
        for (int c = 0; c < d->resultColumns; ++c) {
            const QString column = d->columns[c].name;
            if (!d->modified.value(c) || !writable.contains(column.toLower()))
                continue;
            names << column;
            const QVariant &value = d->buffer[c];
            params.append({QStringLiteral("rbi_v%1").arg(c), value.isValid() ? value : typedNull(d->columns[c].type)});
        }
        if (d->state == State::Insert) {
            QStringList markers;
            for (const auto &p : std::as_const(params))
                markers << QLatin1Char(':') + p.first;
            const QString sql = names.isEmpty()
                ? QStringLiteral("insert into %1 default values").arg(table)
                : QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
            d->connection->execute(sql, params, QStringLiteral("insert"));
        } else if (!names.isEmpty()) {
            QStringList sets;
            for (int i = 0; i < names.size(); ++i)
                sets << names[i] + QStringLiteral(" = :") + params[i].first;
            QString where;
            params += d->whereOriginal(d->editRow, &where);
            const QString sql
                = QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")), where);
            if (d->connection->execute(sql, params, QStringLiteral("update")) == 0)
                throw ConcurrencyError();
        }
    } catch (...) {
        // The row stays in editing; the window's handlers may undo what the
        // failed save leaves behind (an open transaction) or replace the error.
        std::exception_ptr error = std::current_exception();
        if (!d->postError.isEmpty()) {
            try {
                d->run(d->postError);
            } catch (...) {
                error = std::current_exception();
            }
        }
        d->reloadAfterConflict(error);
        std::rethrow_exception(error);
    }
    if (d->state == State::Insert)
        d->insertedRows.insert(d->editRow);
    d->rows[d->editRow] = d->buffer;
    d->editRow = -1;
    d->buffer.clear();
    d->state = State::Browse;
    emit rowChanged(d->current);
    emit stateChanged();
    d->run(d->afterPost);
}

void DataSet::cancel()
{
    if (d->state == State::Insert) {
        const int position = d->current;
        d->view.removeAt(position);
        d->rows.removeAt(d->editRow); // the inserted row is always the last one read
        d->state = State::Browse;
        d->editRow = -1;
        d->buffer.clear();
        if (d->current >= d->view.size())
            d->current = int(d->view.size()) - 1;
        d->eof = d->current < 0;
        emit rowRemoved(position);
        emit stateChanged();
        emit currentRowChanged(d->current);
    } else if (d->state == State::Edit) {
        d->state = State::Browse;
        d->editRow = -1;
        d->buffer.clear();
        emit rowChanged(d->current);
        emit stateChanged();
    } else {
        return;
    }
    d->run(d->afterCancel);
}

void DataSet::deleteRecord()
{
    d->requireActive();
    d->requireBidirectional("deleteRecord");
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->state == State::Edit)
        cancel();
    if (d->current < 0)
        throw DatabaseError(QStringLiteral("%1: no hay un registro para eliminar.").arg(d->name));
    d->run(d->beforeDelete);
    const QString table = d->writeTable();
    if (table.isEmpty())
        throw DatabaseError(
            QStringLiteral("%1: el conjunto de datos no se puede modificar (no tiene tabla).").arg(d->name));
    const int position = d->current;
    QString where;
    const SqlParams params = d->whereOriginal(d->view[position], &where);
    try {
        if (d->connection->execute(QStringLiteral("delete from %1 where %2").arg(table, where), params,
                                   QStringLiteral("delete"))
            == 0)
            throw ConcurrencyError();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        if (!d->deleteError.isEmpty()) {
            try {
                d->run(d->deleteError);
            } catch (...) {
                error = std::current_exception();
            }
        }
        d->reloadAfterConflict(error);
        std::rethrow_exception(error);
    }
    d->view.removeAt(position); // the row's data stays unreferenced until close
    d->ensureView(position);
    if (d->current >= d->view.size())
        d->current = int(d->view.size()) - 1;
    d->eof = d->current < 0;
    emit rowRemoved(position);
    emit currentRowChanged(d->current);
    d->run(d->afterDelete);
    d->run(d->afterScroll);
}

void DataSet::setValue(const QString &column, const QVariant &value)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw d->fieldNotFound(column);
    if (d->state != State::Edit && d->state != State::Insert)
        throw DatabaseError(
            QStringLiteral("%1: el conjunto de datos no está en modo de edición o inserción.").arg(d->name));
    if (d->readOnly.contains(column.toLower()))
        throw DatabaseError(QStringLiteral("%1: el campo '%2' no se puede modificar.").arg(d->name, column));
    if (c >= d->resultColumns) {
        // A lookup field: choose the lookup row whose result is value, store its key.
        const LookupField &lf = d->lookups[c - d->resultColumns];
        DataSet *lookup = lf.lookup.data();
        QVariant key;
        if (lookup && lookup->isActive() && !value.isNull()) {
            lookup->d->fetchAll();
            const int kc = lookup->columnIndex(lf.lookupKey);
            const int rc = lookup->columnIndex(lf.resultField);
            for (const QVector<QVariant> &r : std::as_const(lookup->d->rows)) {
                if (sameValue(lookup->d->cell(&r, rc), value)) {
                    key = lookup->d->cell(&r, kc);
                    break;
                }
            }
        }
        setValue(lf.keyField, key);
        return;
    }
    d->buffer[c] = value.isValid() && !value.isNull() ? value : QVariant();
    d->modified[c] = true;
    emit rowChanged(d->current);
}

bool DataSet::isModified() const
{
    if (d->state != State::Edit && d->state != State::Insert)
        return false;
    return std::any_of(d->modified.cbegin(), d->modified.cend(), [](bool m) { return m; });
}

void DataSet::setReadOnlyColumn(const QString &column, bool readOnly)
{
    if (readOnly)
        d->readOnly.insert(column.toLower());
    else
        d->readOnly.remove(column.toLower());
}

bool DataSet::isReadOnlyColumn(const QString &column) const
{
    return d->readOnly.contains(column.toLower());
}

// ---------------------------------------------------------------------------
// Lookup fields and master-detail

void DataSet::addLookupField(const QString &name, const QString &keyField, DataSet *lookup, const QString &lookupKey,
                             const QString &resultField)
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre el conjunto de datos antes de añadir campos.").arg(d->name));
    d->lookups.append({name, keyField, lookup, lookupKey, resultField});
}

void DataSet::setMaster(DataSet *master, const QString &masterField, const QString &detailField)
{
    d->master = master;
    d->masterField = masterField;
    d->detailField = detailField;
    if (!master)
        return;
    QPointer<DataSet> self(this);
    QPointer<DataSet> expected(master);
    master->addAfterScroll([self, expected](DataSet &m) {
        // Only while this data set still follows that master.
        if (self && self->d->master == &m && expected == &m)
            self->d->reopenFromMaster();
    });
}

} // namespace rbi::data
