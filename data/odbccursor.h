#pragma once
// Statements over Qt's ODBC driver (SQL Server). The query is forward-only
// so that Qt keeps no copy of the rows; each statement gets the connection's
// command time-out.

#include "data/cursor.h"
#include "data/parameterbinder.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace rbi::data {

// Prepares, binds and runs statement; throws rbi::DatabaseError on failure.
void runOdbcQuery(QSqlQuery &query, const BoundStatement &statement, int commandTimeout);

class OdbcCursor : public Cursor {
public:
    // Runs the statement (throws rbi::DatabaseError on failure).
    OdbcCursor(const QSqlDatabase &db, const BoundStatement &statement, int commandTimeout);

    const QVector<CursorColumn> &columns() const override { return m_columns; }
    bool fetch(QVector<QVariant> &row) override;

private:
    static constexpr qint64 kProgressRows = 200;
    void cancel();

    QSqlQuery m_query;
    qint64 m_fetched = 0;
    QVector<CursorColumn> m_columns;
};

} // namespace rbi::data
