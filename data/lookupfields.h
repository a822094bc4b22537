#pragma once
// LookupFields: the computed columns of a data set that show a value of
// another data set (the lookup): column `name` is the `resultField` of the
// lookup's row whose `lookupKey` equals this row's `keyField`. They follow
// the result's columns and read as null while the lookup is closed or the
// key is null. Choosing a value for one on an edited row sets `keyField` to
// the key of the lookup row that shows it.

#include "data/datasetcursor.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace rbi::data {

class DataSet;

struct LookupField {
    QString name;
    QString keyField;
    QPointer<DataSet> lookup;
    QString lookupKey;
    QString resultField;
};

class LookupFields {
public:
    // The rows the lookup data set has read (every one, whatever its filter).
    using RowsOf = DataSetCursor &(*)(DataSet &lookup);
    explicit LookupFields(RowsOf rowsOf);

    void add(const LookupField &field) { m_fields.append(field); }
    const LookupField &at(int index) const { return m_fields[index]; }
    QStringList names() const;
    // The key columns of rows that must be read for the lookups to work.
    QVector<int> keyColumns(const DataSetCursor &rows) const;

    // The value of lookup field index for row of rows.
    QVariant value(int index, const DataSetCursor &rows, const DataSetCursor::Row *row) const;
    // The key of the lookup row whose result is value; null when none.
    QVariant keyOf(int index, const QVariant &value) const;

private:
    RowsOf m_rowsOf;
    QVector<LookupField> m_fields;
};

} // namespace rbi::data
