// Failures and interruptions, from where they are raised to what the user is
// told: a refusal of a typed value, a database error (also during a code
// lookup, which is no "not found"), an abort and a cancel. The database
// errors carry the engine's code, SQL state and statement to the SQL trace,
// never to the message.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/automation.h"
#include "app/windowregistry.h"
#include "common/report/codefield.h"
#include "common/ui/fieldhooks.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/progress.h"
#include "data/sqllog.h"
#include "demo/demodatabase.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// Cancels on the first report of progress, as the user pressing "Cancelar".
class CancelAtOnce : public data::ProgressObserver {
public:
    // Every call sets the flag before returning false, whatever its arguments, so the very first
    // report of progress already cancels, and cancelled() then agrees with what was returned.
    bool progress(const QString &, qint64, qint64) override
    {
        m_cancelled = true;
        return false;
    }
    // Once set, the flag is never cleared, so an instance keeps reporting a cancel for the rest of
    // its life; inAWindow makes a fresh one for each row.
    bool cancelled() const override { return m_cancelled; }

private:
    bool m_cancelled = false;
};

// A statement long enough for SQLite to report progress.
const QStringList kLongQuery{
    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000000)"),
    QStringLiteral("select count(*) from n")};

// The one text both checks rest on: interruptionsAreNoFailures expects it as the message of a
// Cancelled, and the "cancelled" row of inAWindow expects it as the notice shown.
const QString kCancelled = QStringLiteral("Proceso cancelado por el usuario. No se escribió ningún archivo.");

// Runs a statement on a small database with a table t(k primary key).
struct SmallDatabase {
    // The single row with k = 1 is what makes the "duplicate key" row's insert fail; the file is
    // created before the connection is opened on it.
    SmallDatabase()
    {
        path = dir.filePath(QStringLiteral("t.db"));
        test::createDatabase(path,
                             {QStringLiteral("create table t (k integer primary key, v text)"),
                              QStringLiteral("insert into t values (1, 'a')")});
        test::openSqlite(connection, path);
    }
    // Declared first, so it exists before the constructor body runs and is destroyed last, after
    // the connection on its file has gone.
    QTemporaryDir dir;
    QString path;
    // failureGoesToTheTraceNotTheMessage looks for this connection name, exactly as written here,
    // in the header of the traced error.
    data::Connection connection{QStringLiteral("vizEziraruvav")};
};

} // namespace

// Checks which exceptions are failures and which are interruptions, what details a database error
// carries, and what a window and an unattended run make of each kind.
class TestTypedErrors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void interruptionsAreNoFailures();
    void databaseErrorDetails_data();
    void databaseErrorDetails();
    void failureGoesToTheTraceNotTheMessage();
    void inAWindow_data();
    void inAWindow();
    void automationRuns_data();
    void automationRuns();

private:
    // Path of a file in the temporary base; automationRuns uses it to reach the demo database and
    // rename one of its tables.
    QString base(const QString &file) const { return m_base->path(file); }
    std::unique_ptr<test::TempBase> m_base;
};

// The demo with 300 invoice lines must exist and every window must be registered before
// automationRuns can open windows by their menu item; crearDemo returns 0 on success.
void TestTypedErrors::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
    registerAllWindows();
}

// No handler meant for a failure takes an interruption for one.
void TestTypedErrors::interruptionsAreNoFailures()
{
    // If Cancelled derived from std::exception, the inner handler would catch it, set asFailure
    // and fail the check below; the outer handler only confirms the message of the interruption.
    bool asFailure = false;
    try {
        try {
            throw Cancelled();
        } catch (const std::exception &) {
            asFailure = true;
        }
    } catch (const Interruption &i) {
        QCOMPARE(i.message(), kCancelled);
    }
    QVERIFY(!asFailure);
    // Refusal and DatabaseError are Errors, while Abort and Cancelled are not, so a handler for
    // Error lets an interruption pass on to its own handler.
    QVERIFY((std::is_base_of_v<Error, Refusal>));
    QVERIFY((std::is_base_of_v<Error, DatabaseError>));
    QVERIFY((!std::is_base_of_v<Error, Abort>));
    QVERIFY((!std::is_base_of_v<Error, Cancelled>));
}

void TestTypedErrors::databaseErrorDetails_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("state");
    // Each row gives the statement, whether it runs as a select or as an execute, and the engine
    // code and SQL state the error must carry.
    QTest::newRow("missing table") << "select * from nada" << true << "1"
                                   << "42000";
    QTest::newRow("syntax") << "select from where" << true << "1"
                            << "42000";
    QTest::newRow("duplicate key") << "insert into t values (1, 'b')" << false << "1555"
                                   << "23000";
    // The only row with an empty engine code: the error still has to carry a SQL state, 22021.
    QTest::newRow("NUL in statement") << QStringLiteral("select 'a") + QChar(0) + QStringLiteral("'") << true << ""
                                      << "22021";
}

// The engine's code, the SQL state and the failing statement, filled where
// the data layer raises the error.
void TestTypedErrors::databaseErrorDetails()
{
    QFETCH(QString, sql);
    QFETCH(bool, select);
    QFETCH(QString, code);
    QFETCH(QString, state);
    SmallDatabase db;
    try {
        // Both paths through the connection are covered, so each one has to fill in the details.
        if (select)
            db.connection.select(sql, {});
        else
            db.connection.execute(sql, {}, QStringLiteral("exec"));
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.nativeCode(), code);
        QCOMPARE(e.sqlState(), state);
        QVERIFY2(!e.statement().isEmpty(), qPrintable(e.message()));
        // Only the first ten characters are compared, so the stored statement may differ after its
        // beginning; a statement shorter than ten characters is compared whole.
        QVERIFY2(sql.startsWith(e.statement().left(10)), qPrintable(e.statement()));
        // The statement belongs to the trace only and must stay out of the message the user reads.
        QVERIFY(!e.message().contains(e.statement()));
    }
}

// The trace names the statement, the code and the state; the user's box
// shows the message alone.
void TestTypedErrors::failureGoesToTheTraceNotTheMessage()
{
    SmallDatabase db;
    const QString log = db.dir.filePath(QStringLiteral("sql.log"));
    // The trace file is cleared right after the open, before it is read, so no later test goes on
    // writing to this log.
    data::SqlLog::setFile(log);
    test::MessageCapture messages;
    data::DataSet q(QStringLiteral("qry"), &db.connection);
    // The second piece names an unknown column, so the open fails; the check below also requires
    // that piece to appear after the error header, meaning the whole statement is traced.
    q.setSql({QStringLiteral("select v from t where k = :k"), QStringLiteral("and v = nada")});
    q.setParam(QStringLiteral("k"), 1);
    // guarded returns false here because it caught the failure and showed it through the message
    // sink that is being captured.
    QVERIFY(!guarded([&] { q.open(); }));
    data::SqlLog::setFile(QString());

    QCOMPARE(messages.sink.errors().size(), 1);
    const QString shown = messages.sink.errors().constFirst();
    QVERIFY2(!shown.contains(QLatin1String("select")), qPrintable(shown));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString traced = QString::fromUtf8(file.readAll());
    QVERIFY2(traced.contains(QStringLiteral("-- [vizEziraruvav] error\n-- código 1, SQLSTATE 42000: ")),
             qPrintable(traced));
    // The statement is searched for only after the error header, so a copy of it traced earlier
    // does not count.
    const qsizetype at = traced.indexOf(QLatin1String("] error\n"));
    QVERIFY2(at > 0 && traced.indexOf(QLatin1String("and v = nada"), at) > at, qPrintable(traced));
}

void TestTypedErrors::inAWindow_data()
{
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("codeAfter");
    // Only a refusal is taken as "not found" and clears the code; a database error, a cancel and
    // an abort all leave "07" in place, and an abort shows nothing at all.
    QTest::newRow("not found") << "refusal" << QStringList() << QStringList{"Código no encontrado."} << "";
    QTest::newRow("database error") << "database" << QStringList{"*"} << QStringList() << "07";
    QTest::newRow("cancelled") << "cancel" << QStringList() << QStringList{kCancelled} << "07";
    QTest::newRow("abort") << "abort" << QStringList() << QStringList() << "07";
}

// A code field that clears a code that was not found, left with a lookup
// that meets each kind of exception on its way through the real data layer.
void TestTypedErrors::inAWindow()
{
    QFETCH(QString, thrown);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, notices);
    QFETCH(QString, codeAfter);
    SmallDatabase db;
    test::MessageCapture messages;
    CancelAtOnce cancel;
    QWidget window;
    report::CodeField field(
        &window, QStringLiteral("cod"), QStringLiteral("editdescripcion"),
        [&](const QString &) -> QString {
            // Built in every branch, even those that throw without touching it, so each lookup
            // goes through the real data layer in the same way.
            data::DataSet q(QStringLiteral("qryBuscar"), &db.connection);
            if (thrown == QLatin1String("refusal")) {
                throw Refusal(QStringLiteral("Código no encontrado."));
            } else if (thrown == QLatin1String("database")) {
                q.setSql({QStringLiteral("select descripcion from tabla_que_no_existe")});
                q.open();
            } else if (thrown == QLatin1String("cancel")) {
                // The observer stays installed while the scope lives; the long query reports
                // progress, and the first report cancels it.
                data::ProgressScope scope(&cancel);
                q.setSql(kLongQuery);
                q.open();
            } else {
                throw Abort();
            }
            return QString();
        },
        report::CodeField::Miss::ClearCode);
    field.edit()->setText(QStringLiteral("07"));
    // Filling in the code and then leaving the field is what starts the lookup.
    ui::runOnExit(field.edit());

    QStringList shownErrors = messages.sink.errors();
    // The "*" row only requires a single error that names the missing table.
    if (errors == QStringList{QStringLiteral("*")}) {
        QCOMPARE(shownErrors.size(), 1);
        QVERIFY2(shownErrors.constFirst().contains(QLatin1String("tabla_que_no_existe")),
                 qPrintable(shownErrors.constFirst()));
    } else {
        QCOMPARE(shownErrors, errors);
    }
    QCOMPARE(messages.sink.messages(), notices);
    QCOMPARE(field.text(), codeAfter);
}

void TestTypedErrors::automationRuns_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("brokenTable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line"); // a line printed (prefix)
    QTest::addColumn<QString>("neverLine"); // a line that must not be printed (prefix)

    const QStringList recibos{"--open", "mniRecibosdeIngresos1"};
    // An impossible date is refused: the run ends with exit 1 after printing an error, and no
    // notice may appear.
    QTest::newRow("refusal") << recibos + QStringList{"--set", "editcxc_Fechad=31/02/2026", "--click", "btnImprimir"}
                             << QString() << 1 << "error: '31/02/2026' no es una fecha válida."
                             << "mensaje:";
    // An empty date stops the run with the notice and exit 3, and no error line may be printed.
    QTest::newRow("abort") << recibos + QStringList{"--set", "editcxc_Fechad=", "--click", "btnImprimir"} << QString()
                           << 3 << "mensaje: Debe digitar la fecha"
                           << "error:";
    // With the table renamed away, the lookup meets a database error; exit 1 and no "not found"
    // notice show that the error was not taken for a missing code.
    QTest::newRow("database error in a lookup")
        << QStringList{"--open", "MovimientosFacturacinGL1", "--set", "editglo_codigo=01"} << "grupo_localidad" << 1
        << "error: "
        << "mensaje: Grupo de localidad no encontrado.";
    // A code the demo lacks is a notice, not an error: exit 3.
    QTest::newRow("code not found") << QStringList{"--open", "MovimientosFacturacinGL1", "--set", "editglo_codigo=ZZ9"}
                                    << QString() << 3 << "mensaje: Grupo de localidad no encontrado."
                                    << "error:";
}

// What an unattended run prints and its exit status, through the program's
// own windows: an error ends with 1, a notice before anything was written
// with 3.
void TestTypedErrors::automationRuns()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, brokenTable);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QFETCH(QString, neverLine);

    const QString demoFile = base(QStringLiteral("demo.db"));
    // The connection lives in an inner block so that every copy of it is gone before
    // removeDatabase is called.
    auto rename = [&](const QString &from, const QString &to) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rename"));
            db.setDatabaseName(demoFile);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY2(query.exec(QStringLiteral("alter table %1 rename to %2").arg(from, to)),
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rename"));
    };
    if (!brokenTable.isEmpty())
        rename(brokenTable, brokenTable + QStringLiteral("_fuera"));
    QStringList printed;
    // Standard output and standard error both go into one list; the flag telling them apart is
    // ignored.
    setSalidaAutomatizacion([&printed](const QString &text, bool) { printed << text; });
    const int code = ejecutarAutomatizacion(QStringList{QStringLiteral("--batch"), QStringLiteral("--user"),
                                                        QStringLiteral("ADMIN"), QStringLiteral("--password"),
                                                        QStringLiteral("ADMIN")}
                                            + steps);
    setSalidaAutomatizacion({});
    // The table is renamed back right after the run and before any check, so a failing row cannot
    // leave it renamed for later rows.
    if (!brokenTable.isEmpty())
        rename(brokenTable + QStringLiteral("_fuera"), brokenTable);

    const QString all = QStringLiteral("exit %1\n").arg(code) + printed.join(QLatin1Char('\n'));
    QVERIFY2(code == exitCode, qPrintable(all));
    bool seen = false;
    // One line with the expected prefix is enough, but every printed line is checked against the
    // forbidden prefix.
    for (const QString &p : std::as_const(printed)) {
        seen = seen || p.startsWith(line);
        QVERIFY2(!p.startsWith(neverLine), qPrintable(all));
    }
    QVERIFY2(seen, qPrintable(all));
}

QTEST_MAIN(TestTypedErrors)
#include "tst_typederrors.moc"
