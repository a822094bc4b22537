/*
 * Builds the whole setting a window test runs in and takes it apart again. The constructor makes a
 * temporary home folder and points DUVUVOD_HOME at it, runs the fixture's creator on the database
 * path, resets the session, and opens both data module connections on that file. It then starts
 * capturing messages and SQL and redirects output according to Outputs; the destructor reverses
 * each of these. The take and over methods read the captured statement log and clear it, so each
 * call sees only what ran since the previous one. startTest resets this per-test state.
 */
#include "support/suiteenvironment.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "data/paths.h"
#include "output/outputservices.h"
#include "testutil/testutil.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <exception>

namespace rbi::test {

QString runOnSqlite(const QString &path, const QStringList &statements)
{
    // A fresh UUID name keeps this connection from replacing any other registered connection.
    const QString name = QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    // The report shows at most the first 200 characters of the statement, and the
                    // loop stops at the first failure.
                    failure = statement.left(200) + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

SuiteEnvironment::SuiteEnvironment(const Creator &create, Outputs outputs)
    : m_outputs(outputs)
{
    if (!m_home.isValid())
        qFatal("fixture: no temporary folder");
    qputenv("DUVUVOD_HOME", m_home.path().toUtf8());
    QDir().mkpath(paths::documentsFolder());
    QString failure;
    try {
        // A creator that throws is treated like one that returns an error, and both end the
        // program.
        failure = create(databasePath());
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        qFatal("fixture: %s", qPrintable(failure));
    session().reset();
    session().CompaniaActual = QStringLiteral("01");
    m_dm = std::make_unique<TFDataModulo>(false);
    const QString connection = sqliteConnectionString(databasePath());
    m_dm->puntoventa.open(connection);
    m_dm->vizEziraruvav.open(connection);
    setMessageSink(&messages);
    data::SqlLog::startCapture();
    if (m_outputs == Outputs::Announced) {
        // The lambdas capture this; the destructor clears them before the members they append to
        // are destroyed.
        output::setBatchMode(true, [this](const QString &line) { announced << line; });
    } else {
        // Files the windows open are recorded instead of started.
        output::setSpreadsheetLauncher([this](const QString &file) {
            opened << file;
            return true;
        });
    }
}

SuiteEnvironment::~SuiteEnvironment()
{
    if (m_outputs == Outputs::Announced)
        output::setBatchMode(false);
    else
        output::setSpreadsheetLauncher({});
    data::SqlLog::stopCapture();
    setMessageSink(nullptr);
    m_dm.reset();
    qunsetenv("DUVUVOD_HOME");
}

QVector<data::LoggedStatement> SuiteEnvironment::takeStatements(const QString &action)
{
    QVector<data::LoggedStatement> out;
    for (const auto &s : data::SqlLog::captured())
        if (s.action == action)
            out << s;
    // The whole capture is cleared, including statements of other actions that were not returned.
    data::SqlLog::clearCaptured();
    return out;
}

QStringList SuiteEnvironment::takeTexts()
{
    QStringList out;
    for (const auto &s : takeStatements())
        out << s.sql;
    return out;
}

data::LoggedStatement SuiteEnvironment::lastStatementOver(const QString &view)
{
    // A default-constructed statement, with empty sql, is returned when nothing matches.
    data::LoggedStatement last;
    for (const auto &s : takeStatements())
        if (s.sql.contains(view))
            last = s;
    return last;
}

QStringList SuiteEnvironment::lastOver(const QString &view)
{
    const QString sql = lastStatementOver(view).sql;
    return sql.isEmpty() ? QStringList() : sql.split(QLatin1Char('\n'));
}

QStringList SuiteEnvironment::statementsOver(const QString &view)
{
    QStringList out;
    for (const auto &s : takeStatements())
        if (s.sql.contains(view))
            out << s.sql;
    return out;
}

QString SuiteEnvironment::documents() const
{
    return paths::documentsFolder();
}

QString SuiteEnvironment::databasePath() const
{
    return m_home.filePath(QStringLiteral("suite.db"));
}

void SuiteEnvironment::startTest()
{
    // Removing and recreating the folder leaves it empty, and the final takeStatements discards
    // everything logged so far.
    QDir(documents()).removeRecursively();
    QDir().mkpath(documents());
    messages.clear();
    opened.clear();
    announced.clear();
    takeStatements();
}

} // namespace rbi::test
