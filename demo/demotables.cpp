/*
 * Reads a built SQLite demo database through the sqlite3 C API into DemoTable descriptions and row
 * values, and splits the SQL Server schema script into batches. demoTables lists the tables in
 * creation order, then fills in each table's columns, date flags and row count. forEachDemoRow
 * relies on those parallel columns and dates lists: it selects the columns in rowid order and
 * converts each cell by its stored type and its date flag. Each call opens its own
 * DemoFileConnection, and a local Statement prepares, steps and finalizes each query.
 */
#include "demo/demotables.h"

#include "data/juliandate.h"
#include "demo/demofileconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <stdexcept>

namespace rbi::demo {

namespace {

// Owns one prepared statement for a scope, and copying is deleted so finalize runs only once. A
// failed prepare throws SQLite's message.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    Statement(sqlite3 *db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // Any result other than a row, whether SQLITE_DONE or an error, ends the caller's loop without
    // throwing.
    bool step() { return sqlite3_step(stmt) == SQLITE_ROW; }
    QString text(int i) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    }
};

// Double quotes make SQLite read the name as an identifier, even when it is a keyword.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

QList<DemoTable> demoTables(const QString &path)
{
    DemoFileConnection db(path);
    QList<DemoTable> tables;
    // rowid order of sqlite_master is the order the schema created them in.
    Statement list(db.handle(),
                   QStringLiteral("select name, sql from sqlite_master where type = 'table' and name not "
                                  "like 'sqlite%' order by rowid"));
    while (list.step()) {
        DemoTable t;
        t.name = list.text(0);
        t.createSql = list.text(1);
        // A table counts as an identity table when its CREATE text contains AUTOINCREMENT
        // anywhere, in any case.
        t.identity = t.createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        tables << t;
    }
    // A second pass fills in columns and counts once the whole table list has been read.
    for (DemoTable &t : tables) {
        Statement info(db.handle(), QStringLiteral("pragma table_info(%1)").arg(quoted(t.name)));
        while (info.step()) {
            // In table_info, column 1 is the column name and column 2 its declared type. dates
            // grows with columns, so there is one flag per column.
            t.columns << info.text(1);
            const QString type = info.text(2).toUpper();
            t.dates << (type == QLatin1String("DATE") || type == QLatin1String("DATETIME"));
        }
        Statement count(db.handle(), QStringLiteral("select count(*) from %1").arg(quoted(t.name)));
        // A count query yields one row. rows stays 0 only if stepping fails.
        if (count.step())
            t.rows = sqlite3_column_int64(count.stmt, 0);
    }
    return tables;
}

namespace {

// A null names the type of its column: SQL Server refuses an untyped null
// (sent as binary) in a date or number column.
QVariant nullOfDeclaredType(sqlite3_stmt *stmt, int column, bool date)
{
    // A date column gets a typed QDateTime null before its declared type is consulted.
    if (date)
        return QVariant(QMetaType::fromType<QDateTime>());
    // For a column with no declared type, decltype is null, so declared is empty and the value
    // falls through to a QString null.
    const QByteArray declared = QByteArray(sqlite3_column_decltype(stmt, column)).toUpper();
    // The checks are ordered: INTEGER or BIGINT match here first, FLOAT matches FLOA, and DOUBLE
    // matches DOUB.
    if (declared.contains("INT"))
        return QVariant(QMetaType::fromType<qlonglong>());
    if (declared.contains("REAL") || declared.contains("FLOA") || declared.contains("DOUB")
        || declared.contains("NUMERIC"))
        return QVariant(QMetaType::fromType<double>());
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

void forEachDemoRow(const QString &path, const DemoTable &table,
                    const std::function<void(const QVector<QVariant> &)> &row)
{
    DemoFileConnection db(path);
    QStringList columns;
    for (const QString &c : table.columns)
        columns << quoted(c);
    Statement select(
        db.handle(),
        QStringLiteral("select %1 from %2 order by rowid").arg(columns.join(QLatin1Char(',')), quoted(table.name)));
    // One vector is reused for every row, so the callback must copy whatever it keeps, because the
    // next row overwrites it.
    QVector<QVariant> values(table.columns.size());
    while (select.step()) {
        for (int i = 0; i < table.columns.size(); ++i) {
            // The branch follows the type of the stored value, not the declared type, so a date
            // column holding text passes through as a QString.
            switch (sqlite3_column_type(select.stmt, i)) {
            case SQLITE_NULL:
                values[i] = nullOfDeclaredType(select.stmt, i, table.dates[i]);
                break;
            case SQLITE_INTEGER:
                // An integer Julian day number in a date column becomes a QDateTime through
                // data::dateTimeFromJulian. A non-date integer stays a qint64.
                values[i] = table.dates[i]
                    ? QVariant(data::dateTimeFromJulian(double(sqlite3_column_int64(select.stmt, i))))
                    : QVariant(qint64(sqlite3_column_int64(select.stmt, i)));
                break;
            case SQLITE_FLOAT:
                values[i] = table.dates[i] ? QVariant(data::dateTimeFromJulian(sqlite3_column_double(select.stmt, i)))
                                           : QVariant(sqlite3_column_double(select.stmt, i));
                break;
            default:
                values[i] = select.text(i);
                break;
            }
        }
        row(values);
    }
}

QStringList sqlServerSchemaStatements()
{
    // Beside the SQLite schema: the source tree's, or an installed program's.
    QStringList candidates{QStringLiteral(RBI_DEMO_SCHEMA_DIR "/../sqlserver/schema.sql")};
    // Without a QCoreApplication, the paths relative to the executable are skipped and only the
    // build-time directory is tried.
    if (QCoreApplication::instance()) {
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/demo/sqlserver/schema.sql")
                   << QCoreApplication::applicationDirPath()
                + QStringLiteral("/../share/reporteria-bi/demo/sqlserver/schema.sql");
    }
    // The first file that opens is the one used, and later candidates are never read.
    for (const QString &path : std::as_const(candidates)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList statements;
        QString current;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // A line that is only GO, in any case and with surrounding spaces, ends a batch. The
            // GO line itself is not kept.
            if (line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
                // Empty batches, such as those between consecutive GO lines, are skipped.
                if (!current.trimmed().isEmpty())
                    statements << current.trimmed();
                current.clear();
            } else {
                current += line + QLatin1Char('\n');
            }
        }
        // Text after the last GO line is not appended, so a script's final batch is returned only
        // when a GO line follows it.
        return statements;
    }
    // Reached only when none of the candidates could be opened.
    throw std::runtime_error("No se encuentra el esquema para SQL Server (demo/sqlserver/schema.sql).");
}

} // namespace rbi::demo
