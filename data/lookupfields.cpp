/*
 * Each LookupField names a column that is filled from another data set. value() scans the rows
 * that data set has read, through m_rowsOf, for the first row whose key matches under sameValue,
 * and returns that row's result. keyOf() searches the other way, from a shown result to its key.
 * Nothing is cached: each call searches again.
 */
#include "data/lookupfields.h"

#include "data/dataset.h"
#include "data/fieldvalues.h"

namespace rbi::data {

LookupFields::LookupFields(RowsOf rowsOf)
    : m_rowsOf(rowsOf)
{ }

QStringList LookupFields::names() const
{
    QStringList names;
    for (const LookupField &lf : m_fields)
        names << lf.name;
    return names;
}

QVector<int> LookupFields::keyColumns(const DataSetCursor &rows) const
{
    QVector<int> columns;
    for (const LookupField &lf : m_fields)
        columns << rows.columnIndex(lf.keyField);
    return columns;
}

QVariant LookupFields::value(int index, const DataSetCursor &rows, const DataSetCursor::Row *row) const
{
    const LookupField &lf = m_fields[index];
    DataSet *lookup = lf.lookup.data();
    // The QPointer is cleared when the lookup data set is deleted, so a deleted or closed lookup
    // reads as null.
    if (!lookup || !lookup->isActive())
        return QVariant();
    const QVariant key = rows.cell(row, rows.columnIndex(lf.keyField));
    if (key.isNull())
        return QVariant();
    const int keyColumn = lookup->columnIndex(lf.lookupKey);
    const int resultColumn = lookup->columnIndex(lf.resultField);
    // An unknown key or result column reads as null rather than throwing.
    if (keyColumn < 0 || resultColumn < 0)
        return QVariant();
    DataSetCursor &lookupRows = m_rowsOf(*lookup);
    // A unidirectional cursor is not read to its end: only the rows it already holds are searched.
    if (!lookupRows.uniDirectional())
        lookupRows.fetchAll();
    // With duplicate keys, the first row read wins.
    for (const DataSetCursor::Row &r : lookupRows.rows())
        if (sameValue(lookupRows.cell(&r, keyColumn), key))
            return lookupRows.cell(&r, resultColumn);
    return QVariant();
}

QVariant LookupFields::keyOf(int index, const QVariant &value) const
{
    const LookupField &lf = m_fields[index];
    DataSet *lookup = lf.lookup.data();
    if (!lookup || !lookup->isActive() || value.isNull())
        return QVariant();
    DataSetCursor &lookupRows = m_rowsOf(*lookup);
    // Every row is read here, even on a unidirectional cursor, and the first row showing value
    // gives the key.
    lookupRows.fetchAll();
    const int kc = lookup->columnIndex(lf.lookupKey);
    const int rc = lookup->columnIndex(lf.resultField);
    for (const DataSetCursor::Row &r : lookupRows.rows())
        if (sameValue(lookupRows.cell(&r, rc), value))
            return lookupRows.cell(&r, kc);
    return QVariant();
}

} // namespace rbi::data
