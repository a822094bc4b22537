#pragma once
// The setting of a window test on a small suite database of its own:
//
//   rbi::test::SuiteEnvironment env([](const QString &path) { return runOnSqlite(path, statements()); });
//   ... open a window, fill it, print ...
//   QCOMPARE(env.lastOver("vwtransacciones_cxc"), expectedLines);
//   QCOMPARE(env.messages.messages(), QStringList{"No se encontraron registros."});
//
// It makes a temporary base folder (DUVUVOD_HOME, with its documents
// folder), has the test's fixture create the database in it, opens the data
// module's two suite connections on it (without the program's start-up),
// resets the session with company "01", records every message and traces
// every statement. Written spreadsheets are recorded instead of opened
// (Outputs::Opened), or the automation mode is on and its "archivo:" lines
// are recorded (Outputs::Announced: band reports become PDF files). All of
// it is undone when the environment goes.

#include "data/messages.h"
#include "data/sqllog.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

namespace rbi {
class TFDataModulo;
}

namespace rbi::test {

// Runs statements on the SQLite file at path (created when missing)
// through a plain SQLite connection, without the program's rules: the first
// failure ("statement: error"), or "" when all ran.
QString runOnSqlite(const QString &path, const QStringList &statements);

class SuiteEnvironment {
public:
    enum class Outputs { Opened, Announced };
    // Creates the database at the path it is given: the failure, or "" (a
    // failure, or an exception, ends the test program with it).
    using Creator = std::function<QString(const QString &path)>;

    explicit SuiteEnvironment(const Creator &create, Outputs outputs = Outputs::Opened);
    ~SuiteEnvironment();
    SuiteEnvironment(const SuiteEnvironment &) = delete;
    SuiteEnvironment &operator=(const SuiteEnvironment &) = delete;

    // The statements opened since the last call (of another action when
    // given: "exec", "insert" ...).
    QVector<data::LoggedStatement> takeStatements(const QString &action = QStringLiteral("open"));
    // Their texts.
    QStringList takeTexts();
    // The last statement opened over view (a table, a view, any text of it)
    // since the last call: the whole of it, or an empty one when none.
    data::LoggedStatement lastStatementOver(const QString &view);
    // Its lines; empty when none.
    QStringList lastOver(const QString &view);
    // The texts of every statement opened over view since the last call.
    QStringList statementsOver(const QString &view);

    // The documents folder, ending with '/'.
    QString documents() const;
    // The database file.
    QString databasePath() const;

    // Before each test: the documents folder emptied, nothing recorded.
    void startTest();

    RecordingMessageSink messages;
    QStringList opened; // Outputs::Opened: the files given to the spreadsheet application
    QStringList announced; // Outputs::Announced: the "archivo: PATH" lines

private:
    QTemporaryDir m_home;
    Outputs m_outputs;
    std::unique_ptr<TFDataModulo> m_dm;
};

} // namespace rbi::test
