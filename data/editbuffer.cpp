/*
 * Keeps a copy of one cursor row while it is edited or inserted, tracks which columns changed, and
 * writes them back with SQL built on the spot. edit() or startInsert() loads the copy and set()
 * changes it; store() puts it back into the cursor, or discard() drops it. write() and deletion()
 * find the row as originally read through whereOriginal(). That combines the key columns from
 * rowKeys() with the other table columns read, so an UPDATE or DELETE that touches no row raises
 * ConcurrencyError. The table's columns come from the driver's record for the write table.
 */
#include "data/editbuffer.h"

#include "data/connection.h"
#include "data/datasetcursor.h"
#include "data/datasetquery.h"
#include "data/error.h"

#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace rbi::data {

EditBuffer::EditBuffer(const QString &name, DataSetCursor &rows, const DataSetQuery &query)
    : m_name(name)
    , m_rows(rows)
    , m_query(query)
{ }

void EditBuffer::setUpdateTable(const QString &table, const QStringList &keyColumns)
{
    m_updateTable = table;
    m_keyColumns = keyColumns;
}

void EditBuffer::setReadOnly(const QString &column, bool readOnly)
{
    // Stored lower-case, so isReadOnly matches any spelling.
    if (readOnly)
        m_readOnly.insert(column.toLower());
    else
        m_readOnly.remove(column.toLower());
}

bool EditBuffer::isReadOnly(const QString &column) const
{
    return m_readOnly.contains(column.toLower());
}

// --- the row in editing -----------------------------------------------------------

void EditBuffer::edit(int rowIndex)
{
    m_rowIndex = rowIndex;
    m_buffer = m_rows.row(rowIndex);
    // Sized to the cursor's columns so set() can reach each one.
    m_buffer.resize(m_rows.columns().size());
    // All columns start unmodified, so write() sends only what set() touched.
    m_modified = QVector<bool>(m_rows.columns().size(), false);
}

void EditBuffer::startInsert(int rowIndex)
{
    m_rowIndex = rowIndex;
    m_buffer = m_rows.row(rowIndex);
    m_modified = QVector<bool>(m_rows.columns().size(), false);
}

void EditBuffer::set(int column, const QVariant &value)
{
    // Invalid and null values are both kept as an invalid QVariant, which write() sends as a typed
    // null.
    m_buffer[column] = value.isValid() && !value.isNull() ? value : QVariant();
    m_modified[column] = true;
}

bool EditBuffer::isModified() const
{
    return std::any_of(m_modified.cbegin(), m_modified.cend(), [](bool m) { return m; });
}

void EditBuffer::store(bool inserted)
{
    // Later updates and deletions of this row compare its key only.
    if (inserted)
        m_insertedRows.insert(m_rowIndex);
    m_rows.row(m_rowIndex) = m_buffer;
    discard();
}

void EditBuffer::discard()
{
    m_rowIndex = -1;
    m_buffer.clear();
}

// --- writing ---------------------------------------------------------------------------

QString EditBuffer::writeTable() const
{
    // The update table wins over the query's table; when both are empty, write() and deletion()
    // raise through noTable().
    return m_updateTable.isEmpty() ? m_query.table() : m_updateTable;
}

void EditBuffer::noTable() const
{
    throw DatabaseError(QStringLiteral("%1: el conjunto de datos no se puede modificar (no tiene tabla).").arg(m_name));
}

QStringList EditBuffer::tableColumns(Connection *connection) const
{
    const QString t = writeTable();
    QStringList names;
    // An empty list leaves whereOriginal nothing to compare beyond the keys, and write() no column
    // to send.
    if (t.isEmpty() || !connection || !connection->isConnected())
        return names;
    // Names are lower-cased to match any spelling of a result column.
    const QSqlRecord record = connection->database().record(t);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

QStringList EditBuffer::rowKeys(Connection *connection) const
{
    const QVector<CursorColumn> &columns = m_rows.columns();
    QStringList keys = m_keyColumns;
    // Explicit keys are used as given. Otherwise the table's primary key is tried, and it is
    // dropped whole if the result lacks any of its columns.
    if (keys.isEmpty() && connection && connection->isConnected()) {
        const QSqlIndex pk = connection->database().primaryIndex(writeTable());
        for (int i = 0; i < pk.count(); ++i)
            keys << pk.fieldName(i);
        for (const QString &k : std::as_const(keys))
            if (m_rows.columnIndex(k) < 0)
                keys.clear();
    }
    // Last resort: each result column the table has whose type compares exactly. E.g. id
    // (Integer), price (Float) and fecha (DateTime) give the single key id.
    if (keys.isEmpty()) {
        const QStringList writable = tableColumns(connection);
        for (int c = 0; c < m_rows.resultColumns(); ++c) {
            const ColumnType t = columns[c].type;
            if (writable.contains(columns[c].name.toLower()) && t != ColumnType::Float && t != ColumnType::DateTime
                && t != ColumnType::Blob)
                keys << columns[c].name;
        }
    }
    // With no way to identify the row, this fails before any SQL runs.
    if (keys.isEmpty())
        throw DatabaseError(
            QStringLiteral("%1: no se puede identificar el registro en la tabla %2.").arg(m_name, writeTable()));
    return keys;
}

// Decimal amounts are compared within a rounding margin far below a cent;
// date-times and binary columns are left out (their precision differs
// between engines).
SqlParams EditBuffer::whereOriginal(Connection *connection, int rowIndex, QString *where) const
{
    const QVector<CursorColumn> &columns = m_rows.columns();
    const Row &original = m_rows.row(rowIndex);
    const QStringList keys = rowKeys(connection);
    QStringList compared = keys;
    // For rows read from the database, every other table column read, except DateTime and Blob,
    // joins the keys once, matched case-insensitively.
    if (!m_insertedRows.contains(rowIndex)) {
        const QStringList writable = tableColumns(connection);
        for (int c = 0; c < m_rows.resultColumns(); ++c) {
            const QString &column = columns[c].name;
            const ColumnType t = columns[c].type;
            if (t == ColumnType::DateTime || t == ColumnType::Blob || !writable.contains(column.toLower()))
                continue;
            bool listed = false;
            for (const QString &k : std::as_const(compared))
                listed = listed || k.compare(column, Qt::CaseInsensitive) == 0;
            if (!listed)
                compared << column;
        }
    }
    SqlParams params;
    QStringList terms;
    for (int k = 0; k < compared.size(); ++k) {
        const int c = m_rows.columnIndex(compared[k]);
        if (c < 0)
            throw DatabaseError(QStringLiteral("%1: no se encontró el campo '%2'.").arg(m_name, compared[k]));
        // A row shorter than the column index compares as null.
        const QVariant v = c < original.size() ? original[c] : QVariant();
        // Names rbi_k0, rbi_k1… (range ends rbi_kNa and rbi_kNb) never collide with write()'s
        // rbi_vN values.
        const QString p = QStringLiteral("rbi_k%1").arg(k);
        // Null never matches "=", so it becomes "is null" with no parameter.
        if (v.isNull()) {
            terms << compared[k] + QStringLiteral(" is null");
        } else if (columns[c].type == ColumnType::Float && k >= keys.size()) {
            bool numeric = false;
            const double x = v.toDouble(&numeric);
            if (!numeric) {
                terms << compared[k] + QStringLiteral(" = :") + p;
                params.append({p, v});
                continue;
            }
            // The larger of 1e-7 and a relative 1e-14: x = 12.5 gives 12.5 ± 1e-7, while x = 1e9
            // gives ± 1e-5.
            const double margin = std::max(1e-7, std::abs(x) * 1e-14);
            terms << compared[k] + QStringLiteral(" between :") + p + QStringLiteral("a and :") + p
                    + QStringLiteral("b");
            params.append({p + QStringLiteral("a"), x - margin});
            params.append({p + QStringLiteral("b"), x + margin});
        } else {
            terms << compared[k] + QStringLiteral(" = :") + p;
            params.append({p, v});
        }
    }
    *where = terms.join(QStringLiteral(" and "));
    return params;
}

void EditBuffer::write(Connection &connection, bool inserted) const
{
    const QString table = writeTable();
    if (table.isEmpty())
        noTable();
    const QVector<CursorColumn> &columns = m_rows.columns();
    const QStringList writable = tableColumns(&connection);
    QStringList names;
    SqlParams params;
    for (int c = 0; c < m_rows.resultColumns(); ++c) {
        const QString &column = columns[c].name;
        // m_modified.value() gives false past its end, so such columns are skipped.
        if (!m_modified.value(c) || !writable.contains(column.toLower()))
            continue;
        names << column;
        const QVariant &value = m_buffer[c];
        // An invalid buffer value is sent as a null typed after the column.
        params.append({QStringLiteral("rbi_v%1").arg(c), value.isValid() ? value : typedNull(columns[c].type)});
    }
    if (inserted) {
        QStringList markers;
        for (const auto &p : std::as_const(params))
            markers << QLatin1Char(':') + p.first;
        // With no modified columns the insert still runs, with default values.
        const QString sql = names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(table)
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
        connection.execute(sql, params, QStringLiteral("insert"));
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << names[i] + QStringLiteral(" = :") + params[i].first;
        QString where;
        // The where parameters follow the set ones; the rbi_k prefix keeps their names distinct.
        params += whereOriginal(&connection, m_rowIndex, &where);
        const QString sql
            = QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")), where);
        // Zero affected rows means the row no longer matches what was read.
        if (connection.execute(sql, params, QStringLiteral("update")) == 0)
            throw ConcurrencyError();
    }
}

EditBuffer::Deletion EditBuffer::deletion(Connection *connection, int rowIndex) const
{
    const QString table = writeTable();
    if (table.isEmpty())
        noTable();
    // The statement and its values are taken from the cursor row now; the static remove() only
    // runs them.
    Deletion d;
    QString where;
    d.params = whereOriginal(connection, rowIndex, &where);
    d.sql = QStringLiteral("delete from %1 where %2").arg(table, where);
    return d;
}

void EditBuffer::remove(Connection &connection, const Deletion &deletion)
{
    // As with update, zero deleted rows raises ConcurrencyError.
    if (connection.execute(deletion.sql, deletion.params, QStringLiteral("delete")) == 0)
        throw ConcurrencyError();
}

} // namespace rbi::data
