#include "data/sqlitedatabase.h"
#include "data/systemerrors.h"

#include "data/databaseerrors.h"
#include "data/error.h"
#include "data/juliandate.h"
#include "data/spanishcollation.h"
#include "data/sqlitecursor.h"
#include "data/sqlitefunctions.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <mutex>
#include <sqlite3.h>

namespace rbi::data {

namespace {

// Read pragmas of every connection (see open()).
constexpr int kMmapMegabytes = 0;
constexpr int kCacheMegabytes = 2;

QHash<QString, std::weak_ptr<SqliteDatabase>> &registry()
{
    static QHash<QString, std::weak_ptr<SqliteDatabase>> open;
    return open;
}

QString errorText(sqlite3 *db)
{
    return sqliteErrorText(db);
}

} // namespace

std::shared_ptr<SqliteDatabase> SqliteDatabase::open(const QString &path)
{
    // SQLite counts every allocation under a process-wide mutex unless told
    // not to, and a sorted report allocates some fifty times a row; nothing
    // here reads those counts. It can be told only before its first use in
    // the process (later it refuses, and nothing changes).
    static std::once_flag noMemoryCounts;
    std::call_once(noMemoryCounts, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    const QFileInfo info(path);
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (auto existing = registry().value(key).lock())
        return existing;

    std::shared_ptr<SqliteDatabase> sdb(new SqliteDatabase);
    sdb->m_path = key;
    sdb->m_qtName = QStringLiteral("rbi-sqlite-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sdb->m_qtName);
        db.setDatabaseName(key);
        if (!db.open()) {
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(sdb->m_qtName);
            sdb->m_qtName.clear();
            throw DatabaseError(QStringLiteral("No se puede abrir la base de datos %1: %2").arg(path, message),
                                sqliteErrorDetails(SQLITE_CANTOPEN));
        }
        sdb->m_db = *static_cast<sqlite3 *const *>(db.driver()->handle().data());
    }
    if (!sdb->m_db || !registerSqliteFunctions(sdb->m_db) || !registerSpanishCollation(sdb->m_db))
        throw DatabaseError(QStringLiteral("No se pueden registrar las funciones SQL en %1.").arg(path));
    // Read pragmas: memory-mapped I/O and the page cache size. Measured on
    // the receivables aging over a 640 MB database (detailed and summary
    // shapes), mapping 32 MB and a 16 MB cache saved no CPU time and added
    // 55 MB to the program's memory, so both stay at SQLite's defaults (no
    // mapping, 2 MB). REPORTERIA_SQLITE_MMAP_MB and REPORTERIA_SQLITE_CACHE_MB
    // set them in whole megabytes, for a workstation with memory to spare or
    // to measure again. Neither changes what a statement returns.
    const auto megabytes = [](const char *variable, int fallback) {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(variable, &ok);
        return ok && value >= 0 && value <= 4096 ? value : fallback;
    };
    const QByteArray mmap = "PRAGMA mmap_size="
        + QByteArray::number(qint64(megabytes("REPORTERIA_SQLITE_MMAP_MB", kMmapMegabytes)) << 20);
    const QByteArray cache = "PRAGMA cache_size=-"
        + QByteArray::number(megabytes("REPORTERIA_SQLITE_CACHE_MB", kCacheMegabytes) * 1024);
    sqlite3_exec(sdb->m_db, mmap.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(sdb->m_db, cache.constData(), nullptr, nullptr, nullptr);
    // A file SQLite has just created is known from now on by its canonical
    // path, as every later opening will look it up.
    const QString canonical = QFileInfo(key).canonicalFilePath();
    if (!canonical.isEmpty())
        sdb->m_path = canonical;
    registry().insert(sdb->m_path, sdb);
    return sdb;
}

SqliteDatabase::~SqliteDatabase()
{
    if (m_qtName.isEmpty())
        return;
    const std::lock_guard lock(m_use);
    if (m_db && sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    auto it = registry().find(m_path);
    if (it != registry().end() && it->expired())
        registry().erase(it);
    {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
}

void SqliteDatabase::fail(const QString &statement) const
{
    throw DatabaseError(errorText(m_db), sqliteErrorDetails(m_db, statement));
}

namespace {

// SQLite reads a statement only up to a NUL character: what follows would be
// silently cut off, or the statement fail with an English "unrecognized
// token". Such a statement is refused whole, in Spanish.
void refuseNul(const QString &sql)
{
    if (sql.contains(QChar(0)))
        throw DatabaseError(QStringLiteral("La instrucción contiene un carácter nulo (U+0000), que la base de datos no "
                                           "admite: revise los valores escritos."),
                            {QString(), QStringLiteral("22021"), sql});
}

} // namespace

std::unique_ptr<Cursor> SqliteDatabase::select(const BoundStatement &statement)
{
    refuseNul(statement.sql);
    const std::lock_guard lock(m_use);
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare16_v2(m_db, statement.sql.utf16(), int(statement.sql.size() * 2), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(statement.sql);
    if (!stmt)
        throw DatabaseError(QStringLiteral("La consulta está vacía."));
    try {
        bindSqliteValues(m_db, stmt, statement.values);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    // The cursor owns stmt from here on, also when its first step fails.
    return std::make_unique<SqliteCursor>(shared_from_this(), stmt);
}

int SqliteDatabase::execute(const BoundStatement &statement)
{
    // Open cursors read their remaining rows first: they show the data as it
    // was when they were opened, not half of it changed under them.
    refuseNul(statement.sql);
    bufferCursors();
    const std::lock_guard lock(m_use);
    // A batch of several statements runs one after the other; parameters
    // are consumed in order.
    const QString &sql = statement.sql;
    const char16_t *tail = reinterpret_cast<const char16_t *>(sql.utf16());
    const char16_t *end = tail + sql.size();
    int valueIndex = 0;
    int changes = 0;
    while (tail < end) {
        sqlite3_stmt *stmt = nullptr;
        const void *next = nullptr;
        const int rc = sqlite3_prepare16_v2(m_db, tail, int((end - tail) * 2), &stmt, &next);
        if (rc != SQLITE_OK)
            fail(sql);
        tail = static_cast<const char16_t *>(next);
        if (!stmt)
            continue; // blanks or a comment
        const int count = sqlite3_bind_parameter_count(stmt);
        QVector<QVariant> values = statement.values.mid(valueIndex, count);
        valueIndex += count;
        try {
            bindSqliteValues(m_db, stmt, values);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        int step;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW) { }
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE)
            fail(sql);
        changes += sqlite3_changes(m_db);
    }
    return changes;
}

void SqliteDatabase::run(const char *sql)
{
    const std::lock_guard lock(m_use);
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = sqliteErrorText(sqlite3_extended_errcode(m_db), QString::fromUtf8(message ? message : ""));
        sqlite3_free(message);
        throw DatabaseError(text, sqliteErrorDetails(m_db, QString::fromLatin1(sql)));
    }
}

void SqliteDatabase::bufferCursors()
{
    const auto cursors = m_cursors;
    for (SqliteCursor *c : cursors)
        c->buffer();
}

bool SqliteDatabase::transactionLost() const
{
    const std::lock_guard lock(m_use);
    return m_transactionOwner && m_db && sqlite3_get_autocommit(m_db) != 0;
}

void SqliteDatabase::begin(const void *owner)
{
    if (m_transactionOwner)
        throw DatabaseError(QStringLiteral("Ya hay una transacción activa en esta base de datos."));
    run("BEGIN");
    m_transactionOwner = owner;
}

void SqliteDatabase::commit()
{
    bufferCursors();
    if (transactionLost()) {
        m_transactionOwner = nullptr;
        throw DatabaseError(QStringLiteral("La base de datos anuló la transacción por un error anterior: "
                                           "los cambios no se guardaron."));
    }
    try {
        run("COMMIT");
    } catch (...) {
        // SQLite may keep the transaction open after a failed COMMIT (a
        // deferred constraint) or have rolled it back already (a full
        // disk): either way nothing of it is kept, and the next BEGIN starts
        // from a clean state.
        m_transactionOwner = nullptr;
        const std::lock_guard lock(m_use);
        if (sqlite3_get_autocommit(m_db) == 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_transactionOwner = nullptr;
}

void SqliteDatabase::rollback()
{
    bufferCursors();
    m_transactionOwner = nullptr;
    const std::lock_guard lock(m_use);
    if (sqlite3_get_autocommit(m_db) == 0)
        run("ROLLBACK");
}

void SqliteDatabase::readSchema()
{
    const std::lock_guard lock(m_use);
    sqlite3_stmt *stmt = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    if (version == m_schemaVersion)
        return;
    m_schemaVersion = version;
    m_dateColumns.clear();
    m_declaredDates.clear();
    const char *sql = "select p.name, upper(p.type) from sqlite_schema m, pragma_table_info(m.name) p "
                      "where m.type = 'table'";
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString column
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower();
            const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
            QString serverType;
            if (type == "DATE")
                serverType = QStringLiteral("date");
            else if (type.startsWith("DATETIME2"))
                serverType = QStringLiteral("datetime2");
            else if (type == "DATETIME" || type == "SMALLDATETIME")
                serverType = QStringLiteral("datetime");
            const auto declared = m_declaredDates.constFind(column);
            m_declaredDates.insert(
                column, declared == m_declaredDates.constEnd() || *declared == serverType ? serverType : QString());
            if (!type.contains("DATE") && !type.contains("TIME"))
                continue;
            const ColumnType t = type == "DATE" ? ColumnType::Date : ColumnType::DateTime;
            // A name used for both kinds reads as a date-time (keeps the time).
            const auto known = m_dateColumns.constFind(column);
            m_dateColumns.insert(column, known != m_dateColumns.constEnd() && *known != t ? ColumnType::DateTime : t);
        }
    }
    sqlite3_finalize(stmt);
}

ColumnType SqliteDatabase::dateTypeOfName(const QString &name)
{
    readSchema();
    return m_dateColumns.value(name.toLower(), ColumnType::Text);
}

QString SqliteDatabase::sqlServerDateType(const QString &name)
{
    readSchema();
    return m_declaredDates.value(name.toLower());
}

void bindSqliteValues(sqlite3 *db, sqlite3_stmt *stmt, const QVector<QVariant> &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
                rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                break;
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(stmt, index, qint64(v.toULongLong()));
                break;
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, index, v.toDouble());
                break;
            case QMetaType::QDate:
                rc = sqlite3_bind_double(stmt, index, julianFromDate(v.toDate()));
                break;
            case QMetaType::QDateTime:
                rc = sqlite3_bind_double(stmt, index, julianFromDateTime(v.toDateTime()));
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString s = v.toString();
                rc = sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

} // namespace rbi::data
