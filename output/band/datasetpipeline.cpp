#include "output/band/datasetpipeline.h"

#include "data/dataset.h"
#include "data/error.h"

namespace rbi::output {

DataSetPipeline::DataSetPipeline(rbi::data::DataSet *dataSet, const QString &name)
    : m_dataSet(dataSet), m_name(name)
{
}

rbi::data::DataSet *DataSetPipeline::dataSet() const { return m_dataSet; }

QString DataSetPipeline::name() const
{
    if (!m_name.isEmpty())
        return m_name;
    return m_dataSet ? m_dataSet->objectName() : QString();
}

// A closed or released data set reads as an empty pipeline: the report then
// prints its bands without rows instead of failing half-way.
static bool usable(const rbi::data::DataSet *ds) { return ds && ds->isActive(); }

void DataSetPipeline::first()
{
    if (usable(m_dataSet))
        m_dataSet->first();
}

void DataSetPipeline::next()
{
    if (usable(m_dataSet))
        m_dataSet->next();
}

bool DataSetPipeline::eof() const { return !usable(m_dataSet) || m_dataSet->eof(); }

int DataSetPipeline::recNo() const { return usable(m_dataSet) ? m_dataSet->recNo() : -1; }

void DataSetPipeline::moveTo(int row)
{
    if (usable(m_dataSet))
        m_dataSet->moveTo(row);
}

bool DataSetPipeline::hasField(const QString &field) const
{
    return usable(m_dataSet) && m_dataSet->hasColumn(field);
}

QVariant DataSetPipeline::value(const QString &field) const
{
    if (!usable(m_dataSet))
        return {};
    if (!m_dataSet->hasColumn(field))
        throw rbi::Error(QStringLiteral("El campo \"%1\" no existe en el origen de datos \"%2\".")
                             .arg(field, name()));
    if (m_dataSet->eof() && m_dataSet->isEmpty())
        return {};
    return m_dataSet->value(field);
}

} // namespace rbi::output
