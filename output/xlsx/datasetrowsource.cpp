#include "output/xlsx/datasetrowsource.h"

#include "data/error.h"
#include "data/progress.h"
#include "data/scratchfile.h"
#include "output/xlsx/xlsxtemplate.h"

#include <QDataStream>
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

int DataSetRowSource::columnCount() const
{
    return m_dataSet->columnCount();
}
QString DataSetRowSource::columnName(int column) const
{
    return m_dataSet->columnName(column);
}

void DataSetRowSource::useColumns(const QVector<int> &columns)
{
    m_used = columns;
    m_restrict = true;
}

struct DataSetRowSource::Bucket {
    QString key;
    std::unique_ptr<rbi::data::ScratchFile> file;
    std::unique_ptr<QDataStream> stream;
    qint64 rows = 0;
};

DataSetRowSource::~DataSetRowSource() = default;

namespace {

const QString kRowsFile = QStringLiteral("el archivo temporal de las filas del reporte");

} // namespace

void DataSetRowSource::first()
{
    if (!m_dataSet->isActive())
        m_dataSet->open();
    m_dataSet->first();
    m_keyColumn = m_leadingColumn.isEmpty() ? -1 : m_dataSet->columnIndex(m_leadingColumn);
    // A streamed data set converts only the columns the sheet shows (and
    // the leading column, which orders them).
    if (m_restrict) {
        QVector<int> read = m_used;
        if (m_keyColumn >= 0 && !read.contains(m_keyColumn))
            read.append(m_keyColumn);
        m_dataSet->setColumnsRead(read);
    }
    if (m_types.isEmpty())
        for (int i = 0; i < m_dataSet->columnCount(); ++i)
            m_types.append(m_dataSet->columnType(i));
    m_buckets.clear();
    m_bucketOf.clear();
    m_rowsSpilled = 0;
    m_spilled = false;
    m_direct = false;
    if (m_keyColumn < 0)
        return;

    const int columns = m_dataSet->columnCount();
    m_spilledColumns.clear();
    if (m_restrict) {
        for (int c : std::as_const(m_used))
            if (c >= 0 && c < columns && !m_spilledColumns.contains(c))
                m_spilledColumns.append(c);
    } else {
        for (int c = 0; c < columns; ++c)
            m_spilledColumns.append(c);
    }
    m_positionOf.fill(-1, columns);
    for (int i = 0; i < m_spilledColumns.size(); ++i)
        m_positionOf[m_spilledColumns[i]] = i;

    if (m_dataSet->eof()) {
        startReplay();
        return;
    }
    m_firstKey = keyOfRow();
    m_direct = true;
}

QString DataSetRowSource::keyOfRow() const
{
    return converted(m_dataSet->value(m_keyColumn), m_keyColumn).toString();
}

// Moves the data set on to the next row of the first value, putting every
// row of another value aside on the way.
void DataSetRowSource::spillUntilFirstKey()
{
    for (; !m_dataSet->eof(); m_dataSet->next()) {
        const QString value = keyOfRow();
        if (value == m_firstKey)
            return;
        Bucket *bucket = m_bucketOf.value(value);
        if (!bucket) {
            // One open file per value: the leading column is a short list
            // (a currency), never a code with thousands of values.
            if (m_buckets.size() >= 256)
                throw rbi::Error(
                    QStringLiteral("El reporte no puede agrupar por \"%1\": tiene más de 256 valores distintos.")
                        .arg(m_leadingColumn));
            m_buckets.push_back(std::make_unique<Bucket>());
            bucket = m_buckets.back().get();
            bucket->key = value;
            bucket->file = std::make_unique<rbi::data::ScratchFile>(kRowsFile);
            bucket->stream = std::make_unique<QDataStream>(bucket->file.get());
            m_bucketOf.insert(value, bucket);
        }
        for (int c : std::as_const(m_spilledColumns))
            *bucket->stream << converted(m_dataSet->value(c), c);
        if (bucket->stream->status() != QDataStream::Ok)
            bucket->file->fail();
        ++bucket->rows;
        if (++m_rowsSpilled % 250 == 0)
            rbi::data::checkCancelled(QStringLiteral("Leyendo fila"), m_rowsSpilled);
    }
}

// The data set has ended: the rows put aside are read back, value by value.
void DataSetRowSource::startReplay()
{
    m_direct = false;
    std::stable_sort(
        m_buckets.begin(), m_buckets.end(),
        [](const std::unique_ptr<Bucket> &a, const std::unique_ptr<Bucket> &b) { return a->key < b->key; });
    for (const auto &bucket : m_buckets) {
        bucket->file->seek(0);
        bucket->stream = std::make_unique<QDataStream>(bucket->file.get());
    }
    m_spilled = true;
    m_bucket = 0;
    m_left = m_buckets.empty() ? 0 : m_buckets.front()->rows;
    m_row.assign(size_t(m_spilledColumns.size()), QVariant());
    if (m_left > 0)
        readSpilledRow();
}

void DataSetRowSource::readSpilledRow()
{
    QDataStream &stream = *m_buckets[m_bucket]->stream;
    for (QVariant &value : m_row)
        stream >> value;
    if (stream.status() != QDataStream::Ok)
        m_buckets[m_bucket]->file->fail();
}

bool DataSetRowSource::eof() const
{
    if (m_direct)
        return false; // a row of the first value is at hand
    return m_spilled ? m_bucket >= m_buckets.size() : m_dataSet->eof();
}

void DataSetRowSource::next()
{
    if (m_direct) {
        m_dataSet->next();
        spillUntilFirstKey();
        if (m_dataSet->eof())
            startReplay();
        return;
    }
    if (!m_spilled) {
        m_dataSet->next();
        return;
    }
    if (m_bucket >= m_buckets.size())
        return;
    if (--m_left > 0) {
        readSpilledRow();
        return;
    }
    // The value is done: its file goes now, the next one is read.
    m_buckets[m_bucket]->stream.reset();
    m_buckets[m_bucket]->file.reset();
    if (++m_bucket < m_buckets.size()) {
        m_left = m_buckets[m_bucket]->rows;
        readSpilledRow();
    }
}

QVariant DataSetRowSource::value(int column) const
{
    if (m_spilled) {
        const int position = column >= 0 && column < m_positionOf.size() ? m_positionOf[column] : -1;
        return position >= 0 ? m_row[size_t(position)] : QVariant();
    }
    return converted(m_dataSet->value(column), column);
}

void DataSetRowSource::readValue(int column, QVariant &out) const
{
    if (m_spilled) {
        out = value(column);
        return;
    }
    m_dataSet->readValue(column, out);
    if (out.typeId() == QMetaType::QString && column < m_types.size()
        && (m_types[column] == ColumnType::Float || m_types[column] == ColumnType::Integer))
        out = converted(out, column);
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

qint64 DataSetRowSource::rowCount() const
{
    // A data set that keeps its rows knows their number; a streamed one
    // would have to read them all first.
    return m_dataSet && !m_dataSet->uniDirectional() ? m_dataSet->recordCount() : -1;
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
