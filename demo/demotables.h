#pragma once
// The tables of a built demo database as another database is loaded from
// them (reporteria-bi --make-demo --server): each table's columns, which
// hold dates, whether its key is an identity, and its rows.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace rbi::demo {

struct DemoTable {
    QString name;
    QStringList columns;
    QVector<bool> dates; // per column: declared DATE or DATETIME (Julian day numbers)
    bool identity = false; // its key is numbered by the database (AUTOINCREMENT)
    QString createSql; // SQLite's CREATE TABLE statement
    qint64 rows = 0;
};

// The tables of the SQLite database at path, in the order of the schema
// (each after the tables it names). Throws std::runtime_error.
QList<DemoTable> demoTables(const QString &path);

// Calls row with each row of table, in key order; dates as QDateTime, text
// as QString, numbers as qint64 or double, nulls as a null QVariant.
void forEachDemoRow(const QString &path, const DemoTable &table,
                    const std::function<void(const QVector<QVariant> &)> &row);

// The statements of the SQL Server schema (demo/sqlserver/schema.sql, cut at
// its "GO" lines). Throws std::runtime_error when the file is missing.
QStringList sqlServerSchemaStatements();

} // namespace rbi::demo
