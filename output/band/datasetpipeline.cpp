/*
 * Adapts a data set to the report's pipeline interface. A data set that keeps its rows is moved
 * directly and read by column. Over a one-directional one, first() and next() copy the read
 * columns of each row into a deque of slots, keepRows() drops those the engine no longer needs,
 * and moveTo() returns only to rows still held. A reset of the data set empties the name table,
 * the slots and every held row.
 */
#include "output/band/datasetpipeline.h"

#include "data/dataset.h"
#include "data/error.h"

#include <QObject>

namespace rbi::output {

DataSetPipeline::DataSetPipeline(rbi::data::DataSet *dataSet, const QString &name)
    : m_dataSet(dataSet)
    , m_name(name)
{
    // Reopened, closed or filtered: the columns may be others.
    if (dataSet)
        m_reset = QObject::connect(dataSet, &rbi::data::DataSet::reset, [this] { forget(); });
}

DataSetPipeline::~DataSetPipeline()
{
    // The lambda captures this, so the connection must not outlive the pipeline.
    QObject::disconnect(m_reset);
}

rbi::data::DataSet *DataSetPipeline::dataSet() const
{
    return m_dataSet;
}

QString DataSetPipeline::name() const
{
    if (!m_name.isEmpty())
        return m_name;
    // An empty name given at construction falls back to the data set's objectName().
    return m_dataSet ? m_dataSet->objectName() : QString();
}

// A closed or released data set reads as an empty pipeline: the report then
// prints its bands without rows instead of failing half-way.
static bool usable(const rbi::data::DataSet *ds)
{
    return ds && ds->isActive();
}

bool DataSetPipeline::buffering() const
{
    return usable(m_dataSet) && m_dataSet->uniDirectional();
}

void DataSetPipeline::forget()
{
    m_indexOf.clear();
    m_columns.clear();
    m_rows.clear();
    m_single.clear();
    m_base = 0;
    m_pos = -1;
    m_eof = true;
    m_buffering = false;
}

void DataSetPipeline::readColumns() const
{
    m_dataSet->setColumnsRead(m_columns);
}

int DataSetPipeline::slotOf(int column) const
{
    // A column not yet read gets the next slot: every kept row grows by one empty value, and the
    // current row, still under the data set's cursor, is filled at once unless the set is past its
    // end.
    const int found = int(m_columns.indexOf(column));
    if (found >= 0)
        return found;
    m_columns.append(column);
    // Rows kept from before lack the new field; the data set's current row
    // still holds it.
    for (Row &row : m_rows)
        row.append(QVariant());
    for (auto &entry : m_single)
        entry.second.append(QVariant());
    if (!m_rows.empty() && !m_eof)
        m_rows.back().last() = m_dataSet->value(column);
    readColumns();
    return int(m_columns.size()) - 1;
}

void DataSetPipeline::prepare(const QStringList &fields)
{
    if (!buffering())
        return;
    for (const QString &field : fields)
        fieldIndex(field);
    readColumns();
}

int DataSetPipeline::fieldIndex(const QString &field) const
{
    if (!usable(m_dataSet))
        return -1;
    const auto found = m_indexOf.constFind(field);
    if (found != m_indexOf.constEnd())
        return *found;
    const int column = m_dataSet->columnIndex(field);
    // Misses are cached as -1 too; over a data set that keeps its rows the index is the data set's
    // column, otherwise a slot.
    const int index = column < 0 ? -1 : m_dataSet->uniDirectional() ? slotOf(column) : column;
    m_indexOf.insert(field, index);
    return index;
}

void DataSetPipeline::appendHead()
{
    Row row(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row[i] = m_dataSet->value(m_columns[i]);
    m_rows.push_back(std::move(row));
    m_peakRows = qMax(m_peakRows, int(m_rows.size() + m_single.size()));
}

const DataSetPipeline::Row *DataSetPipeline::rowAt(int row) const
{
    if (row >= m_base && row < m_base + int(m_rows.size()))
        return &m_rows[size_t(row - m_base)];
    const auto it = m_single.find(row);
    return it == m_single.end() ? nullptr : &it->second;
}

void DataSetPipeline::first()
{
    if (!usable(m_dataSet))
        return;
    m_dataSet->first();
    // Buffering is decided anew on each first(), which for a one-directional set clears all held
    // rows; an empty set leaves eof() true and recNo() at -1.
    m_buffering = m_dataSet->uniDirectional();
    if (!m_buffering)
        return;
    m_rows.clear();
    m_single.clear();
    m_base = 0;
    m_peakRows = 0;
    m_eof = m_dataSet->eof();
    m_pos = m_eof ? -1 : 0;
    if (!m_eof)
        appendHead();
}

void DataSetPipeline::next()
{
    if (!usable(m_dataSet))
        return;
    if (!m_buffering) {
        m_dataSet->next();
        return;
    }
    if (m_eof)
        return;
    // After moveTo() went back, next() first walks the rows still held and only reads the data set
    // once past the newest one.
    if (m_pos < m_base + int(m_rows.size()) - 1) {
        ++m_pos;
        return;
    }
    m_dataSet->next();
    if (m_dataSet->eof()) {
        m_eof = true;
        return;
    }
    appendHead();
    ++m_pos;
}

bool DataSetPipeline::eof() const
{
    if (!usable(m_dataSet))
        return true;
    return m_buffering ? m_eof : m_dataSet->eof();
}

int DataSetPipeline::recNo() const
{
    if (!usable(m_dataSet))
        return -1;
    return m_buffering ? m_pos : m_dataSet->recNo();
}

void DataSetPipeline::moveTo(int row)
{
    if (!usable(m_dataSet))
        return;
    if (!m_buffering) {
        m_dataSet->moveTo(row);
        return;
    }
    // A row no longer held, neither in the deque nor among the single rows, cannot be revisited.
    if (!rowAt(row))
        throw rbi::Error(
            QStringLiteral("El origen de datos \"%1\" ya no guarda el registro %2.").arg(name()).arg(row + 1));
    m_pos = row;
    m_eof = false;
}

void DataSetPipeline::keepRows(int from, const QVector<int> &single)
{
    if (!m_buffering)
        return;
    // Never drops the row the engine stands on, nor the newest row. Example: rows 0 to 4 held,
    // standing on 4, keepRows(3, {1}): single rows other than 1 go, rows 0, 1 and 2 leave the
    // deque with row 1 moved to m_single, and rows 3 and 4 remain with m_base 3.
    from = qMin(from, m_pos);
    for (auto it = m_single.begin(); it != m_single.end();)
        it = single.contains(it->first) ? std::next(it) : m_single.erase(it);
    while (m_rows.size() > 1 && m_base < from) {
        if (single.contains(m_base))
            m_single[m_base] = std::move(m_rows.front());
        m_rows.pop_front();
        ++m_base;
    }
}

bool DataSetPipeline::hasField(const QString &field) const
{
    return usable(m_dataSet) && m_dataSet->hasColumn(field);
}

void DataSetPipeline::missingField(const QString &field) const
{
    throw rbi::Error(QStringLiteral("El campo \"%1\" no existe en el origen de datos \"%2\".").arg(field, name()));
}

// Over a data set that keeps its rows the index is a column; when buffering it is a slot, read
// from the held row the engine stands on.
QVariant DataSetPipeline::value(int index) const
{
    if (!usable(m_dataSet) || index < 0)
        return {};
    if (!m_dataSet->uniDirectional())
        return m_dataSet->value(index);
    if (!m_buffering || m_pos < 0) {
        // Before first() or on an empty set: the data set's own row.
        return index < m_columns.size() ? m_dataSet->value(m_columns[index]) : QVariant();
    }
    const Row *row = rowAt(m_pos);
    return row ? row->value(index) : QVariant();
}

QVariant DataSetPipeline::value(const QString &field) const
{
    if (!usable(m_dataSet))
        return {};
    const int index = fieldIndex(field);
    // An unknown name raises rbi::Error here; value(int) itself returns an empty QVariant for -1.
    if (index < 0)
        missingField(field);
    return value(index);
}

} // namespace rbi::output
