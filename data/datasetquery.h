#pragma once
// DataSetQuery: what a data set runs — its SQL lines or its table, and the
// values of its parameters — and running it.
//
// Parameters are ":name" in the text, matched case-insensitively; setting a
// name again replaces its value. In table mode the statement is
// "select * from <table>", restricted by the master when one is set.

#include "data/cursor.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace rbi::data {

class Connection;
class MasterLink;

class DataSetQuery {
public:
    explicit DataSetQuery(const QString &name);

    const QStringList &lines() const { return m_lines; }
    QStringList &lines() { return m_lines; }
    QString text() const; // the lines joined by '\n'

    const QString &table() const { return m_table; }
    void setTable(const QString &table) { m_table = table; }

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams() { m_params.clear(); }

    // Runs the statement that returns rows (the master fills its key
    // parameter); rbi::DatabaseError without a connection or on an engine error.
    std::unique_ptr<Cursor> open(Connection *connection, const MasterLink &master) const;
    // Runs the lines as a statement without result rows.
    void exec(Connection *connection) const;

private:
    Connection &require(Connection *connection) const;

    QString m_name; // the data set's, for messages
    QStringList m_lines;
    QString m_table;
    SqlParams m_params;
};

} // namespace rbi::data
