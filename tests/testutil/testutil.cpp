#include "testutil.h"

#include "common/session.h"
#include "output/band/bandreport.h"
#include "output/band/datasetpipeline.h"
#include "output/band/renderedreport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace rbi::test {

QString sourceDir() { return QStringLiteral(RBI_TESTS_SOURCE_DIR); }

QString recalculated(const QString &path, const QString &outFolder, QString *error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *error = QStringLiteral("sin LibreOffice");
        return {};
    }
    QProcess lo;
    lo.start(soffice, { QStringLiteral("-env:UserInstallation=file://") + outFolder + QStringLiteral("/perfil"),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                        QStringLiteral("--outdir"), outFolder + QStringLiteral("/calc"), path });
    if (!lo.waitForFinished(240000) || lo.exitCode() != 0) {
        *error = QStringLiteral("LibreOffice: ") + QString::fromUtf8(lo.readAllStandardError());
        return {};
    }
    const QString converted = outFolder + QStringLiteral("/calc/") + QFileInfo(path).fileName();
    if (!QFile::exists(converted)) {
        *error = QStringLiteral("LibreOffice no escribió ") + converted;
        return {};
    }
    return converted;
}
QString programPath() { return QStringLiteral(RBI_PROGRAM_PATH); }

// --- TempBase ----------------------------------------------------------------

TempBase::TempBase()
    : m_previous(qgetenv("DUVUVOD_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("DUVUVOD_HOME"))
{
    qputenv("DUVUVOD_HOME", QFile::encodeName(m_dir.path()));
    QDir(m_dir.path()).mkpath(QStringLiteral("documentos"));
    Session::instance().reset();
}

TempBase::~TempBase()
{
    if (m_hadPrevious)
        qputenv("DUVUVOD_HOME", m_previous);
    else
        qunsetenv("DUVUVOD_HOME");
    Session::instance().reset();
}

QString TempBase::path() const { return m_dir.path() + QLatin1Char('/'); }
QString TempBase::path(const QString &fileName) const { return m_dir.filePath(fileName); }

QString TempBase::writeFile(const QString &fileName, const QString &text) const
{
    const QString p = path(fileName);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    return p;
}

// --- databases -------------------------------------------------------------------

QString sqliteConnectionString(const QString &path)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

void openSqlite(data::Connection &connection, const QString &path)
{
    connection.open(sqliteConnectionString(path));
}

void toFirstRow(data::DataSet &dataSet)
{
    if (dataSet.uniDirectional() && dataSet.isActive()) {
        dataSet.close();
        dataSet.open();
        return;
    }
    dataSet.first();
}

output::RenderedReport laidOutAgain(output::BandReport &report)
{
    if (auto *pipeline = dynamic_cast<output::DataSetPipeline *>(report.pipeline()); pipeline && pipeline->dataSet())
        toFirstRow(*pipeline->dataSet());
    return report.generate();
}

void createDatabase(const QString &path, const QStringList &statements)
{
    data::Connection connection(QStringLiteral("testutil"));
    openSqlite(connection, path);
    for (const QString &sql : statements)
        connection.execute(sql);
}

// --- MessageCapture ------------------------------------------------------------------

MessageCapture::MessageCapture() : m_previous(messageSink()) { setMessageSink(&sink); }
MessageCapture::~MessageCapture() { setMessageSink(m_previous); }

// --- SqlCapture ----------------------------------------------------------------------

SqlCapture::SqlCapture() { data::SqlLog::startCapture(); }
SqlCapture::~SqlCapture()
{
    data::SqlLog::stopCapture();
    data::SqlLog::clearCaptured();
}

QVector<data::LoggedStatement> SqlCapture::statements() const { return data::SqlLog::captured(); }

QStringList SqlCapture::texts() const
{
    QStringList out;
    for (const auto &s : data::SqlLog::captured())
        if (!s.sql.isEmpty())
            out << s.sql;
    return out;
}

QVector<data::LoggedStatement> SqlCapture::withAction(const QString &action) const
{
    QVector<data::LoggedStatement> out;
    for (const auto &s : data::SqlLog::captured())
        if (s.action == action)
            out << s;
    return out;
}

void SqlCapture::clear() { data::SqlLog::clearCaptured(); }

} // namespace rbi::test
