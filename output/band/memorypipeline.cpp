/*
 * Keeps rows in memory behind the Pipeline cursor: m_row runs from 0 to rowCount(), where eof()
 * holds, and value() reads the current row, clamped to the last row once the cursor is past the
 * end.
 */
#include "output/band/memorypipeline.h"

#include "data/error.h"

namespace rbi::output {

MemoryPipeline::MemoryPipeline(const QString &name, const QStringList &columns)
    : m_name(name)
    , m_columns(columns)
{ }

void MemoryPipeline::addRow(const QVariantList &values)
{
    // Short rows are padded with nulls up to the column count; longer rows are kept as given.
    QVariantList row = values;
    while (row.size() < m_columns.size())
        row.append(QVariant());
    m_rows.append(row);
}

void MemoryPipeline::clear()
{
    m_rows.clear();
    m_row = 0;
}

int MemoryPipeline::rowCount() const
{
    return int(m_rows.size());
}
QString MemoryPipeline::name() const
{
    return m_name;
}
void MemoryPipeline::first()
{
    m_row = 0;
}
void MemoryPipeline::next()
{
    if (m_row < m_rows.size())
        ++m_row;
}
bool MemoryPipeline::eof() const
{
    return m_row >= m_rows.size();
}
int MemoryPipeline::recNo() const
{
    // Past the end the last row is reported: with 3 rows and m_row 3, recNo() is 2; with no rows
    // it is -1.
    return m_rows.isEmpty() ? -1 : qMin(m_row, int(m_rows.size()) - 1);
}
void MemoryPipeline::moveTo(int row)
{
    // Clamped to 0..rowCount(), so moveTo(rowCount()) or beyond lands on eof.
    m_row = qBound(0, row, int(m_rows.size()));
}

int MemoryPipeline::column(const QString &field) const
{
    // Names match without regard to case; with duplicate names the first column wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool MemoryPipeline::hasField(const QString &field) const
{
    return column(field) >= 0;
}

QVariant MemoryPipeline::value(const QString &field) const
{
    const int c = column(field);
    if (c < 0)
        throw rbi::Error(QStringLiteral("El campo \"%1\" no existe en el origen de datos \"%2\".").arg(field, m_name));
    if (m_rows.isEmpty())
        return {};
    const int r = qMin(m_row, int(m_rows.size()) - 1);
    return m_rows.at(r).value(c);
}

} // namespace rbi::output
