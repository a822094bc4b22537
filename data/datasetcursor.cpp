/*
 * Holds the rows a data set reads from the engine's cursor, the filtered view of them and the
 * current position. start() takes over a cursor and builds the column name maps, then openFirst()
 * makes the first row current; later moves read further rows on demand through fetchOne() and
 * ensureView(). A set that keeps its rows appends every row read and lists those that pass the
 * filter in m_view, while a one-directional set reuses a single row buffer. insertAt(),
 * dropInserted() and removeCurrent() let the editing code change the view and the position without
 * re-reading.
 */
#include "data/datasetcursor.h"

#include "data/error.h"
#include "data/fieldvalues.h"
#include "data/sqllog.h"

namespace rbi::data {

DataSetCursor::DataSetCursor(const QString &name, ComputedValue computed)
    : m_name(name)
    , m_computed(std::move(computed))
{ }

// --- life cycle ------------------------------------------------------------------

void DataSetCursor::start(std::unique_ptr<Cursor> cursor, const QStringList &computedNames, const QString &traceName)
{
    m_cursor = std::move(cursor);
    m_traceName = traceName;
    m_columns = m_cursor->columns();
    m_resultColumns = int(m_columns.size());
    for (const QString &name : computedNames)
        m_columns.append({name, ColumnType::Text});
    m_columnByName.clear();
    m_columnByExactName.clear();
    // Walking backwards lets earlier columns overwrite later ones with the same lower-case name:
    // with columns "ID" and "id", "id" maps to 0.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) // the first of equal names wins
        m_columnByName.insert(m_columns[i].name.toLower(), i);
    for (const CursorColumn &c : std::as_const(m_columns))
        m_columnByExactName.insert(c.name, m_columnByName.value(c.name.toLower()));
    m_rows.clear();
    m_view.clear();
    m_streamed = 0;
    m_unreadToClear.clear();
}

void DataSetCursor::clear()
{
    // The columns stay known until the next open.
    m_cursor.reset();
    m_rows.clear();
    m_rows.squeeze();
    m_view.clear();
    m_view.squeeze();
    m_current = -1;
    m_eof = m_bof = true;
}

void DataSetCursor::requireBidirectional(const char *operation) const
{
    if (m_uniDirectional)
        throw DatabaseError(QStringLiteral("%1: la operación %2 no es posible en un conjunto de datos unidireccional.")
                                .arg(m_name, QLatin1String(operation)));
}

// --- columns -----------------------------------------------------------------------

int DataSetCursor::columnIndex(const QString &name) const
{
    // The exact match comes first so that the usual lookups skip toLower().
    const auto exact = m_columnByExactName.constFind(name);
    if (exact != m_columnByExactName.constEnd())
        return *exact;
    return m_columnByName.value(name.toLower(), -1);
}

void DataSetCursor::setColumnsRead(const QVector<int> &columns)
{
    if (!m_uniDirectional || !m_cursor)
        return;
    // Only result columns can be chosen; computed columns fail the range check in want and are
    // left out.
    QVector<bool> wanted(m_resultColumns, false);
    const auto want = [&](int column) {
        if (column >= 0 && column < m_resultColumns)
            wanted[column] = true;
    };
    for (const int column : columns)
        want(column);
    // The filter's columns are always read, so matchesFilter compares real values rather than
    // nulls.
    for (const auto &term : std::as_const(m_filterTerms))
        want(term.first);
    m_cursor->setColumnsWanted(wanted);
    // The current row keeps its values; the cursor leaves the unread columns
    // of the next rows as they are, so the next fetch empties them once.
    m_unreadToClear = wanted;
}

// --- rows ----------------------------------------------------------------------------

QVariant DataSetCursor::cell(const Row *row, int column) const
{
    if (!row || column < 0)
        return QVariant();
    // Computed columns follow the result's: with 5 result columns, column 6 asks the function for
    // computed column 1.
    if (column >= m_resultColumns)
        return m_computed(column - m_resultColumns, row);
    return column < row->size() ? row->at(column) : QVariant();
}

const DataSetCursor::Row *DataSetCursor::currentRow() const
{
    if (m_current < 0)
        return nullptr;
    if (m_uniDirectional)
        return m_rows.isEmpty() ? nullptr : &m_rows[0];
    // m_current is a position in the view, turned into a row index through m_view.
    return &m_rows[m_view[m_current]];
}

bool DataSetCursor::fetchFromCursor(Row &row)
{
    try {
        return m_cursor->fetch(row);
    } catch (const DatabaseError &e) {
        // A statement that fails while its rows are read is traced as one
        // that fails when it is sent.
        SqlLog::recordFailure(m_traceName, e);
        // After the failure is traced, the error goes on to the caller unchanged.
        throw;
    }
}

bool DataSetCursor::fetchOne()
{
    if (!m_cursor)
        return false;
    if (m_uniDirectional) {
        if (m_rows.isEmpty())
            m_rows.resize(1);
        while (true) {
            // At the end the engine's cursor is released, so reading() becomes false and later
            // fetches return false at once.
            if (!fetchFromCursor(m_rows[0])) {
                m_cursor.reset();
                return false;
            }
            // Resizing adds null slots for the computed columns after the result's.
            m_rows[0].resize(m_columns.size());
            // The first fetch after setColumnsRead nulls the columns that are not read, and the
            // list is then emptied so later fetches skip this loop.
            if (!m_unreadToClear.isEmpty()) {
                for (int c = 0; c < m_unreadToClear.size(); ++c)
                    if (!m_unreadToClear[c])
                        m_rows[0][c] = QVariant();
                m_unreadToClear.clear();
            }
            // Rows the filter rejects are read over and not counted, so m_streamed counts only the
            // rows shown.
            if (m_filterTerms.isEmpty() || matchesFilter(m_rows[0])) {
                ++m_streamed;
                return true;
            }
        }
    }
    Row row;
    if (!fetchFromCursor(row)) {
        m_cursor.reset();
        return false;
    }
    row.resize(m_columns.size());
    m_rows.append(std::move(row));
    // A row the filter rejects is still kept in m_rows, so rebuildView() can show it when the
    // filter changes.
    if (m_filterTerms.isEmpty() || matchesFilter(m_rows.constLast()))
        m_view.append(int(m_rows.size() - 1));
    return true;
}

void DataSetCursor::fetchAll()
{
    while (fetchOne()) { }
}

bool DataSetCursor::ensureView(int position)
{
    // For example, position 2 with a view of one row reads until the view holds three rows or the
    // cursor ends.
    while (m_view.size() <= position) {
        if (!fetchOne())
            return false;
    }
    return true;
}

// --- client filter ------------------------------------------------------------------

bool DataSetCursor::matchesFilter(const Row &row) const
{
    for (const auto &term : m_filterTerms) {
        // Values are compared as display text, exactly: "5" does not match "05".
        if (displayText(cell(&row, term.first)) != term.second)
            return false;
    }
    return true;
}

void DataSetCursor::rebuildView()
{
    m_view.clear();
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_filterTerms.isEmpty() || matchesFilter(m_rows[r]))
            m_view.append(r);
}

// --- position ---------------------------------------------------------------------------

int DataSetCursor::recNo() const
{
    if (m_current < 0)
        return -1;
    // The third row streamed gives m_streamed 3, so recNo is 2; m_current stays 0 on a
    // one-directional set.
    return m_uniDirectional ? int(m_streamed - 1) : m_current;
}

void DataSetCursor::openFirst()
{
    const bool hasRow = m_uniDirectional ? fetchOne() : ensureView(0);
    m_current = hasRow ? 0 : -1;
    m_eof = m_current < 0;
    m_bof = true;
}

void DataSetCursor::first()
{
    if (m_uniDirectional) {
        // Going back is allowed only while at most one row has been streamed, that is while the
        // first row is still current.
        if (m_streamed > 1)
            throw DatabaseError(
                QStringLiteral("%1: un conjunto de datos unidireccional no puede volver al primer registro.")
                    .arg(m_name));
    } else {
        m_current = ensureView(0) ? 0 : -1;
    }
    m_eof = m_current < 0;
    m_bof = true;
}

void DataSetCursor::next()
{
    if (m_current < 0)
        return;
    if (m_uniDirectional) {
        // Once eof is set, no more rows are fetched from the cursor.
        if (!m_eof && !fetchOne())
            m_eof = true;
    } else if (ensureView(m_current + 1)) {
        ++m_current;
    } else {
        m_eof = true;
    }
    if (!m_eof)
        m_bof = false;
}

void DataSetCursor::prior()
{
    if (m_current > 0) {
        --m_current;
        m_eof = false;
        m_bof = false;
    } else {
        // At position 0 the position stays the same and only bof is set.
        m_bof = true;
    }
}

void DataSetCursor::last()
{
    if (m_uniDirectional) {
        while (m_current >= 0 && fetchOne()) { }
    } else {
        fetchAll();
        // An empty view gives -1, which marks the set as empty.
        m_current = int(m_view.size()) - 1;
    }
    m_eof = true;
    m_bof = m_current <= 0;
}

void DataSetCursor::moveTo(int position)
{
    // The message counts rows from 1: position 4 is reported as row 5.
    if (position < 0 || !ensureView(position))
        throw DatabaseError(QStringLiteral("%1: no existe el registro %2.").arg(m_name).arg(position + 1));
    m_current = position;
    m_eof = false;
    m_bof = position == 0;
}

// --- rows added or removed by editing ----------------------------------------------------

int DataSetCursor::insertAt(int position)
{
    // The new row always goes at the end of m_rows, whatever its view position; dropInserted
    // relies on this.
    m_rows.append(Row(m_columns.size()));
    const int index = int(m_rows.size() - 1);
    m_view.insert(position, index);
    m_current = position;
    m_eof = m_bof = false;
    return index;
}

void DataSetCursor::dropInserted(int index)
{
    m_view.removeAt(m_current);
    m_rows.removeAt(index); // the inserted row is always the last one read
    if (m_current >= m_view.size())
        m_current = int(m_view.size()) - 1;
    m_eof = m_current < 0;
}

void DataSetCursor::removeCurrent()
{
    m_view.removeAt(m_current); // the row's data stays unreferenced until close
    // The row after the deleted one may not have been read yet; ensureView reads it so that it
    // becomes current, otherwise the position falls back to the last row.
    ensureView(m_current);
    if (m_current >= m_view.size())
        m_current = int(m_view.size()) - 1;
    m_eof = m_current < 0;
}

} // namespace rbi::data
