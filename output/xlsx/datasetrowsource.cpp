#include "output/xlsx/datasetrowsource.h"

#include "output/xlsx/xlsxtemplate.h"

#include <algorithm>

namespace rbi::output::xlsx {

using rbi::data::ColumnType;

DataSetRowSource::DataSetRowSource(rbi::data::DataSet *dataSet, const QString &leadingColumn)
    : m_dataSet(dataSet)
    , m_leadingColumn(leadingColumn)
{
    for (int i = 0; i < dataSet->columnCount(); ++i)
        m_types.append(dataSet->columnType(i));
}

int DataSetRowSource::columnCount() const { return m_dataSet->columnCount(); }
QString DataSetRowSource::columnName(int column) const { return m_dataSet->columnName(column); }

void DataSetRowSource::useColumns(const QVector<int> &columns)
{
    m_used = columns;
    m_restrict = true;
}

void DataSetRowSource::first()
{
    if (!m_dataSet->isActive())
        m_dataSet->open();
    m_dataSet->first();
    // A streamed data set converts only the columns the sheet shows.
    if (m_restrict)
        m_dataSet->setColumnsRead(m_used);
    if (m_types.isEmpty())
        for (int i = 0; i < m_dataSet->columnCount(); ++i)
            m_types.append(m_dataSet->columnType(i));
    m_rows.clear();
    m_order.clear();
    m_position = 0;
    const int key = m_leadingColumn.isEmpty() ? -1 : m_dataSet->columnIndex(m_leadingColumn);
    if (key < 0)
        return;
    const int columns = m_dataSet->columnCount();
    QVector<QString> keys;
    for (; !m_dataSet->eof(); m_dataSet->next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << converted(m_dataSet->value(c), c);
        keys << row.at(key).toString();
        m_order << int(m_rows.size());
        m_rows << row;
    }
    std::stable_sort(m_order.begin(), m_order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
}

bool DataSetRowSource::eof() const
{
    return m_order.isEmpty() ? m_dataSet->eof() : m_position >= m_order.size();
}

void DataSetRowSource::next()
{
    if (m_order.isEmpty())
        m_dataSet->next();
    else
        ++m_position;
}

QVariant DataSetRowSource::value(int column) const
{
    if (!m_order.isEmpty())
        return m_rows.at(m_order.at(m_position)).value(column);
    return converted(m_dataSet->value(column), column);
}

QVariant DataSetRowSource::converted(const QVariant &value, int column) const
{
    if (value.typeId() == QMetaType::QString && column < m_types.size()) {
        const ColumnType type = m_types[column];
        if (type == ColumnType::Float || type == ColumnType::Integer) {
            bool ok = false;
            const double number = value.toString().toDouble(&ok);
            if (ok)
                return number;
        }
    }
    return value;
}

} // namespace rbi::output::xlsx

namespace rbi::output {

// Kept beside the adapter so that programs using only row sources do not
// need the data layer.
void XlsxTemplate::addDataSet(const QString &name, rbi::data::DataSet *dataSet, const QString &leadingColumn)
{
    addRowSource(name, std::make_shared<xlsx::DataSetRowSource>(dataSet, leadingColumn));
}

} // namespace rbi::output
