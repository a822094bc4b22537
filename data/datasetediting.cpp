// DataSet: editing (insert, edit, post, cancel, delete), lookup fields and
// master-detail. EditBuffer writes the rows; this facade keeps the state,
// runs the handlers and tells the models.

#include "data/dataset.h"

#include "data/dataset_p.h"

#include <exception>

namespace rbi::data {

// ---------------------------------------------------------------------------
// Private helpers

// After a save or deletion refused because another user changed the row:
// the edit is abandoned and the rows are read again, so what is shown is
// what is stored. Any other error leaves the row in editing.
void DataSet::Private::reloadAfterConflict(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConcurrencyError &) {
        if (inEditing())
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
    editing.startInsert(rows.insertAt(position));
    state = State::Insert;
    emit q->rowInserted(position);
    emit q->stateChanged();
    if (master->isSet())
        q->setValue(master->detailField(), master->masterKey());
    run(events.onNewRecord);
    emit q->rowChanged(rows.current());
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
    d->editing.setUpdateTable(table, keyColumns);
}

void DataSet::insert()
{
    d->requireActive();
    d->rows.requireBidirectional("insert");
    d->checkBrowseMode();
    d->rows.fetchAll();
    d->startInsert(d->rows.current() < 0 ? 0 : d->rows.current());
}

void DataSet::append()
{
    d->requireActive();
    d->rows.requireBidirectional("append");
    d->checkBrowseMode();
    d->rows.fetchAll();
    d->startInsert(d->rows.viewSize());
}

void DataSet::edit()
{
    d->requireActive();
    d->rows.requireBidirectional("edit");
    if (d->inEditing())
        return;
    if (d->rows.current() < 0)
        throw DatabaseError(QStringLiteral("%1: no hay un registro para modificar.").arg(d->name));
    d->run(d->events.beforeEdit);
    d->editing.edit(d->rows.rowIndexAt(d->rows.current()));
    d->state = State::Edit;
    emit stateChanged();
}

void DataSet::post()
{
    if (!d->inEditing())
        return;
    try {
        d->run(d->events.beforePost);
        if (!d->connection)
            throw DatabaseError(QStringLiteral("%1: el conjunto de datos no tiene conexión.").arg(d->name));
        d->editing.write(*d->connection, d->state == State::Insert);
    } catch (...) {
        // The row stays in editing; the window's handlers may undo what the
        // failed save leaves behind (an open transaction) or replace the error.
        std::exception_ptr error = std::current_exception();
        if (!d->events.postError.isEmpty()) {
            try {
                d->run(d->events.postError);
            } catch (...) {
                error = std::current_exception();
            }
        }
        d->reloadAfterConflict(error);
        std::rethrow_exception(error);
    }
    d->editing.store(d->state == State::Insert);
    d->state = State::Browse;
    emit rowChanged(d->rows.current());
    emit stateChanged();
    d->run(d->events.afterPost);
}

void DataSet::cancel()
{
    if (d->state == State::Insert) {
        const int position = d->rows.current();
        d->rows.dropInserted(d->editing.rowIndex());
        d->state = State::Browse;
        d->editing.discard();
        emit rowRemoved(position);
        emit stateChanged();
        emit currentRowChanged(d->rows.current());
    } else if (d->state == State::Edit) {
        d->state = State::Browse;
        d->editing.discard();
        emit rowChanged(d->rows.current());
        emit stateChanged();
    } else {
        return;
    }
    d->run(d->events.afterCancel);
}

void DataSet::deleteRecord()
{
    d->requireActive();
    d->rows.requireBidirectional("deleteRecord");
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->state == State::Edit)
        cancel();
    if (d->rows.current() < 0)
        throw DatabaseError(QStringLiteral("%1: no hay un registro para eliminar.").arg(d->name));
    d->run(d->events.beforeDelete);
    const int position = d->rows.current();
    const EditBuffer::Deletion deletion = d->editing.deletion(d->connection, d->rows.rowIndexAt(position));
    try {
        if (!d->connection)
            throw DatabaseError(QStringLiteral("%1: el conjunto de datos no tiene conexión.").arg(d->name));
        EditBuffer::remove(*d->connection, deletion);
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        if (!d->events.deleteError.isEmpty()) {
            try {
                d->run(d->events.deleteError);
            } catch (...) {
                error = std::current_exception();
            }
        }
        d->reloadAfterConflict(error);
        std::rethrow_exception(error);
    }
    d->rows.removeCurrent();
    emit rowRemoved(position);
    emit currentRowChanged(d->rows.current());
    d->run(d->events.afterDelete);
    d->run(d->events.afterScroll);
}

void DataSet::setValue(const QString &column, const QVariant &value)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw d->fieldNotFound(column);
    if (!d->inEditing())
        throw DatabaseError(
            QStringLiteral("%1: el conjunto de datos no está en modo de edición o inserción.").arg(d->name));
    if (d->editing.isReadOnly(column))
        throw DatabaseError(QStringLiteral("%1: el campo '%2' no se puede modificar.").arg(d->name, column));
    if (c >= d->rows.resultColumns()) {
        // A lookup field: choose the lookup row whose result is value, store its key.
        const int lookup = c - d->rows.resultColumns();
        setValue(d->lookups.at(lookup).keyField, d->lookups.keyOf(lookup, value));
        return;
    }
    d->editing.set(c, value);
    emit rowChanged(d->rows.current());
}

bool DataSet::isModified() const
{
    return d->inEditing() && d->editing.isModified();
}

void DataSet::setReadOnlyColumn(const QString &column, bool readOnly)
{
    d->editing.setReadOnly(column, readOnly);
}

bool DataSet::isReadOnlyColumn(const QString &column) const
{
    return d->editing.isReadOnly(column);
}

// ---------------------------------------------------------------------------
// Lookup fields and master-detail

void DataSet::addLookupField(const QString &name, const QString &keyField, DataSet *lookup, const QString &lookupKey,
                             const QString &resultField)
{
    if (isActive())
        throw Error(QStringLiteral("%1: cierre el conjunto de datos antes de añadir campos.").arg(d->name));
    d->lookups.add({name, keyField, lookup, lookupKey, resultField});
}

void DataSet::setMaster(DataSet *master, const QString &masterField, const QString &detailField)
{
    Private *p = d.get();
    MasterLink::follow(d->master, master, masterField, detailField, [p] { p->reopenFromMaster(); });
}

} // namespace rbi::data
