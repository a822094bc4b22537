#include "data/sqlitecursor.h"
#include "data/systemerrors.h"

#include "data/backgroundreader.h"

#include "data/databaseerrors.h"
#include "data/error.h"
#include "data/juliandate.h"
#include "data/progress.h"
#include "data/sqlitedatabase.h"

#include <sqlite3.h>

#include <cstring>

namespace rbi::data {

namespace {

ColumnType typeFromDeclaration(const char *declared, bool *known)
{
    *known = declared && *declared;
    if (!*known)
        return ColumnType::Text;
    const QByteArray d = QByteArray(declared).toUpper();
    if (d.contains("DATETIME") || d.contains("TIMESTAMP") || d == "SMALLDATETIME")
        return ColumnType::DateTime;
    if (d.contains("DATE"))
        return ColumnType::Date;
    if (d.contains("INT"))
        return ColumnType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return ColumnType::Text;
    if (d.contains("BLOB") || d.contains("BINARY"))
        return ColumnType::Blob;
    if (d.contains("BIT") || d.contains("BOOL"))
        return ColumnType::Boolean;
    return ColumnType::Float; // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL, MONEY
}

// While a report run watches (a progress observer is installed), SQLite
// calls back every kProgressOps virtual-machine steps of a statement; the
// callback gives the run its turn ("Consultando…") and interrupts the
// statement when the user cancelled. The observer throttles itself, so the
// callback costs little between its turns.
constexpr int kProgressOps = 20000;
int g_stepping = 0; // nested steps (an event handled during a step may read too)

int onSqliteProgress(void *)
{
    return reportProgress(QStringLiteral("Consultando…")) ? 0 : 1;
}

// The reading thread cannot report progress (that is the caller's, which
// reports while it waits for rows); it only stops stepping, within a few
// thousand steps, once the caller has dropped the result.
constexpr int kStopOps = 5000;

int onStopCheck(void *queue)
{
    return static_cast<const RowBatchQueue *>(queue)->isClosed() ? 1 : 0;
}

// Rows handed over at a time, batches that may wait, and the rows read on
// the caller's thread first (a short result never starts a thread).
constexpr int kBatchRows = 256;
constexpr int kQueuedBatches = 8;
constexpr int kRowsBeforeThread = 2 * kBatchRows;

} // namespace

SqliteCursor::SqliteCursor(std::shared_ptr<SqliteDatabase> database, sqlite3_stmt *stmt)
    : m_database(std::move(database))
    , m_stmt(stmt)
{
    const std::lock_guard lock(m_database->useMutex());
    const int count = sqlite3_column_count(stmt);
    m_columns.resize(count);
    m_typeFromValue.resize(count);
    for (int i = 0; i < count; ++i) {
        CursorColumn &c = m_columns[i];
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        bool known = false;
        c.type = typeFromDeclaration(sqlite3_column_decltype(stmt, i), &known);
        if (!known) {
            c.type = m_database->dateTypeOfName(c.name);
            m_typeFromValue[i] = c.type == ColumnType::Text;
        }
    }
    m_wanted.resize(count);
    for (int i = 0; i < count; ++i)
        m_wanted[i] = i;
    m_lastText.resize(size_t(count));
    m_database->addCursor(this);
    try {
        m_hasRow = step();
    } catch (...) {
        finish();
        throw;
    }
    if (m_hasRow) {
        for (int i = 0; i < count; ++i) {
            if (!m_typeFromValue[i])
                continue;
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                m_columns[i].type = ColumnType::Integer;
                break;
            case SQLITE_FLOAT:
                m_columns[i].type = ColumnType::Float;
                break;
            case SQLITE_BLOB:
                m_columns[i].type = ColumnType::Blob;
                break;
            default:
                break;
            }
        }
    }
}

SqliteCursor::~SqliteCursor()
{
    m_reader.reset(); // stops the reading thread before the statement goes
    finish();
}

bool SqliteCursor::readsOnThread()
{
    // Threads need an SQLite built thread-safe (one connection used by one
    // thread at a time is then sound).
    static const bool on = qEnvironmentVariable("REPORTERIA_SQL_THREADS") != QLatin1String("1")
        && sqlite3_threadsafe() != 0;
    return on;
}

void SqliteCursor::finish()
{
    if (m_stmt) {
        const std::lock_guard lock(m_database->useMutex());
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    if (m_database)
        m_database->removeCursor(this);
}

bool SqliteCursor::stepStatement(bool onReadingThread)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    // Interrupted: on the reading thread because the result was dropped,
    // on the caller's because the user cancelled.
    if (rc == SQLITE_INTERRUPT && (onReadingThread || (progressObserver() && progressObserver()->cancelled()))) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw Cancelled();
    }
    const QString message = sqliteErrorText(m_stmt);
    const DatabaseErrorDetails details = sqliteErrorDetails(sqlite3_extended_errcode(sqlite3_db_handle(m_stmt)),
                                                            QString::fromUtf8(sqlite3_sql(m_stmt)));
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw DatabaseError(message, details);
}

bool SqliteCursor::step()
{
    const std::lock_guard lock(m_database->useMutex());
    sqlite3 *db = m_database->handle();
    const bool watched = progressObserver() != nullptr;
    if (watched && g_stepping++ == 0)
        sqlite3_progress_handler(db, kProgressOps, onSqliteProgress, nullptr);
    bool row = false;
    try {
        row = stepStatement(false);
    } catch (...) {
        if (watched && --g_stepping == 0)
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
        finish();
        throw;
    }
    if (watched && --g_stepping == 0)
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (!row)
        finish();
    return row;
}

void SqliteCursor::startReader()
{
    m_reader = std::make_unique<BackgroundReader>([this](RowBatchQueue &queue) { produce(queue); }, kQueuedBatches);
}

void SqliteCursor::produce(RowBatchQueue &queue)
{
    while (true) {
        RowBatch batch = queue.takeSpare();
        batch.resize(kBatchRows);
        int count = 0;
        std::exception_ptr error;
        {
            // Pushing waits for the caller: never with the lock held.
            const std::lock_guard lock(m_database->useMutex());
            sqlite3 *db = m_database->handle();
            sqlite3_progress_handler(db, kStopOps, onStopCheck, &queue);
            try {
                while (count < kBatchRows && m_hasRow) {
                    readRow(batch[count++]);
                    m_hasRow = stepStatement(true);
                }
            } catch (...) {
                m_hasRow = false;
                error = std::current_exception();
            }
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
        }
        batch.resize(count);
        // The rows read before an error are used before it is raised.
        if (count > 0 && !queue.push(std::move(batch)))
            return;
        if (error)
            std::rethrow_exception(error);
        if (!m_hasRow)
            return;
    }
}

void SqliteCursor::readRow(QVector<QVariant> &row) const
{
    row.resize(m_columns.size());
    for (const int i : m_wanted) {
        const ColumnType type = m_columns[i].type;
        const bool isDate = type == ColumnType::Date || type == ColumnType::DateTime;
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_NULL:
            row[i] = QVariant();
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            if (isDate) {
                const double j = sqlite3_column_double(m_stmt, i);
                row[i] = type == ColumnType::Date ? QVariant(dateFromJulian(j)) : QVariant(dateTimeFromJulian(j));
            } else if (sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER) {
                row[i] = QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
            } else {
                row[i] = QVariant(sqlite3_column_double(m_stmt, i));
            }
            break;
        case SQLITE_BLOB:
            row[i] = QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                sqlite3_column_bytes(m_stmt, i));
            break;
        default: {
            // The text as stored (UTF-8), converted once by Qt: asking SQLite
            // for UTF-16 converts it into a buffer of SQLite's first.
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
            const int length = sqlite3_column_bytes(m_stmt, i);
            if (!isDate) {
                // A text equal to the column's previous one (a company, a
                // location, a type repeated down a report) shares its string
                // instead of converting and allocating it again.
                LastText &last = m_lastText[size_t(i)];
                const bool same = last.known && last.bytes.size() == size_t(length)
                    && (length == 0 || std::memcmp(last.bytes.data(), p, size_t(length)) == 0);
                if (!same) {
                    last.bytes.assign(p ? p : "", size_t(length));
                    last.text = QString::fromUtf8(p, length);
                    last.known = true;
                }
                // A streamed row is read into the same vector again: a
                // text it still holds from the row before stays as it is.
                QVariant &cell = row[i];
                if (cell.typeId() == QMetaType::QString) {
                    QString &held = *static_cast<QString *>(cell.data());
                    if (!same || !held.isSharedWith(last.text))
                        held = last.text;
                } else {
                    cell = last.text;
                }
                break;
            }
            QString s = QString::fromUtf8(p, length);
            {
                // A date kept as text (ISO) still reads as a date.
                const QDateTime dt = dateTimeFromText(s);
                if (dt.isValid()) {
                    row[i] = type == ColumnType::Date ? QVariant(dt.date()) : QVariant(dt);
                    break;
                }
            }
            row[i] = s;
            break;
        }
        }
    }
}

void SqliteCursor::setColumnsWanted(const QVector<bool> &wanted)
{
    const std::lock_guard lock(m_database->useMutex());
    m_wanted.clear();
    m_unwanted.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (wanted.isEmpty() || (i < wanted.size() && wanted[i]))
            m_wanted.append(i);
        else
            m_unwanted.append(i);
    }
}

bool SqliteCursor::fetch(QVector<QVariant> &row)
{
    if (!m_buffered.isEmpty()) {
        row = m_buffered.dequeue();
        return true;
    }
    if (!m_reader && m_stmt && m_hasRow && m_rowsRead >= kRowsBeforeThread && readsOnThread())
        startReader();
    if (m_reader) {
        bool more = false;
        try {
            more = m_reader->next(row);
        } catch (...) {
            m_reader.reset();
            finish();
            throw;
        }
        if (!more) {
            m_reader.reset();
            finish();
            return false;
        }
        // Rows swapped back from the caller may hold values in the columns
        // it no longer reads.
        for (const int i : std::as_const(m_unwanted))
            if (i < row.size() && !row[i].isNull())
                row[i] = QVariant();
        return true;
    }
    if (m_pendingError)
        std::rethrow_exception(std::exchange(m_pendingError, nullptr));
    if (!m_stmt || !m_hasRow)
        return false;
    {
        const std::lock_guard lock(m_database->useMutex());
        readRow(row);
    }
    // The row is read ahead of its step: an error met stepping past it is
    // raised after it, on the next fetch.
    try {
        m_hasRow = step();
    } catch (const DatabaseError &) {
        m_hasRow = false;
        m_pendingError = std::current_exception();
    }
    ++m_rowsRead;
    return true;
}

void SqliteCursor::buffer()
{
    if (m_reader) {
        // The reading thread reads the rest into memory; its rows come
        // first, an error it met after them is raised here.
        try {
            m_reader->readToEnd();
            QVector<QVariant> row;
            while (m_reader->next(row))
                m_buffered.append(std::exchange(row, {}));
        } catch (...) {
            m_reader.reset();
            finish();
            throw;
        }
        m_reader.reset();
        finish();
        return;
    }
    while (m_stmt && m_hasRow) {
        QVector<QVariant> row;
        {
            const std::lock_guard lock(m_database->useMutex());
            readRow(row);
        }
        m_buffered.append(std::move(row)); // enqueue() only copies
        m_hasRow = step();
    }
    finish();
}

} // namespace rbi::data
