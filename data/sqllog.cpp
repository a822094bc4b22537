/*
 * Keeps a process-wide statement log. Each recorded statement is added to an in-memory list while
 * capture is on and, when a file path is set, appended to that file as SQL with comment lines. All
 * state lives in one static LogState reached through state(), whose path starts from the
 * REPORTERIA_SQL_LOG environment variable and can be replaced with setFile. Failures go only to
 * the file, with an error line placed under the header.
 */
#include "data/sqllog.h"

#include "data/error.h"
#include "data/escapedtext.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace rbi::data {

namespace {

struct LogState {
    QString file;
    bool capturing = false;
    QVector<LoggedStatement> captured;
    bool envRead = false;
};

LogState &state()
{
    static LogState s;
    // The environment is read only on first use, so a later setFile replaces it; an empty path
    // turns file output off.
    if (!s.envRead) {
        s.envRead = true;
        // Read as UTF-16 on Windows: a path with "ñ" survives any code page.
        const QString env = qEnvironmentVariable("REPORTERIA_SQL_LOG");
        if (!env.isEmpty())
            s.file = env;
    }
    return s;
}

// Parameter values are shown with their type, such as "5 (integer)" or "'abc' (text)"; doubles use
// 15 significant digits.
QString describe(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate) + QStringLiteral(" (date)");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (datetime)");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toString() + QStringLiteral(" (integer)");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15) + QStringLiteral(" (float)");
    default:
        return QLatin1Char('\'') + escapedLine(v.toString()) + QStringLiteral("' (text)");
    }
}

} // namespace

void SqlLog::setFile(const QString &path)
{
    state().file = path;
}
QString SqlLog::file()
{
    return state().file;
}

void SqlLog::startCapture()
{
    state().capturing = true;
    // Starting a capture discards whatever was captured before.
    state().captured.clear();
}

void SqlLog::stopCapture()
{
    state().capturing = false;
}
QVector<LoggedStatement> SqlLog::captured()
{
    return state().captured;
}
void SqlLog::clearCaptured()
{
    state().captured.clear();
}

QString SqlLog::format(const LoggedStatement &s)
{
    // Header "-- [connection] action", then the statement text if any, then one comment line per
    // parameter.
    QString out = QStringLiteral("-- [%1] %2\n").arg(s.connection, s.action);
    if (!s.sql.isEmpty())
        out += escapedStatement(s.sql) + QLatin1Char('\n');
    for (const auto &p : s.params)
        out += QStringLiteral("-- :%1 = %2\n").arg(p.first, describe(p.second));
    return out;
}

QString SqlLog::failureLine(const DatabaseError &error)
{
    return QStringLiteral("-- código %1, SQLSTATE %2: %3")
        .arg(error.nativeCode().isEmpty() ? QStringLiteral("-") : error.nativeCode(),
             error.sqlState().isEmpty() ? QStringLiteral("-") : error.sqlState(), escapedLine(error.message()));
}

void SqlLog::recordFailure(const QString &connection, const DatabaseError &error)
{
    LogState &s = state();
    // Written to the file only: the in-memory capture holds what was sent.
    if (s.file.isEmpty())
        return;
    QFile f(s.file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&f);
        QString text = format({connection, QStringLiteral("error"), error.statement(), {}});
        // format() always ends its header with a newline, so the failure line lands right under
        // the header.
        text.insert(text.indexOf(QLatin1Char('\n')) + 1, failureLine(error) + QLatin1Char('\n'));
        out << text << '\n';
    }
}

void SqlLog::record(const LoggedStatement &statement)
{
    LogState &s = state();
    if (s.capturing)
        s.captured.append(statement);
    if (s.file.isEmpty())
        return;
    QFile f(s.file);
    // The file is opened in append mode for each record and closed when f goes out of scope, so
    // nothing stays open between records.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&f);
        out << format(statement) << '\n';
    }
}

} // namespace rbi::data
