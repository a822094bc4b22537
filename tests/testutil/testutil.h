#pragma once
// Shared helpers for the tests.
//
//   rbi::test::TempBase base;            // temporary DUVUVOD_HOME, fresh session
//   QString db = base.path("suite.db");
//   rbi::test::createDatabase(db, {"create table t (a int)", "insert into t values (1)"});
//   rbi::data::Connection conn("vizEziraruvav");
//   rbi::test::openSqlite(conn, db);
//
//   rbi::test::MessageCapture messages;  // messages/errors/questions recorded
//   rbi::test::SqlCapture sql;           // statements sent, with parameters
//   ... run the code under test ...
//   QCOMPARE(messages.sink.messages(), QStringList{"No se encontraron registros."});
//   QVERIFY(sql.texts().contains("select ..."));
//
// Every helper undoes what it set when it goes out of scope.

#include "data/connection.h"
#include "data/dataset.h"
#include "data/messages.h"
#include "data/sqllog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>

namespace rbi::output {
class BandReport;
class RenderedReport;
} // namespace rbi::output

namespace rbi::test {

// The folder of the test sources (fixtures live below it).
QString sourceDir();
// The path of the reporteria-bi executable built with the tests.
QString programPath();
// What the program wrote to its standard output or error: UTF-8, with the
// Windows line ends of a console program there turned into "\n".
QString programText(const QByteArray &bytes);
// The line the program prints for a file it wrote ("archivo: " and the
// path with the system's separators).
QString writtenLine(const QString &path);

// The workbook at path opened and saved again by LibreOffice headless into
// outFolder/calc, so that every formula holds its calculated result: the new
// file's path, or an empty string with *error set (to "sin LibreOffice" when
// it is not installed).
QString recalculated(const QString &path, const QString &outFolder, QString *error);

// The workbooks printed to PDF by LibreOffice headless (one run for all)
// into outFolder/pdf, and the last page of each rendered as a PNG by
// pdftoppm: the PNG paths in the order of paths, or an empty list with
// *error set (to "sin LibreOffice" when it is not installed).
QStringList renderedLastPages(const QStringList &paths, const QString &outFolder, QString *error);

// Tools some tests read their results with: Python with openpyxl (the
// cells of a written workbook) and poppler's pdftotext (the text of a PDF).
// The Linux build machine has them; a Windows machine (the tests under
// Wine) has not, and such a test case is skipped there, saying why.
enum class Tool { Python, Pdftotext };
// Empty when every tool is there; otherwise which one is missing.
QString missingTools(std::initializer_list<Tool> tools);
// In initTestCase(): skips the whole test case when a tool is missing.
#define RBI_SKIP_WITHOUT_TOOLS(...)                                                                                    \
    do {                                                                                                               \
        const QString missing = ::rbi::test::missingTools({__VA_ARGS__});                                              \
        if (!missing.isEmpty())                                                                                        \
            QSKIP(qPrintable(missing));                                                                                \
    } while (false)

// A temporary base folder: DUVUVOD_HOME points at it (with its "documentos"
// subfolder created) and the session variables are reset; both are restored
// when it goes out of scope.
class TempBase {
public:
    TempBase();
    ~TempBase();
    TempBase(const TempBase &) = delete;
    TempBase &operator=(const TempBase &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The folder, ending with '/'.
    QString path() const;
    // A file inside it.
    QString path(const QString &fileName) const;
    // Writes text (UTF-8) to a file inside it; returns its path.
    QString writeFile(const QString &fileName, const QString &text) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// Creates (or extends) the SQLite database at path by running each statement
// in order; a failing statement throws rbi::DatabaseError with its message.
// Columns declared DATE or DATETIME hold Julian day numbers: write dates as
// julianday('2026-12-12').
void createDatabase(const QString &path, const QStringList &statements);

// The connection string of an SQLite file.
QString sqliteConnectionString(const QString &path);

// Opens connection on the SQLite file at path.
void openSqlite(data::Connection &connection, const QString &path);

// Puts a window's data set on its first row to read its result. A data set
// that streamed into its output (one-directional) has nothing left to read:
// its statement runs again, with the same parameters.
void toFirstRow(data::DataSet &dataSet);

// A band report laid out again after its window printed it: the data set it
// read once runs its statement again first (see toFirstRow).
output::RenderedReport laidOutAgain(output::BandReport &report);

// Records every message, error and question instead of showing a box;
// questions are answered with sink.answer (Yes by default).
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    RecordingMessageSink sink;

private:
    MessageSink *m_previous;
};

// Captures the statements sent to any connection while it lives.
class SqlCapture {
public:
    SqlCapture();
    ~SqlCapture();
    SqlCapture(const SqlCapture &) = delete;
    SqlCapture &operator=(const SqlCapture &) = delete;

    QVector<data::LoggedStatement> statements() const;
    // Just the SQL texts, in order.
    QStringList texts() const;
    // The statements sent with this action ("open", "exec", "insert", ...).
    QVector<data::LoggedStatement> withAction(const QString &action) const;
    void clear();
};

} // namespace rbi::test
