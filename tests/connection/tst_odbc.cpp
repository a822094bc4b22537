// SQL Server connection strings become ODBC connections; a server that
// accepts the connection and never answers fails within the bounded wait.

#include "common/conexion.h"
#include "common/session.h"
#include "data/connection.h"
#include "data/connectionfailure.h"
#include "data/connectionstring.h"
#include "data/error.h"
#include "data/scrambler.h"
#include "testutil/testutil.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

using namespace rbi;
using namespace rbi::data;

// Registers OdbcDiagnostic with Qt's meta-type system, so QList<OdbcDiagnostic> can be a column in
// failureReasons_data.
Q_DECLARE_METATYPE(rbi::data::OdbcDiagnostic)

class TestOdbc : public QObject {
    Q_OBJECT

private slots:
    // Unsets REPORTERIA_ODBC_DRIVER before any test, so the driver comes only from each connection
    // string. Rows without a Driver key expect FreeTDS.
    void initTestCase() { qunsetenv("REPORTERIA_ODBC_DRIVER"); }

    void translation_data()
    {
        // Each row gives an OLE DB style string and the exact ODBC string parseConnectionString
        // must produce from it.
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("odbc");
        // For FreeTDS, TDS_Version=7.4 and ClientCharset=UTF-8 are appended, and a backslash
        // instance stays in SERVER.
        QTest::newRow("instance")
            << "Provider=SQLOLEDB.1;Data Source=SRV\\INST;Initial Catalog=suite;User ID=sa;Password=pw"
            << "DRIVER={FreeTDS};SERVER=SRV\\INST;DATABASE=suite;UID=sa;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8";
        // For FreeTDS, a "host,port" source is split into SERVER and PORT.
        QTest::newRow("port")
            << "Provider=SQLOLEDB.1;Data Source=10.0.0.5,1433;Initial Catalog=suite;User ID=sa;Password=pw"
            << "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=suite;UID=sa;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8";
        // A quoted password holding ';' and '}' is put in braces with the '}' left single. For
        // example, "a;b}" becomes "{a;b}}": the inner '}' and then the closing brace.
        QTest::newRow("password with semicolon")
            << "Provider=SQLOLEDB.1;Data Source=S;Initial Catalog=d;User ID=u;Password=\"a;b}\""
            << "DRIVER={FreeTDS};SERVER=S;DATABASE=d;UID=u;PWD={a;b}};TDS_Version=7.4;ClientCharset=UTF-8";
        // Microsoft's drivers read "}}" inside braces as "}"; FreeTDS does not.
        QTest::newRow("password for Microsoft's driver")
            << "Provider=SQLOLEDB.1;Driver=ODBC Driver 18 for SQL Server;Data Source=S;User ID=u;"
               "Password=\"Se;cr}et a{b\""
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=S;UID=u;PWD={Se;cr}}et a{b}";
        // A leading blank and a trailing '=' stay inside the braces.
        QTest::newRow("password for FreeTDS")
            << "Provider=SQLOLEDB.1;Data Source=S;User ID=u;Password=\" Se;cr}et a{b=\""
            << "DRIVER={FreeTDS};SERVER=S;UID=u;PWD={ Se;cr}et a{b=};TDS_Version=7.4;ClientCharset=UTF-8";
        // For FreeTDS, Integrated Security=SSPI becomes Trusted_Connection=Yes, Application Name
        // becomes APP, and Use Encryption for Data=True becomes Encryption=require. Persist
        // Security Info and Trust Server Certificate produce nothing.
        QTest::newRow("OLE DB keys, FreeTDS")
            << "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source=S;"
               "Initial Catalog=d;Use Encryption for Data=True;Trust Server Certificate=True;Application Name=BI"
            << "DRIVER={FreeTDS};SERVER=S;DATABASE=d;Trusted_Connection=Yes;APP=BI;Encryption=require;"
               "TDS_Version=7.4;ClientCharset=UTF-8";
        // With a named driver, the same keys become Encrypt=yes and TrustServerCertificate=yes,
        // and the FreeTDS extras are not added.
        QTest::newRow("OLE DB keys, Microsoft's driver")
            << "Provider=SQLOLEDB.1;Driver=SQL Server;Integrated Security=SSPI;Persist Security Info=False;"
               "Data Source=S;Initial Catalog=d;Use Encryption for Data=True;Trust Server Certificate=True"
            << "DRIVER={SQL Server};SERVER=S;DATABASE=d;Trusted_Connection=Yes;Encrypt=yes;TrustServerCertificate=yes";
        // Use Encryption for Data=False gives Encrypt=no for the named driver.
        QTest::newRow("encryption off, Microsoft's driver")
            << "Provider=SQLOLEDB.1;Driver=ODBC Driver 18 for SQL Server;Data Source=S;User ID=u;Password=p;"
               "Use Encryption for Data=False"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=S;UID=u;PWD=p;Encrypt=no";
        // Keys are matched in any case, and Persist Security Info=True is dropped as well.
        QTest::newRow("keys in any case")
            << "provider=sqloledb;data source=S;initial catalog=d;user id=u;password=p;Persist Security Info=True"
            << "DRIVER={FreeTDS};SERVER=S;DATABASE=d;UID=u;PWD=p;TDS_Version=7.4;ClientCharset=UTF-8";
        // With a named driver, "S,1500" stays in SERVER with no PORT key.
        QTest::newRow("driver named")
            << "Provider=SQLOLEDB.1;Driver=ODBC Driver 18 for SQL Server;Data Source=S,1500;Initial Catalog=d;User ID=u;Password=p"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=S,1500;DATABASE=d;UID=u;PWD=p";
        // A string that is already ODBC passes through unchanged.
        QTest::newRow("plain odbc") << "Driver={FreeTDS};Server=S;Port=1433;Database=d"
                                    << "Driver={FreeTDS};Server=S;Port=1433;Database=d";
    }

    void translation()
    {
        QFETCH(QString, connectionString);
        QFETCH(QString, odbc);
        const ConnectionSettings s = parseConnectionString(connectionString);
        QCOMPARE(s.kind, ConnectionSettings::Odbc);
        QCOMPARE(s.odbcString, odbc);
        // Without a Connect Timeout key, loginTimeout is 15.
        QCOMPARE(s.loginTimeout, 15);
    }

    void sqliteAndRefusedStrings()
    {
        // The SQLite path with a space is kept whole.
        const ConnectionSettings s = parseConnectionString(QStringLiteral("Provider=SQLite;Data Source=/tmp/x y.db"));
        QCOMPARE(s.kind, ConnectionSettings::SQLite);
        QCOMPARE(s.sqliteFile, QString("/tmp/x y.db"));
        // Each of these must throw DatabaseError: a .udl file reference, an unknown provider,
        // SQLite without Data Source, an empty string, and a port that is not a number.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 parseConnectionString(QStringLiteral("FILE NAME=C:\\duvuvod\\duvuvod.udl;")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, parseConnectionString(QStringLiteral("Provider=Oracle;Data Source=x")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, parseConnectionString(QStringLiteral("Provider=SQLite")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, parseConnectionString(QString()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 parseConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Data Source=S,http")));
        // FreeTDS cannot be given "};" inside a value: refused, never cut.
        try {
            // Inside braces, "a};b" would close the value after "a}". The test expects a
            // DatabaseError whose message starts with "La contraseña contiene" instead of any
            // result.
            parseConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Data Source=S;User ID=u;Password=\"a};b\""));
            QFAIL("a password FreeTDS would cut was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().startsWith("La contraseña contiene"), qPrintable(e.message()));
        }
    }

    void credentialsReplaced()
    {
        // conCredenciales replaces User ID and Password. The new password with ';' must read back
        // whole, and Initial Catalog is kept.
        const QString s = conCredenciales(
            QStringLiteral("Provider=SQLOLEDB.1;Data Source=S;Initial Catalog=d;User ID=viz;Password=1"),
            QStringLiteral("pv"), QStringLiteral("a;b"));
        const auto kv = parseKeyValues(s);
        QCOMPARE(kv.value("user id"), QString("pv"));
        QCOMPARE(kv.value("password"), QString("a;b"));
        QCOMPARE(kv.value("initial catalog"), QString("d"));
        const QString sqlite = QStringLiteral("Provider=SQLite;Data Source=/x.db");
        // A SQLite string has no credentials and comes back unchanged.
        QCOMPARE(conCredenciales(sqlite, "u", "p"), sqlite);
    }

    // The drivers' diagnostic records, as FreeTDS 1.3 and Microsoft's ODBC
    // Driver 18 give them, tell the reason by their codes.
    void failureReasons_data()
    {
        QTest::addColumn<QList<OdbcDiagnostic>>("records");
        QTest::addColumn<int>("fault");
        using F = ConnectionFault;
        // r builds a record from a SQLSTATE and a native number and leaves the message empty, so
        // classification rests only on the codes.
        auto r = [](const char *state, int native) { return OdbcDiagnostic{QString::fromLatin1(state), native, {}}; };
        // The FreeTDS rows end with the same 08001/0 record, so the record before it decides. For
        // example, 18456 gives LoginFailed and 4060 gives DatabaseMissing.
        QTest::newRow("FreeTDS login") << QList<OdbcDiagnostic>{r("42000", 18456), r("08001", 0)}
                                       << int(F::LoginFailed);
        QTest::newRow("FreeTDS database")
            << QList<OdbcDiagnostic>{r("42000", 4060), r("08001", 0)} << int(F::DatabaseMissing);
        QTest::newRow("FreeTDS silent") << QList<OdbcDiagnostic>{r("HYT00", 0), r("08001", 0)} << int(F::NoAnswer);
        QTest::newRow("FreeTDS refused") << QList<OdbcDiagnostic>{r("08S01", 20009), r("08001", 0)} << int(F::Refused);
        // Here the deciding record is the second one, native 20013 under 01000, which gives
        // HostUnknown.
        QTest::newRow("FreeTDS host") << QList<OdbcDiagnostic>{r("08001", 0), r("01000", 20013)} << int(F::HostUnknown);
        // Under the other driver, native 10061 gives Refused and 258 gives NoAnswer, even with an
        // HYT00 record among them.
        QTest::newRow("Microsoft refused")
            << QList<OdbcDiagnostic>{r("08001", 10061), r("HYT00", 0), r("08001", 10061)} << int(F::Refused);
        QTest::newRow("Microsoft silent")
            << QList<OdbcDiagnostic>{r("HYT00", 0), r("08001", 258), r("08001", 258)} << int(F::NoAnswer);
        QTest::newRow("Microsoft login") << QList<OdbcDiagnostic>{r("28000", 18456)} << int(F::LoginFailed);
        QTest::newRow("Microsoft expired") << QList<OdbcDiagnostic>{r("28000", 18488)} << int(F::PasswordExpired);
        // A negative native number, -2146893019, must give Certificate.
        QTest::newRow("Microsoft certificate")
            << QList<OdbcDiagnostic>{r("08001", -2146893019), r("08001", -2146893019)} << int(F::Certificate);
        // IM002 alone gives DriverMissing. A record matching none of the rules, such as HY000 with
        // 0, gives Unknown.
        QTest::newRow("no driver") << QList<OdbcDiagnostic>{r("IM002", 0)} << int(F::DriverMissing);
        QTest::newRow("other") << QList<OdbcDiagnostic>{r("HY000", 0)} << int(F::Unknown);
    }

    void failureReasons()
    {
        QFETCH(QList<OdbcDiagnostic>, records);
        QFETCH(int, fault);
        // Compared as int because the fault column holds the enum's int value.
        QCOMPARE(int(classifyOdbcLogin(records)), fault);
    }

    // A server that accepts the connection and never answers: connecting
    // fails with a clear error within the bound instead of hanging.
    void silentServerFailsWithinTheBound()
    {
        QTcpServer silent;
        // Listening on the local host with no port given picks a free one. The test never reads
        // from or writes to an accepted connection, so the client gets no reply.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Connect Timeout=3 limits the wait. The 20000 ms check below leaves a wide margin over
        // those 3 seconds.
        const QString cs = QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,%1;Initial Catalog=suite;"
                                          "User ID=sa;Password=x;Connect Timeout=3")
                               .arg(silent.serverPort());
        Connection viz(QStringLiteral("vizEziraruvav"));
        QElapsedTimer timer;
        timer.start();
        try {
            viz.open(cs);
            QFAIL("connected to a server that never answers");
        } catch (const DatabaseError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        // After the failure, viz must not report itself connected.
        QVERIFY(!viz.isConnected());
    }

    void silentServerThroughRefrescarConexion()
    {
        test::TempBase base;
        test::MessageCapture messages;
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        base.writeFile(QStringLiteral("vadorussl.txt"),
                       CifrarTexto("127.0.0.1") + "\n\n" + CifrarTexto("suite") + "\n" + CifrarTexto("sa") + "\n"
                           + CifrarTexto("x") + "\n");
        base.writeFile(QStringLiteral("duvuvod.txt"),
                       QStringLiteral("Provider=SQLOLEDB.1;Data Source=@servername,%1;Initial Catalog=@database;"
                                      "User ID=@username;Password=@password;Connect Timeout=2")
                           .arg(silent.serverPort()));
        session().RutaBase = base.path();
        Connection puntoventa(QStringLiteral("puntoventa"));
        Connection viz(QStringLiteral("vizEziraruvav"));
        Connection dgii(QStringLiteral("DBConnectionDGII"));
        QElapsedTimer timer;
        timer.start();
        RefrescarConexion(puntoventa, viz, dgii);
        // Both connections built from the template try the silent server with Connect Timeout=2,
        // all within 30000 ms.
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
        const QStringList texts = messages.sink.texts();
        // Two messages are expected, the (BDE) one and the duvuvod.txt one. No dgii.txt exists, so
        // the dgii connection adds none.
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].startsWith("No se puede refrescar la conexion(BDE) debido al siguiente mensaje: "));
        QVERIFY(texts[1].startsWith("No se puede refrescar la conexion (duvuvod.txt) debido al siguiente mensaje: "));
        QVERIFY(!viz.isConnected());
    }
};

QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_odbc.moc"
