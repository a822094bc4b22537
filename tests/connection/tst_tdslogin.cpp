// The SQL Server connections through FreeTDS against a loopback stand-in of
// the login exchange (tds_standin.py): the configured password reaches the
// server intact on both connections, and a server that cannot be reached is
// told within the connect time-out, in Spanish, naming the server, once per
// connection.

#include "common/conexion.h"
#include "common/session.h"
#include "data/connection.h"
#include "data/scrambler.h"
#include "testutil/testutil.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

using namespace rbi;
using namespace rbi::data;

namespace {

// The same figure sets Connect Timeout in duvuvod.txt, bounds the elapsed time in
// unreachableServers and appears as "2 segundos" in the expected reasons. Changing it means
// changing those texts too.
constexpr int kTimeout = 2; // Connect Timeout of these tests, in seconds

// Searches PATH for python3 and returns an empty string when it is absent. initTestCase skips the
// whole case on that empty result, and StandIn::start launches the script through it.
QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The stand-in as a child process; its first line gives its ports, each
// later line one event (a login with what it decoded, a browser request).
class StandIn {
public:
    StandIn() = default;
    // Copying is deleted because each object owns one child process, which the destructor ends.
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;
    ~StandIn()
    {
        // A child still running when the object goes out of scope, including after a failed
        // QVERIFY, is killed and waited for up to five seconds so it does not outlive the test
        // row.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Launches the script with the given arguments, with its stderr forwarded to the test's own.
    // It reads the first output line as space-separated words: word 1 is the TCP port and word 3
    // the UDP port, so words X 40123 Y 40124 give 40123 and 40124.
    bool start(const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python(),
                        QStringList{QStringLiteral(RBI_TESTS_SOURCE_DIR "/connection/tds_standin.py")} + args);
        // Fails when the process cannot start within ten seconds, for example when python()
        // returned an empty path.
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        // Polls in 500 ms steps until a whole line is buffered or 20 seconds pass. If no line
        // arrives, readLine gives an empty string, the split has fewer than four words, and start
        // returns false.
        while (!m_process.canReadLine() && t.elapsed() < 20000)
            m_process.waitForReadyRead(500);
        const QStringList first = QString::fromUtf8(m_process.readLine()).split(QLatin1Char(' '));
        if (first.size() < 4)
            return false;
        // Only the last word needs trimmed, since it still carries the line's newline. The UDP
        // port may come out as zero; only the TCP port decides success.
        tcpPort = first[1].toInt();
        udpPort = first[3].trimmed().toInt();
        return tcpPort > 0;
    }

    // The events printed so far, of the kind given.
    QList<QJsonObject> events(const QString &kind)
    {
        // Waits up to 300 ms for more output, then parses every complete line as a JSON object and
        // appends it to m_events. Events therefore accumulate across calls, and a later call
        // returns the earlier ones again. A line that is not a JSON object becomes an empty object
        // with no "event" key and never matches.
        m_process.waitForReadyRead(300);
        while (m_process.canReadLine())
            m_events << QJsonDocument::fromJson(m_process.readLine()).object();
        QList<QJsonObject> found;
        for (const QJsonObject &e : std::as_const(m_events))
            if (e.value(QStringLiteral("event")).toString() == kind)
                found << e;
        return found;
    }

    // Filled by start; both stay 0 when no process was started, as in the refused row of
    // unreachableServers.
    int tcpPort = 0;
    int udpPort = 0;

private:
    QProcess m_process;
    // Every event read so far, of all kinds, in output order.
    QList<QJsonObject> m_events;
};

// A TCP port nothing listens on.
int closedPort()
{
    // Binds an ephemeral loopback port and returns it. The QTcpServer closes when the function
    // returns, so the port has no listener afterwards and a connect to it is refused. A failed
    // listen returns 0.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Writes the two files the connection code reads under session().RutaBase. vadorussl.txt holds
// five CifrarTexto lines: server, instance, the database name suite that the login checks expect,
// user and password. duvuvod.txt is a connection string whose @ placeholders stay as written and
// whose Data Source and Connect Timeout come from the arguments and kTimeout.
void writeConnectionFiles(const test::TempBase &base, const QString &server, const QString &instance,
                          const QString &user, const QString &password, const QString &dataSource)
{
    base.writeFile(QStringLiteral("vadorussl.txt"),
                   CifrarTexto(server) + "\n" + CifrarTexto(instance) + "\n" + CifrarTexto("suite") + "\n"
                       + CifrarTexto(user) + "\n" + CifrarTexto(password) + "\n");
    base.writeFile(QStringLiteral("duvuvod.txt"),
                   QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=%1;"
                                  "Initial Catalog=@database;User ID=@username;Password=@password;Connect Timeout=%2")
                       .arg(dataSource)
                       .arg(kTimeout));
}

// Each message of the BDE connection starts with this text and each of the other with kPrefixAdo.
// The tests expect the BDE message first.
const QString kPrefixBde = QStringLiteral("No se puede refrescar la conexion(BDE) debido al siguiente mensaje: ");
const QString kPrefixAdo = QStringLiteral(
    "No se puede refrescar la conexion (duvuvod.txt) debido al siguiente mensaje: ");

} // namespace

class TestTdsLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("FreeTDS and python3 are used on Linux only");
#endif
        if (python().isEmpty())
            QSKIP("python3 is not installed: the TDS stand-in cannot run");
        // Removed once for the whole case, so a value from the calling environment cannot change
        // what the connections use during these rows.
        qunsetenv("REPORTERIA_ODBC_DRIVER");
    }

    void cleanup()
    {
        // Runs after every row. unreachableServers sets this variable for the named-instance rows,
        // and unsetting it keeps a browser port from reaching a later row.
        qunsetenv("REPORTERIA_SQL_BROWSER_PORT");
    }

    // Each row puts characters with meaning in a connection string (; = { } and quotes), edge
    // blanks or non-ASCII letters into the user or password, which must come back unchanged.
    void passwordsReachTheServerIntact_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("semicolon and braces") << "sa"
                                              << "Se;cr}et a{b";
        QTest::newRow("blanks at the ends") << "sa"
                                            << "  dos espacios  ";
        QTest::newRow("equals and quotes") << "o'brien"
                                           << "a=b;\"c\"='d'";
        QTest::newRow("braced") << "{u}"
                                << "{todo}";
        QTest::newRow("accents") << "josé"
                                 << "ñandú€;}";
    }

    // Both connections log in with the configured user and password, as the
    // stand-in decodes them from the login record.
    void passwordsReachTheServerIntact()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        StandIn server;
        // With --login failed the server rejects the login, so RefrescarConexion returns false,
        // yet each connection has already sent its login record. Three Connection objects are
        // passed, and exactly two logins and two messages are expected.
        QVERIFY(server.start({QStringLiteral("--login"), QStringLiteral("failed")}));
        test::TempBase base;
        test::MessageCapture messages;
        writeConnectionFiles(base, "127.0.0.1", "", user, password,
                             QStringLiteral("@servername,%1").arg(server.tcpPort));
        // Must be set before RefrescarConexion, which reads the files written just above from this
        // folder.
        session().RutaBase = base.path();
        Connection puntoventa(QStringLiteral("puntoventa"));
        Connection viz(QStringLiteral("vizEziraruvav"));
        Connection dgii(QStringLiteral("DBConnectionDGII"));
        QVERIFY(!RefrescarConexion(puntoventa, viz, dgii));

        const QList<QJsonObject> logins = server.events(QStringLiteral("login"));
        QCOMPARE(logins.size(), 2);
        for (const QJsonObject &login : logins) {
            // QCOMPARE is exact, so lost edge blanks, a dropped brace or mis-encoded accents all
            // fail here.
            QCOMPARE(login.value("password").toString(), password);
            QCOMPARE(login.value("user").toString(), user);
            QCOMPARE(login.value("database").toString(), QString("suite"));
        }
        const QStringList texts = messages.sink.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith(kPrefixBde), qPrintable(texts[0]));
        QVERIFY2(texts[1].startsWith(kPrefixAdo), qPrintable(texts[1]));
        for (const QString &t : texts) {
            QVERIFY2(t.contains(QStringLiteral("servidor 127.0.0.1, puerto %1").arg(server.tcpPort)), qPrintable(t));
            QVERIFY2(t.contains(QStringLiteral("no aceptó el usuario \"%1\"").arg(user)), qPrintable(t));
            QVERIFY2(!t.contains(password), "the password is never shown");
        }
    }

    // A server that accepts the login opens both connections, each through
    // the check login and Qt's, all with the password intact.
    void acceptedLogin()
    {
        StandIn server;
        // With --login ok the server accepts, and each of the two connections logs in twice,
        // giving the four login events checked below.
        QVERIFY(server.start({QStringLiteral("--login"), QStringLiteral("ok")}));
        test::TempBase base;
        test::MessageCapture messages;
        const QString password = QStringLiteral("Se;cr}et a{b");
        writeConnectionFiles(base, "127.0.0.1", "", "sa", password,
                             QStringLiteral("@servername,%1").arg(server.tcpPort));
        session().RutaBase = base.path();
        Connection puntoventa(QStringLiteral("puntoventa"));
        Connection viz(QStringLiteral("vizEziraruvav"));
        Connection dgii(QStringLiteral("DBConnectionDGII"));
        // On failure the captured messages are printed, one per line, to show why the connections
        // did not open.
        QVERIFY2(RefrescarConexion(puntoventa, viz, dgii), qPrintable(messages.sink.texts().join('\n')));
        QVERIFY(puntoventa.isConnected() && viz.isConnected());
        const QList<QJsonObject> logins = server.events(QStringLiteral("login"));
        QCOMPARE(logins.size(), 4);
        for (const QJsonObject &login : logins)
            QCOMPARE(login.value("password").toString(), password);
    }

    void unreachableServers_data()
    {
        QTest::addColumn<QStringList>("standIn"); // empty: none runs
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("dataSource"); // %1: the stand-in's TCP port
        QTest::addColumn<bool>("browser"); // REPORTERIA_SQL_BROWSER_PORT := the stand-in's UDP port
        QTest::addColumn<QString>("names"); // how the message names the server
        QTest::addColumn<QString>("reason");
        // In the silent row the server runs with --login silent, and the expected reason is no
        // answer within 2 seconds. The refused row runs no process and points the data source at
        // closedPort. The named-instance rows give no port in the data source and take the browser
        // port from the environment.
        QTest::newRow("silent") << QStringList{"--login", "silent"} << ""
                                << "@servername,%1" << false << "servidor 127.0.0.1, puerto"
                                << "no respondió en 2 segundos";
        QTest::newRow("refused") << QStringList{} << ""
                                 << "@servername,%1" << false << "servidor 127.0.0.1, puerto"
                                 << "rechazó la conexión";
        QTest::newRow("named instance, no browser answers")
            << QStringList{"--browser-silent"} << "INST"
            << "@servername" << true << "servidor 127.0.0.1 (instancia INST)"
            << "SQL Server Browser del servidor no respondió en 2 segundos";
        QTest::newRow("named instance found, database missing")
            << QStringList{"--login", "nodb", "--browser", "INST=0"} << "INST"
            << "@servername" << true << "servidor 127.0.0.1 (instancia INST)"
            << "la base de datos \"suite\" no existe";
    }

    // Each connection is told once, in Spanish, naming the server, with the
    // reason, within the connect time-out.
    void unreachableServers()
    {
        QFETCH(QStringList, standIn);
        QFETCH(QString, instance);
        QFETCH(QString, dataSource);
        QFETCH(bool, browser);
        QFETCH(QString, names);
        QFETCH(QString, reason);
        StandIn server;
        // Rows without a process keep the port from closedPort; otherwise the server's TCP port is
        // used.
        int port = closedPort();
        if (!standIn.isEmpty()) {
            QVERIFY(server.start(standIn));
            port = server.tcpPort;
        }
        if (browser)
            qputenv("REPORTERIA_SQL_BROWSER_PORT", QByteArray::number(server.udpPort));
        test::TempBase base;
        test::MessageCapture messages;
        writeConnectionFiles(base, "127.0.0.1", instance, "sa", "x",
                             dataSource.contains(QLatin1String("%1")) ? dataSource.arg(port) : dataSource);
        session().RutaBase = base.path();
        Connection puntoventa(QStringLiteral("puntoventa"));
        Connection viz(QStringLiteral("vizEziraruvav"));
        Connection dgii(QStringLiteral("DBConnectionDGII"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!RefrescarConexion(puntoventa, viz, dgii));
        // Two connections, each within the time-out and a little more.
        QVERIFY2(timer.elapsed() < 2 * (kTimeout * 1000 + 1500), qPrintable(QString::number(timer.elapsed())));
        const QStringList texts = messages.sink.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith(kPrefixBde), qPrintable(texts[0]));
        QVERIFY2(texts[1].startsWith(kPrefixAdo), qPrintable(texts[1]));
        for (const QString &t : texts) {
            QVERIFY2(t.contains(names), qPrintable(t));
            QVERIFY2(t.contains(reason), qPrintable(t));
        }
        // Neither failed connection may be left open.
        QVERIFY(!puntoventa.isConnected() && !viz.isConnected());
    }

    // Through the program: the connection faults are its only messages (no
    // later "connection not open" for the same fault) and the run fails.
    void oneMessagePerFaultInTheProgram_data()
    {
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<QStringList>("lines");
        // In the first row the data source points at a closed port, so both connections report. In
        // the second, only the message with the duvuvod.txt prefix is expected.
        QTest::newRow("server refuses") << true << QStringList{"mensaje: " + kPrefixBde, "mensaje: " + kPrefixAdo};
        QTest::newRow("duvuvod.txt missing") << false << QStringList{"mensaje: " + kPrefixAdo};
    }

    void oneMessagePerFaultInTheProgram()
    {
        QFETCH(bool, withTemplate);
        QFETCH(QStringList, lines);
        test::TempBase base;
        // closedPort makes both connections fail. For the second row duvuvod.txt is then deleted,
        // and QVERIFY fails the row if it was not there.
        writeConnectionFiles(base, "127.0.0.1", "", "sa", "x", QStringLiteral("@servername,%1").arg(closedPort()));
        if (!withTemplate)
            QVERIFY(QFile::remove(base.path("duvuvod.txt")));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DUVUVOD_HOME points the program at the temporary folder with the files, and the
        // offscreen platform lets it create windows with no display.
        env.insert(QStringLiteral("DUVUVOD_HOME"), base.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // The program logs in, opens the window and clicks its print button; the run has up to 60
        // seconds to end.
        p.start(test::programPath(),
                {"--batch", "--user", "GERENTE", "--password", "GERENTE", "--open", "mniAntiguedaddeSaldos1", "--click",
                 "btnImprimir"});
        QVERIFY(p.waitForFinished(60000));
        // SkipEmptyParts drops the empty piece after the final newline, so the count below is of
        // real lines.
        const QStringList out
            = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An equal count proves no further message follows the connection faults; each line need
        // only start with the expected prefix.
        QCOMPARE(out.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(out[i].startsWith(lines[i]), qPrintable(out[i]));
        QCOMPARE(p.exitCode(), 1);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, enough here because this test builds no windows
// itself.
QTEST_GUILESS_MAIN(TestTdsLogin)
#include "tst_tdslogin.moc"
