/*
 * Implements the shared test helpers: paths of the sources and built program, probes for external
 * tools, LibreOffice and poppler runs that recalculate or render workbooks, and scoped guards.
 * TempBase, MessageCapture and SqlCapture each change process-wide state in their constructor (the
 * DUVUVOD_HOME variable and the session, the message sink, the SQL log capture) and undo it in
 * their destructor. Nested guards therefore unwind correctly, because locals are destroyed in
 * reverse order. The database helpers open SQLite through data::Connection with one
 * connection-string form, and toFirstRow and laidOutAgain rewind a data set before its rows are
 * read again.
 */
#include "testutil.h"

#include "app/plataformasinventanas.h"

#include "common/session.h"
#include "output/band/bandreport.h"
#include "output/band/datasetpipeline.h"
#include "output/band/renderedreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The tests lay reports out with the fonts the program uses in automation
// (on Windows, Liberation Sans where Arial is missing, as under Wine).
void fuentesDeLaAutomatizacion()
{
    // Q_COREAPP_STARTUP_FUNCTION also fires for a plain QCoreApplication, so fonts are completed
    // only when the instance is a QGuiApplication; console-only test programs skip it.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        rbi::completarFuentes();
}
// Registers the function to run while the application object is being constructed, before any test
// case lays out a report.
Q_COREAPP_STARTUP_FUNCTION(fuentesDeLaAutomatizacion)

} // namespace

namespace rbi::test {

QString programText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Only "\r\n" pairs are collapsed, and a lone '\r' is kept. Example: "a\r\nb\r" becomes
    // "a\nb\r".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString writtenLine(const QString &path)
{
    // On Windows "C:/t/x.pdf" becomes "archivo: C:\t\x.pdf"; elsewhere the path is unchanged.
    return QStringLiteral("archivo: ") + QDir::toNativeSeparators(path);
}

QString missingTools(std::initializer_list<Tool> tools)
{
    // Each looked for once per test program.
    static const bool python = [] {
        // Python counts only if /usr/bin/python3 itself is executable and can import openpyxl; no
        // PATH lookup is made, so a python3 elsewhere does not count.
        if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
            return false;
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        // A timeout after 60 s, a crash or a nonzero exit (such as a failed import) all count as
        // missing.
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    static const bool pdftotext = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    QStringList missing;
    // Each requested tool is checked on its own, so a tool named twice in the list is also
    // reported twice.
    for (const Tool tool : tools) {
        if (tool == Tool::Python && !python)
            missing << QStringLiteral("Python 3 con openpyxl (/usr/bin/python3)");
        if (tool == Tool::Pdftotext && !pdftotext)
            missing << QStringLiteral("pdftotext (poppler-utils)");
    }
    // Example: with both missing the text is "sin Python 3 con openpyxl (/usr/bin/python3) ni
    // pdftotext (poppler-utils)"; an empty result lets RBI_SKIP_WITHOUT_TOOLS carry on.
    return missing.isEmpty() ? QString() : QStringLiteral("sin ") + missing.join(QStringLiteral(" ni "));
}

QString sourceDir()
{
    // RBI_TESTS_SOURCE_DIR is a compile-time definition that expands to the string literal.
    return QStringLiteral(RBI_TESTS_SOURCE_DIR);
}

QString recalculated(const QString &path, const QString &outFolder, QString *error)
{
    // The error pointer must be non-null, since each failure path writes through it.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *error = QStringLiteral("sin LibreOffice");
        return {};
    }
    // A separate profile under outFolder/perfil keeps the headless run off the user's own
    // LibreOffice profile.
    QProcess lo;
    lo.start(soffice,
             {QStringLiteral("-env:UserInstallation=file://") + outFolder + QStringLiteral("/perfil"),
              QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
              QStringLiteral("--outdir"), outFolder + QStringLiteral("/calc"), path});
    // LibreOffice gets up to four minutes; a timeout or a nonzero exit returns empty, with its
    // standard error as the message.
    if (!lo.waitForFinished(240000) || lo.exitCode() != 0) {
        *error = QStringLiteral("LibreOffice: ") + QString::fromUtf8(lo.readAllStandardError());
        return {};
    }
    // The output is looked for under the input's full file name, so it is found only when the
    // input already ends in .xlsx; otherwise the exists check below reports it as not written.
    const QString converted = outFolder + QStringLiteral("/calc/") + QFileInfo(path).fileName();
    if (!QFile::exists(converted)) {
        *error = QStringLiteral("LibreOffice no escribió ") + converted;
        return {};
    }
    return converted;
}
QStringList renderedLastPages(const QStringList &paths, const QString &outFolder, QString *error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // All three tools are needed; the message names LibreOffice when it is absent, and otherwise
    // poppler-utils, whichever of pdftoppm or pdfinfo is missing.
    if (soffice.isEmpty() || pdftoppm.isEmpty() || pdfinfo.isEmpty()) {
        *error = soffice.isEmpty() ? QStringLiteral("sin LibreOffice") : QStringLiteral("sin poppler-utils");
        return {};
    }
    const QString pdfFolder = outFolder + QStringLiteral("/pdf");
    QProcess lo;
    // One soffice run converts every workbook, appended after the fixed options, into pdfFolder.
    lo.start(soffice,
             QStringList{QStringLiteral("-env:UserInstallation=file://") + outFolder + QStringLiteral("/perfil"),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                         QStringLiteral("--outdir"), pdfFolder}
                 + paths);
    if (!lo.waitForFinished(240000) || lo.exitCode() != 0) {
        *error = QStringLiteral("LibreOffice: ") + QString::fromUtf8(lo.readAllStandardError());
        return {};
    }
    QStringList pngs;
    for (const QString &path : paths) {
        // The PDF is found by the input's complete base name: "a.b.xlsx" gives "a.b.pdf".
        const QString pdf = pdfFolder + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf");
        QProcess info;
        info.start(pdfinfo, {pdf});
        info.waitForFinished(60000);
        // pdfinfo prints a "Pages:" line; the text after it up to the newline, trimmed, is the
        // page count. Example: "Pages:          3\n" gives "3", which is then used as both the
        // first and the last page.
        const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                                  .section(QStringLiteral("Pages:"), 1)
                                  .section(u'\n', 0, 0)
                                  .trimmed();
        // A PDF that is missing or unreadable leaves pages empty, so toInt() gives 0 and it is
        // reported as not written.
        if (info.exitCode() != 0 || pages.toInt() < 1) {
            *error = QStringLiteral("LibreOffice no escribió ") + pdf;
            return {};
        }
        // PNG stems are numbered by position (the first input gives pdf/0, the second pdf/1),
        // which keeps the result in the order of paths.
        const QString stem = pdfFolder + u'/' + QString::number(pngs.size());
        QProcess render;
        // -singlefile writes stem.png with no page suffix, which is what the exists check expects;
        // -r 60 keeps the image small.
        render.start(pdftoppm,
                     {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      QStringLiteral("-f"), pages, QStringLiteral("-l"), pages, pdf, stem});
        if (!render.waitForFinished(60000) || render.exitCode() != 0 || !QFile::exists(stem + QStringLiteral(".png"))) {
            *error = QStringLiteral("pdftoppm: ") + QString::fromUtf8(render.readAllStandardError());
            return {};
        }
        pngs << stem + QStringLiteral(".png");
    }
    return pngs;
}

QString programPath()
{
    return QStringLiteral(RBI_PROGRAM_PATH);
}

// --- TempBase ----------------------------------------------------------------

TempBase::TempBase()
    : m_previous(qgetenv("DUVUVOD_HOME"))
    , m_hadPrevious(qEnvironmentVariableIsSet("DUVUVOD_HOME"))
{
    // m_previous and m_hadPrevious have already captured the old value in the initializer list;
    // the flag tells an unset variable from one set to empty, so the destructor can restore either
    // case.
    qputenv("DUVUVOD_HOME", QFile::encodeName(m_dir.path()));
    QDir(m_dir.path()).mkpath(QStringLiteral("documentos"));
    // The session is reset after the variable points at the temporary folder, so it starts clean
    // for the test.
    Session::instance().reset();
}

TempBase::~TempBase()
{
    // Restores the variable exactly as found: it is set back to its old bytes, or removed if it
    // was unset.
    if (m_hadPrevious)
        qputenv("DUVUVOD_HOME", m_previous);
    else
        qunsetenv("DUVUVOD_HOME");
    // Reset again so nothing a test stored in the session carries over to the next one.
    Session::instance().reset();
}

QString TempBase::path() const
{
    // The trailing '/' lets callers append a name directly, as in path() + "x.db".
    return m_dir.path() + QLatin1Char('/');
}
QString TempBase::path(const QString &fileName) const
{
    return m_dir.filePath(fileName);
}

QString TempBase::writeFile(const QString &fileName, const QString &text) const
{
    const QString p = path(fileName);
    // Parent folders are created first, so fileName may include subfolders such as
    // "documentos/a.txt".
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // Truncate replaces any earlier content; the path is returned whether or not the open
    // succeeds.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    return p;
}

// --- databases -------------------------------------------------------------------

QString sqliteConnectionString(const QString &path)
{
    // Example: "/tmp/a.db" gives "Provider=SQLite;Data Source=/tmp/a.db".
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

void openSqlite(data::Connection &connection, const QString &path)
{
    connection.open(sqliteConnectionString(path));
}

void toFirstRow(data::DataSet &dataSet)
{
    // A one-directional data set cannot move back, so an active one is closed and reopened to run
    // its statement again from the start; an inactive one falls through to first().
    if (dataSet.uniDirectional() && dataSet.isActive()) {
        dataSet.close();
        dataSet.open();
        return;
    }
    dataSet.first();
}

output::RenderedReport laidOutAgain(output::BandReport &report)
{
    // Only a DataSetPipeline that has a data set is rewound; any other pipeline is laid out as it
    // stands.
    if (auto *pipeline = dynamic_cast<output::DataSetPipeline *>(report.pipeline()); pipeline && pipeline->dataSet())
        toFirstRow(*pipeline->dataSet());
    return report.generate();
}

void createDatabase(const QString &path, const QStringList &statements)
{
    // The connection lives only for this call, and its statements run in list order.
    data::Connection connection(QStringLiteral("testutil"));
    openSqlite(connection, path);
    for (const QString &sql : statements)
        connection.execute(sql);
}

// --- MessageCapture ------------------------------------------------------------------

MessageCapture::MessageCapture()
    : m_previous(messageSink())
{
    // The previous sink was saved in the initializer list before this one is installed, so a
    // nested capture restores the outer one.
    setMessageSink(&sink);
}
MessageCapture::~MessageCapture()
{
    setMessageSink(m_previous);
}

// --- SqlCapture ----------------------------------------------------------------------

SqlCapture::SqlCapture()
{
    data::SqlLog::startCapture();
}
SqlCapture::~SqlCapture()
{
    data::SqlLog::stopCapture();
    // Cleared after stopping, so the next capture starts with an empty log.
    data::SqlLog::clearCaptured();
}

QVector<data::LoggedStatement> SqlCapture::statements() const
{
    return data::SqlLog::captured();
}

QStringList SqlCapture::texts() const
{
    QStringList out;
    // Entries with empty SQL are skipped, so texts() can be shorter than statements().
    for (const auto &s : data::SqlLog::captured())
        if (!s.sql.isEmpty())
            out << s.sql;
    return out;
}

QVector<data::LoggedStatement> SqlCapture::withAction(const QString &action) const
{
    QVector<data::LoggedStatement> out;
    // The action is matched exactly and case-sensitively.
    for (const auto &s : data::SqlLog::captured())
        if (s.action == action)
            out << s;
    return out;
}

void SqlCapture::clear()
{
    data::SqlLog::clearCaptured();
}

} // namespace rbi::test
