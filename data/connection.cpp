#include "data/connection.h"

#include "data/connectionfailure.h"
#include "data/connectionstring.h"
#include "data/databaseerrors.h"
#include "data/error.h"
#include "data/odbccursor.h"
#include "data/odbclogin.h"
#include "data/parameterbinder.h"
#include "data/sqlbrowser.h"
#include "data/sqlitedatabase.h"
#include "data/sqlitedialect.h"
#include "data/sqllog.h"
#include "data/sqlserverrules.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace rbi::data {

namespace {

// A result still being read on its connection. SQL Server serves one active
// result per connection (the suite's connections do not turn MARS on): until
// the reader has reached its end, or dropped it, the connection refuses the
// next statement, on every backend, so that the embedded database fails
// where the server would.
class ActiveResult : public Cursor {
public:
    ActiveResult(std::unique_ptr<Cursor> inner, ActiveResult **slot)
        : m_inner(std::move(inner))
        , m_columns(m_inner->columns())
        , m_slot(slot)
    {
        *m_slot = this;
    }
    ~ActiveResult() override { release(); }
    ActiveResult(const ActiveResult &) = delete;
    ActiveResult &operator=(const ActiveResult &) = delete;

    const QVector<CursorColumn> &columns() const override { return m_columns; }
    bool fetch(QVector<QVariant> &row) override
    {
        if (!m_inner)
            return false;
        bool more = false;
        try {
            more = m_inner->fetch(row);
        } catch (...) {
            release();
            throw;
        }
        if (!more)
            release();
        return more;
    }
    void setColumnsWanted(const QVector<bool> &wanted) override
    {
        if (m_inner)
            m_inner->setColumnsWanted(wanted);
    }
    // Drops the rest of the result and frees the connection; the reader sees
    // its end from here on.
    void release()
    {
        m_inner.reset();
        if (m_slot && *m_slot == this)
            *m_slot = nullptr;
        m_slot = nullptr;
    }

private:
    std::unique_ptr<Cursor> m_inner;
    QVector<CursorColumn> m_columns;
    ActiveResult **m_slot;
};

} // namespace

struct Connection::Private {
    QString name;
    QString connectionString;
    Backend backend = Backend::None;
    ConnectionSettings settings;
    std::shared_ptr<SqliteDatabase> sqlite; // SQLite: shared by every connection on the file
    QString odbcName; // ODBC: Qt connection name
    bool odbcTransaction = false;
    ActiveResult *active = nullptr; // the result still being read, if any

    static QSet<Private *> &live()
    {
        static QSet<Private *> connections;
        return connections;
    }

    // SQL Server's refusal of a second statement while a result is read
    // (ODBC: "Connection is busy with results for another command").
    void requireNoActiveResult(const QString &sql) const
    {
        if (!active)
            return;
        throw DatabaseError(QStringLiteral("La conexión %1 está ocupada con los resultados de otra instrucción, "
                                           "que aún se están leyendo: SQL Server atiende un solo resultado activo "
                                           "por conexión.")
                                .arg(name),
                            {QString(), QStringLiteral("HY000"), sql});
    }

    void trace(const QString &action, const QString &sql, const SqlParams &params = {}) const
    {
        SqlLog::record({name, action, sql, params});
    }

    void requireConnected() const
    {
        if (backend == Backend::None)
            throw DatabaseError(QStringLiteral("La conexión %1 no está abierta.").arg(name));
    }

    BoundStatement bind(const QString &sql, const SqlParams &params) const
    {
        SqlTokens tokens = tokenizeSql(sql);
        if (backend != Backend::SQLite)
            return bindParametersForSqlServer(tokens, params);
        return bindParameters(rewriteForSqlite(tokens), params);
    }

    // The embedded database refuses what SQL Server refuses (sqlserverrules.h).
    void checkRules(const QString &sql, const SqlParams &params) const
    {
        if (backend != Backend::SQLite)
            return;
        checkSqlServerRules(tokenizeSql(sql), params,
                            [this](const QString &column) { return sqlite->sqlServerDateType(column); });
    }

    QString odbcErrorText(const QSqlError &e) const
    {
        const QString db = e.databaseText().trimmed();
        return db.isEmpty() ? e.text().trimmed() : db;
    }

    // A failure of the connection itself (not of a statement).
    DatabaseError odbcError(const QSqlError &e) const
    {
        return DatabaseError(odbcErrorText(e), odbcErrorDetails(e, QVariant()));
    }

    // Runs a statement; a database error names it, when the engine did not,
    // and goes to the SQL trace before it travels on.
    template<typename Work> auto traced(const QString &sql, Work work) const
    {
        try {
            return work();
        } catch (DatabaseError &e) {
            if (e.statement().isEmpty())
                e.setStatement(sql);
            SqlLog::recordFailure(name, e);
            throw;
        }
    }
};

namespace {

// The ODBC string to log in with, once the server is known to accept this
// login: a named instance's port is looked up within the connect time-out
// (the drivers' own lookup is not bounded by it), and one login is tried
// through the driver manager for the reason of a failure (see odbclogin.h).
// Throws rbi::DatabaseError with the Spanish reason.
QString reachOdbcServer(const ConnectionSettings &settings)
{
    const QDeadlineTimer deadline(qint64(settings.loginTimeout) * 1000);
    QString odbcString = settings.odbcString;
    if (!settings.instance.isEmpty() && settings.port == 0) {
        const InstancePort found = lookUpInstancePort(settings.host, settings.instance, int(deadline.remainingTime()));
        if (found.port == 0)
            throw DatabaseError(connectionFailureMessage(settings,
                                                         found.answered ? ConnectionFault::InstanceUnknown
                                                                        : ConnectionFault::InstanceNoAnswer),
                                {QString(), QStringLiteral("08001"), QString()});
        odbcString = odbcStringForPort(settings, found.port);
    }
    const int remaining = int(qMax<qint64>(1, (deadline.remainingTime() + 999) / 1000));
    const OdbcLoginResult login = tryOdbcLogin(odbcString, remaining);
    if (login.available && !login.connected) {
        QStringList texts;
        for (const OdbcDiagnostic &diagnostic : login.diagnostics)
            if (!texts.contains(diagnostic.text.trimmed()))
                texts << diagnostic.text.trimmed();
        DatabaseErrorDetails details;
        if (!login.diagnostics.isEmpty()) {
            details.sqlState = login.diagnostics.constFirst().sqlState;
            details.nativeCode = QString::number(login.diagnostics.constFirst().nativeCode);
        }
        throw DatabaseError(
            connectionFailureMessage(settings, classifyOdbcLogin(login.diagnostics), texts.join(QLatin1Char(' '))),
            details);
    }
    return odbcString;
}

} // namespace

Connection::Connection(QString name)
    : d(std::make_unique<Private>())
{
    d->name = std::move(name);
    Private::live().insert(d.get());
}

Connection::~Connection()
{
    close();
    Private::live().remove(d.get());
}

bool Connection::hasActiveResult() const
{
    return d->active != nullptr;
}

void Connection::releaseResult()
{
    if (d->active)
        d->active->release();
}

int Connection::releaseAllResults()
{
    int released = 0;
    for (Private *p : std::as_const(Private::live())) {
        if (p->active) {
            p->active->release();
            ++released;
        }
    }
    return released;
}

const QString &Connection::name() const
{
    return d->name;
}

void Connection::open(const QString &connectionString)
{
    close();
    const ConnectionSettings settings = parseConnectionString(connectionString);
    if (settings.kind == ConnectionSettings::SQLite) {
        d->sqlite = SqliteDatabase::open(settings.sqliteFile);
        d->backend = Backend::SQLite;
    } else {
        const QString qtName
            = QStringLiteral("rbi-odbc-%1-%2").arg(d->name, QUuid::createUuid().toString(QUuid::WithoutBraces));
        const QString odbcString = reachOdbcServer(settings);
        QString message;
        DatabaseErrorDetails details;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), qtName);
            if (!db.isValid()) {
                message = QStringLiteral("El controlador ODBC de Qt no está instalado.");
            } else {
                db.setDatabaseName(odbcString);
                // Bounded waits: a server that accepts and never answers must not hang the program.
                db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                         .arg(settings.loginTimeout));
                if (!db.open()) {
                    message = connectionFailureMessage(settings, ConnectionFault::Unknown,
                                                       d->odbcErrorText(db.lastError()));
                    details = odbcErrorDetails(db.lastError(), QVariant());
                }
            }
        }
        if (!message.isEmpty()) {
            QSqlDatabase::removeDatabase(qtName);
            throw DatabaseError(message, details);
        }
        d->odbcName = qtName;
        d->backend = Backend::Odbc;
    }
    d->settings = settings;
    d->connectionString = connectionString;
}

void Connection::close()
{
    if (d->backend == Backend::None)
        return;
    releaseResult();
    if (inTransaction()) {
        try {
            rollbackTrans();
        } catch (const DatabaseError &) {
            // Closing goes on: the engine drops the transaction with the connection.
        }
    }
    if (d->backend == Backend::SQLite) {
        d->sqlite.reset();
    } else {
        {
            QSqlDatabase db = QSqlDatabase::database(d->odbcName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(d->odbcName);
        d->odbcName.clear();
    }
    d->backend = Backend::None;
}

bool Connection::isConnected() const
{
    return d->backend != Backend::None;
}
Backend Connection::backend() const
{
    return d->backend;
}
QString Connection::connectionString() const
{
    return d->connectionString;
}

QString Connection::driverName() const
{
    switch (d->backend) {
    case Backend::SQLite:
        return QStringLiteral("SQLITE");
    case Backend::Odbc:
        return QStringLiteral("MSSQL");
    default:
        return QString();
    }
}

QSqlDatabase Connection::database() const
{
    switch (d->backend) {
    case Backend::SQLite:
        return QSqlDatabase::database(d->sqlite->qtConnectionName(), false);
    case Backend::Odbc:
        return QSqlDatabase::database(d->odbcName, false);
    default:
        return QSqlDatabase();
    }
}

// inTransaction() is true from beginTrans() until commitTrans() or
// rollbackTrans(), also when SQLite has ended the transaction by itself
// after an error: writes are then refused, a commit fails and a rollback
// ends it. A failed commit leaves no transaction open; a rollback without a
// transaction does nothing.
bool Connection::inTransaction() const
{
    switch (d->backend) {
    case Backend::SQLite:
        return d->sqlite->transactionOwner() == this;
    case Backend::Odbc:
        return d->odbcTransaction;
    default:
        return false;
    }
}

void Connection::beginTrans()
{
    d->requireConnected();
    d->trace(QStringLiteral("begin"), QString());
    d->requireNoActiveResult(QStringLiteral("begin transaction"));
    if (inTransaction())
        throw DatabaseError(QStringLiteral("La conexión %1 ya tiene una transacción activa.").arg(d->name));
    if (d->backend == Backend::SQLite) {
        d->sqlite->begin(this);
    } else {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw d->odbcError(db.lastError());
        d->odbcTransaction = true;
    }
}

void Connection::commitTrans()
{
    d->requireConnected();
    d->trace(QStringLiteral("commit"), QString());
    d->requireNoActiveResult(QStringLiteral("commit"));
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("La conexión %1 no tiene una transacción activa.").arg(d->name));
    if (d->backend == Backend::SQLite) {
        d->sqlite->commit();
    } else {
        QSqlDatabase db = database();
        if (!db.commit())
            throw d->odbcError(db.lastError());
        d->odbcTransaction = false;
    }
}

void Connection::rollbackTrans()
{
    d->requireConnected();
    d->trace(QStringLiteral("rollback"), QString());
    // Nothing to undo (a failed commit has ended the transaction already):
    // not an error, so that the error that led here is the one reported.
    if (!inTransaction())
        return;
    // A rollback is how a failure is cleaned up: the result still read, if
    // any, is dropped rather than the rollback refused.
    releaseResult();
    if (d->backend == Backend::SQLite) {
        d->sqlite->rollback();
    } else {
        d->odbcTransaction = false;
        QSqlDatabase db = database();
        if (!db.rollback())
            throw d->odbcError(db.lastError());
    }
}

void Connection::execute(const QString &sql)
{
    execute(sql, {}, QStringLiteral("exec"));
}

int Connection::execute(const QString &sql, const SqlParams &params, const QString &action)
{
    d->requireConnected();
    const BoundStatement bound = d->bind(sql, params);
    d->trace(action, sql, bound.used);
    return d->traced(bound.sql, [&] {
        d->requireNoActiveResult(bound.sql);
        d->checkRules(sql, params);
        if (d->backend == Backend::SQLite) {
            // A write meant for a transaction SQLite has ended by itself would
            // be stored on its own, apart from what the transaction lost.
            if (inTransaction() && d->sqlite->transactionLost())
                throw DatabaseError(QStringLiteral("La base de datos anuló la transacción por un error anterior: "
                                                   "los cambios no se guardaron. Cancele y vuelva a intentarlo."));
            return d->sqlite->execute(bound);
        }
        QSqlQuery query(database());
        runOdbcQuery(query, bound, d->settings.commandTimeout);
        return query.numRowsAffected();
    });
}

std::unique_ptr<Cursor> Connection::select(const QString &sql, const SqlParams &params)
{
    d->requireConnected();
    const BoundStatement bound = d->bind(sql, params);
    d->trace(QStringLiteral("open"), sql, bound.used);
    return d->traced(bound.sql, [&]() -> std::unique_ptr<Cursor> {
        d->requireNoActiveResult(bound.sql);
        d->checkRules(sql, params);
        std::unique_ptr<Cursor> cursor;
        if (d->backend == Backend::SQLite)
            cursor = d->sqlite->select(bound);
        else
            cursor = std::make_unique<OdbcCursor>(database(), bound, d->settings.commandTimeout);
        return std::make_unique<ActiveResult>(std::move(cursor), &d->active);
    });
}

QString Connection::nativeSql(const QString &sql) const
{
    SqlTokens tokens = tokenizeSql(sql);
    if (d->backend == Backend::SQLite)
        tokens = rewriteForSqlite(tokens);
    return joinSql(tokens);
}

} // namespace rbi::data
