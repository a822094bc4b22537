#include "output/xlsx/datasetrowsource.h"

#include "output/xlsx/xlsxtemplate.h"

namespace rbi::output::xlsx {

using rbi::data::ColumnType;

DataSetRowSource::DataSetRowSource(rbi::data::DataSet *dataSet) : m_dataSet(dataSet)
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
}

bool DataSetRowSource::eof() const { return m_dataSet->eof(); }
void DataSetRowSource::next() { m_dataSet->next(); }

QVariant DataSetRowSource::value(int column) const
{
    QVariant value = m_dataSet->value(column);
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
void XlsxTemplate::addDataSet(const QString &name, rbi::data::DataSet *dataSet)
{
    addRowSource(name, std::make_shared<xlsx::DataSetRowSource>(dataSet));
}

} // namespace rbi::output
