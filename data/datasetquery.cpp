/*
 * Holds what a data set runs (its SQL lines, an optional table and named parameters) and sends it
 * through a Connection. open() runs the row-returning statement, which is the table select plus
 * the master's condition when a table is set, and lets the master add its key parameter. exec()
 * runs the lines as a statement without rows. Both go through require(), which turns a missing
 * connection into a DatabaseError naming the data set.
 */
#include "data/datasetquery.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/masterlink.h"

namespace rbi::data {

DataSetQuery::DataSetQuery(const QString &name)
    : m_name(name)
{ }

QString DataSetQuery::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

void DataSetQuery::setParam(const QString &name, const QVariant &value)
{
    for (auto &p : m_params) {
        // Setting "ID" after "id" replaces the value in place and keeps the first spelling.
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

QVariant DataSetQuery::param(const QString &name) const
{
    for (const auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QVariant();
}

Connection &DataSetQuery::require(Connection *connection) const
{
    if (!connection)
        throw DatabaseError(QStringLiteral("%1: el conjunto de datos no tiene conexión.").arg(m_name));
    return *connection;
}

std::unique_ptr<Cursor> DataSetQuery::open(Connection *connection, const MasterLink &master) const
{
    Connection &c = require(connection);
    QString sql = text();
    // A copy, so the master's key parameter belongs to this run only and is never stored in the
    // query.
    SqlParams params = m_params;
    // A table replaces the lines entirely.
    if (!m_table.isEmpty())
        sql = QStringLiteral("select * from ") + m_table + master.tableCondition();
    master.fillKey(params);
    return c.select(sql, params);
}

void DataSetQuery::exec(Connection *connection) const
{
    require(connection).execute(text(), m_params, QStringLiteral("exec"));
}

} // namespace rbi::data
