// The connection files read at start-up and RefrescarConexion, with the
// base folder (DUVUVOD_HOME) in a temporary folder.

#include "common/conexion.h"
#include "common/session.h"
#include "data/connectionstring.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/scrambler.h"
#include "testutil/testutil.h"

#include <QtTest>

using namespace rbi;

namespace {

// vadorussl.txt from plain lines.
QString scrambledLines(const QStringList &lines)
{
    // Each plain line goes through CifrarTexto on its own. The results are joined with '\n' and a
    // final newline is added, giving one scrambled value per line in the order server, instance,
    // database, user, password, as the vadorussl rows use.
    QStringList out;
    for (const QString &l : lines)
        out << CifrarTexto(l);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The prefixes of the messages RefrescarConexion reports, one per connection file. The tests
// compare them with startsWith, so spacing and wording must match the program's text exactly.
const QString kBde = QStringLiteral("No se puede refrescar la conexion(BDE) debido al siguiente mensaje: ");
const QString kAdo = QStringLiteral("No se puede refrescar la conexion (duvuvod.txt) debido al siguiente mensaje: ");
const QString kDgii = QStringLiteral("No se puede refrescar la conexion (dgii.txt) debido al siguiente mensaje: ");

} // namespace

class TestConexion : public QObject {
    Q_OBJECT

private slots:
    void rutaBase()
    {
        // With an empty program folder, calcularRutaBase returns the TempBase path.
        test::TempBase base;
        QTemporaryDir exe;
        QCOMPARE(calcularRutaBase(exe.path()), base.path());
        QFile login(exe.filePath(QStringLiteral("login.pwd")));
        QVERIFY(login.open(QIODevice::WriteOnly));
        login.close();
        // Once an empty login.pwd exists in the program folder, the result is that folder with a
        // trailing '/'. The file being there changes the result, whatever it contains.
        QCOMPARE(calcularRutaBase(exe.path()), exe.path() + QLatin1Char('/'));
    }

    void vadorussl_data()
    {
        // Each row gives the plain file lines and the four values leerVadorussl must return from
        // them.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Server and instance are joined with a backslash. A password containing ';' comes back as
        // it was.
        QTest::newRow("server and instance")
            << QStringList{"SRV01", "SQL2019", "suite", "sa", "clave;1"} << "SRV01\\SQL2019"
            << "suite"
            << "sa"
            << "clave;1";
        // An instance made only of blanks adds no backslash part.
        QTest::newRow("blank instance") << QStringList{"SRV01", "  ", "suite", "sa", "x"} << "SRV01"
                                        << "suite"
                                        << "sa"
                                        << "x";
        // A server line reading vadoru in any case, with blanks around it, becomes
        // servidorPorDefecto().
        QTest::newRow("vadoru mixed case")
            << QStringList{"  VadoRU ", "SQL2019", "suite", "sa", "x"} << servidorPorDefecto() << "suite"
            << "sa"
            << "x";
        // With only the server line present, database, user and password come back empty and
        // nothing is thrown.
        QTest::newRow("missing lines") << QStringList{"SRV01"} << "SRV01"
                                       << ""
                                       << ""
                                       << "";
        // A password with a non-ASCII letter survives scrambling and reading back.
        QTest::newRow("accented password") << QStringList{"SRV", "", "db", "usuario", "contraseña"} << "SRV"
                                           << "db"
                                           << "usuario"
                                           << "contraseña";
    }

    void vadorussl()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        test::TempBase base;
        // The file is written scrambled into the base folder, and leerVadorussl reads it from that
        // path.
        base.writeFile(QStringLiteral("vadorussl.txt"), scrambledLines(lines));
        const DatosConexion datos = leerVadorussl(base.path());
        QCOMPARE(datos.ServidorBaseDatos, server);
        QCOMPARE(datos.NombreBaseDatos, database);
        QCOMPARE(datos.UsuarioBaseDatos, user);
        QCOMPARE(datos.ClaveBaseDatos, password);
    }

    void connectionTemplate_data()
    {
        // Placeholders are replaced only in lower case, so "@USERNAME" and "@Database" stay as
        // written. Every occurrence is replaced, and a template without any placeholder comes back
        // unchanged.
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("expected");
        // The server value contains a backslash, which must reach the result unchanged.
        QTest::newRow("all four")
            << "Provider=SQLOLEDB.1;Data Source=@servername;Initial Catalog=@database;User ID=@username;Password=@password"
            << "Provider=SQLOLEDB.1;Data Source=S\\I;Initial Catalog=DB;User ID=U;Password=P";
        QTest::newRow("twice") << "a=@username;b=@username"
                               << "a=U;b=U";
        QTest::newRow("upper case stays") << "a=@USERNAME;b=@Database"
                                          << "a=@USERNAME;b=@Database";
        QTest::newRow("none") << "Provider=SQLite;Data Source=/x/suite.db"
                              << "Provider=SQLite;Data Source=/x/suite.db";
    }

    void connectionTemplate()
    {
        QFETCH(QString, plantilla);
        QFETCH(QString, expected);
        DatosConexion datos;
        datos.ServidorBaseDatos = QStringLiteral("S\\I");
        datos.NombreBaseDatos = QStringLiteral("DB");
        datos.UsuarioBaseDatos = QStringLiteral("U");
        datos.ClaveBaseDatos = QStringLiteral("P");
        QCOMPARE(construirCadenaConexion(plantilla, datos), expected);
    }

    void splicedValuesReadBackWhole_data()
    {
        // Ten rows: five passwords, each spliced once where @password stands bare and once where
        // it already sits in double quotes. The empty password is one of the five.
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("password");
        const QString plain = QStringLiteral("Provider=SQLOLEDB.1;Data Source=S;User ID=@username;Password=@password;"
                                             "Initial Catalog=@database");
        const QString quoted = QStringLiteral("Provider=SQLOLEDB.1;Data Source=S;User ID=@username;"
                                              "Password=\"@password\";Initial Catalog=@database");
        for (const QString &pw : {QStringLiteral("Se;cr}et a{b"), QStringLiteral(" blancos "), QStringLiteral("a\"b'c"),
                                  QStringLiteral("x=y"), QStringLiteral("")}) {
            // The row name includes the password itself, so a failing row shows which value broke.
            QTest::addRow("plain %s", qPrintable(pw)) << plain << pw;
            QTest::addRow("quoted %s", qPrintable(pw)) << quoted << pw;
        }
    }

    // A spliced password with ';', quotes or blanks at its ends is one value
    // of the built string, whatever follows it.
    void splicedValuesReadBackWhole()
    {
        QFETCH(QString, plantilla);
        QFETCH(QString, password);
        DatosConexion datos;
        datos.NombreBaseDatos = QStringLiteral("DB");
        datos.UsuarioBaseDatos = QStringLiteral("U");
        datos.ClaveBaseDatos = password;
        // The built string is read back with data::parseKeyValues, whose keys are lower case. For
        // example, "Se;cr}et a{b" must come back whole instead of ending at the ';', and Initial
        // Catalog after it must still read "DB".
        const auto kv = data::parseKeyValues(construirCadenaConexion(plantilla, datos));
        QCOMPARE(kv.value("password"), password);
        QCOMPARE(kv.value("initial catalog"), QString("DB"));
        QCOMPARE(kv.value("user id"), QString("U"));
    }

    void puntoventaLoginFile()
    {
        // With no login.pwd anywhere, puntoventaLogin takes the user from datos and adds "DATABASE
        // NAME=" with datos' database.
        test::TempBase base;
        DatosConexion datos;
        datos.UsuarioBaseDatos = QStringLiteral("deVadorussl");
        datos.ClaveBaseDatos = QStringLiteral("clave1");
        datos.NombreBaseDatos = QStringLiteral("suite");
        // exe stands for the program folder and stays empty, so only the base folder can supply
        // login.pwd.
        QTemporaryDir exe;
        // No login file: the vadorussl.txt values.
        LoginPuntoventa login = puntoventaLogin(exe.path(), datos);
        QCOMPARE(login.usuario, QString("deVadorussl"));
        QVERIFY(login.parametros.contains("DATABASE NAME=suite"));
        // One in the base folder serves when RutaBase has none.
        base.writeFile(QStringLiteral("login.pwd"),
                       QStringLiteral("SERVER NAME=x\nUSER NAME=puntoventa\nPASSWORD=pv=1\n"));
        // A login.pwd in the base folder now supplies the user and the password. "PASSWORD=pv=1"
        // gives "pv=1", so the line is split at its first '='.
        login = puntoventaLogin(exe.path(), datos);
        QCOMPARE(login.usuario, QString("puntoventa"));
        QCOMPARE(login.clave, QString("pv=1"));
        // The file's lines keep their order, and "DATABASE NAME=suite" from datos is added after
        // them.
        QCOMPARE(login.parametros,
                 (QStringList{"SERVER NAME=x", "USER NAME=puntoventa", "PASSWORD=pv=1", "DATABASE NAME=suite"}));
    }

    void refrescarConexionOnSqlite()
    {
        // Start-up on SQLite: vadorussl.txt names the server vadoru, and duvuvod.txt points to a
        // real database with one company. RefrescarConexion must connect puntoventa and viz
        // without any message.
        test::TempBase base;
        test::MessageCapture messages;
        const QString db = base.path(QStringLiteral("suite.db"));
        test::createDatabase(db,
                             {"create table companias (cia_codigo varchar(4))", "insert into companias values ('01')"});
        base.writeFile(QStringLiteral("vadorussl.txt"), scrambledLines({"vadoru", "", "suite", "sa", "x"}));
        base.writeFile(QStringLiteral("duvuvod.txt"), QStringLiteral("Provider=SQLite;Data Source=%1\n").arg(db));
        // RefrescarConexion reads its files from session().RutaBase, so it is set to the temporary
        // folder before the call.
        session().RutaBase = base.path();
        data::Connection puntoventa(QStringLiteral("puntoventa"));
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        data::Connection dgii(QStringLiteral("DBConnectionDGII"));
        RefrescarConexion(puntoventa, viz, dgii);
        QCOMPARE(messages.sink.texts(), QStringList());
        QVERIFY(puntoventa.isConnected());
        QVERIFY(viz.isConnected());
        QVERIFY(!dgii.isConnected()); // no dgii.txt: not even tried
        // datosConexion() holds the values read from vadorussl.txt. The vadoru line became
        // servidorPorDefecto(), as in vadorussl.
        QCOMPARE(datosConexion().ServidorBaseDatos, servidorPorDefecto());
        data::DataSet ds(QStringLiteral("qry_companias"), &puntoventa);
        // setSql takes the statement as a list of lines.
        ds.setSql({"select *", "  from companias"});
        ds.open();
        QCOMPARE(ds.fieldByName("cia_codigo").asString(), QString("01"));
        // After connecting, actualizarControladorBaseDatos records the kind of driver in the
        // session, "SQLITE" for this connection.
        actualizarControladorBaseDatos(puntoventa);
        QCOMPARE(session().ControladorBaseDatos, QString("SQLITE"));
    }

    void refrescarConexionFailures_data()
    {
        // First row: without duvuvod.txt only the duvuvod.txt message is expected, although two
        // connections are built from that file. Second row: a working template with an empty
        // dgii.txt gives only the dgii.txt message.
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<bool>("withDgii");
        QTest::addColumn<QStringList>("prefixes");
        // One file, one fault: told once, not once per connection built from it.
        QTest::newRow("no duvuvod.txt") << false << false << QStringList{kAdo};
        QTest::newRow("dgii unreachable") << true << true << QStringList{kDgii};
    }

    void refrescarConexionFailures()
    {
        QFETCH(bool, withTemplate);
        QFETCH(bool, withDgii);
        QFETCH(QStringList, prefixes);
        test::TempBase base;
        test::MessageCapture messages;
        const QString db = base.path(QStringLiteral("suite.db"));
        base.writeFile(QStringLiteral("vadorussl.txt"), scrambledLines({"vadoru", "", "suite", "sa", "x"}));
        if (withTemplate) {
            // An empty database is enough for viz to connect, since no query runs.
            test::createDatabase(db, {});
            base.writeFile(QStringLiteral("duvuvod.txt"), QStringLiteral("Provider=SQLite;Data Source=%1").arg(db));
        }
        if (withDgii)
            base.writeFile(QStringLiteral("dgii.txt"), QString());
        session().RutaBase = base.path();
        data::Connection puntoventa(QStringLiteral("puntoventa"));
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        data::Connection dgii(QStringLiteral("DBConnectionDGII"));
        RefrescarConexion(puntoventa, viz, dgii); // start-up goes on: nothing thrown
        const QStringList texts = messages.sink.texts();
        // The number of messages is checked first. Then each message, in order, must start with
        // its prefix and carry more text after it.
        QCOMPARE(texts.size(), prefixes.size());
        for (int i = 0; i < prefixes.size(); ++i) {
            QVERIFY2(texts[i].startsWith(prefixes[i]), qPrintable(texts[i]));
            QVERIFY2(texts[i].size() > prefixes[i].size(), "the engine's message follows");
        }
        // viz connects exactly when the template file exists.
        QCOMPARE(viz.isConnected(), withTemplate);
    }

    void missingDatabaseIsNeverCreated()
    {
        // A mistyped path: both connections say which file they looked for,
        // and no empty database appears there.
        test::TempBase base;
        // Captures the messages RefrescarConexion reports instead of letting them reach the user.
        test::MessageCapture messages;
        const QString db = base.path(QStringLiteral("nothere.db"));
        base.writeFile(QStringLiteral("vadorussl.txt"), scrambledLines({"vadoru", "", "suite", "sa", "x"}));
        base.writeFile(QStringLiteral("duvuvod.txt"), QStringLiteral("Provider=SQLite;Data Source=%1").arg(db));
        session().RutaBase = base.path();
        data::Connection puntoventa(QStringLiteral("puntoventa"));
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        data::Connection dgii(QStringLiteral("DBConnectionDGII"));
        RefrescarConexion(puntoventa, viz, dgii);
        const QStringList texts = messages.sink.texts();
        // Two messages are expected, one for each connection built from duvuvod.txt. Each names
        // the path with native separators, which are backslashes on Windows.
        QCOMPARE(texts.size(), 2);
        for (const QString &t : texts)
            QVERIFY2(
                t.contains(QStringLiteral("No se encuentra la base de datos \"%1\"").arg(QDir::toNativeSeparators(db))),
                qPrintable(t));
        QVERIFY(!puntoventa.isConnected());
        QVERIFY(!viz.isConnected());
        // The failed attempts leave no file at the mistyped path.
        QVERIFY(!QFileInfo::exists(db));
    }

    void databaseErrorsInSpanish_data()
    {
        // A file that is not a database, a damaged one, one without the
        // suite's tables: the user reads what to do, then SQLite's text.
        QTest::addColumn<int>("archivo");
        // The archivo value chooses the file: 0 is 4096 'x' characters, 1 is a real database with
        // damaged bytes, 2 is a valid database holding only the table otra. dice is the Spanish
        // explanation, detalle SQLite's own text.
        QTest::addColumn<QString>("dice");
        QTest::addColumn<QString>("detalle");
        QTest::newRow("not a database") << 0 << "no es una base de datos"
                                        << "file is not a database";
        QTest::newRow("damaged") << 1 << "está dañada"
                                 << "malformed";
        QTest::newRow("no such table") << 2 << "no tiene la tabla companias"
                                       << "no such table: companias";
    }

    void databaseErrorsInSpanish()
    {
        QFETCH(int, archivo);
        QFETCH(QString, dice);
        QFETCH(QString, detalle);
        test::TempBase base;
        const QString db = base.path(QStringLiteral("suite.db"));
        if (archivo == 0) {
            // These bytes are not a SQLite header, so SQLite reports "file is not a database".
            base.writeFile(QStringLiteral("suite.db"), QString(4096, QLatin1Char('x')));
        } else {
            test::createDatabase(db, {"create table otra (x int)"});
            if (archivo == 1) {
                // The schema page's tree header overwritten.
                QFile f(db);
                QVERIFY(f.open(QIODevice::ReadWrite));
                // SQLite's file header is the first 100 bytes, so seeking to 100 leaves it intact,
                // and 200 bytes of 0xff replace what follows it on the first page.
                QVERIFY(f.seek(100));
                f.write(QByteArray(200, '\xff'));
            }
        }
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        try {
            // Opening and the query share one try block, so the error may come from either step.
            // QFAIL is reached only when both succeed.
            test::openSqlite(viz, db);
            data::DataSet ds(QStringLiteral("qry"), &viz);
            ds.setSql({"select * from companias"});
            ds.open();
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(dice), qPrintable(e.message()));
            // The Spanish explanation must come before "Detalle: ", and SQLite's text must be
            // present as well.
            QVERIFY2(e.message().indexOf(QStringLiteral("Detalle: ")) > e.message().indexOf(dice),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(detalle), qPrintable(e.message()));
        }
    }

    void missingVadorusslRaises()
    {
        // With neither vadorussl.txt nor login.pwd present, RefrescarConexion throws an Error
        // naming vadorussl.txt instead of reporting a message, so the message sink stays empty.
        test::TempBase base;
        test::MessageCapture messages;
        session().RutaBase = base.path();
        data::Connection puntoventa(QStringLiteral("puntoventa"));
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        data::Connection dgii(QStringLiteral("DBConnectionDGII"));
        try {
            RefrescarConexion(puntoventa, viz, dgii);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("vadorussl.txt"), qPrintable(e.message()));
        }
        QVERIFY(messages.sink.texts().isEmpty());
    }

    void loginPwdInBaseFolderServesTheSame()
    {
        // A login.pwd in the base folder and none beside the program: calcularRutaBase falls back
        // to the base folder, and start-up succeeds there.
        test::TempBase base;
        test::MessageCapture messages;
        QTemporaryDir exe; // no login.pwd beside the program
        const QString db = base.path(QStringLiteral("suite.db"));
        test::createDatabase(db, {});
        base.writeFile(QStringLiteral("login.pwd"), QStringLiteral("USER NAME=pv\nPASSWORD=pw\n"));
        // The template carries the placeholder @username in an extra key and must still connect.
        base.writeFile(QStringLiteral("duvuvod.txt"),
                       QStringLiteral("Provider=SQLite;Data Source=%1;x=@username").arg(db));
        session().RutaBase = calcularRutaBase(exe.path());
        QCOMPARE(session().RutaBase, base.path());
        data::Connection puntoventa(QStringLiteral("puntoventa"));
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        data::Connection dgii(QStringLiteral("DBConnectionDGII"));
        RefrescarConexion(puntoventa, viz, dgii); // vadorussl.txt is absent and not needed
        QCOMPARE(messages.sink.texts(), QStringList());
        // Since vadorussl.txt is not read, the database name in datosConexion() is "default".
        QCOMPARE(datosConexion().NombreBaseDatos, QString("default"));
        QVERIFY(puntoventa.isConnected());
        QVERIFY(viz.isConnected());
    }

    void loginPwdInRutaBaseSkipsVadorussl()
    {
        // A login.pwd beside the program makes that folder RutaBase, and duvuvod.txt is then read
        // from the same folder.
        test::TempBase base;
        test::MessageCapture messages;
        QTemporaryDir exe;
        const QString db = base.path(QStringLiteral("suite.db"));
        test::createDatabase(db, {});
        QFile login(exe.filePath(QStringLiteral("login.pwd")));
        QVERIFY(login.open(QIODevice::WriteOnly));
        login.write("USER NAME=pv\nPASSWORD=pw\n");
        login.close();
        QFile tpl(exe.filePath(QStringLiteral("duvuvod.txt")));
        QVERIFY(tpl.open(QIODevice::WriteOnly));
        // The extra key joins all four placeholders with '|', so the built string shows each
        // replaced value in order.
        tpl.write(QStringLiteral("Provider=SQLite;Data Source=%1;x=@servername|@username|@password|@database")
                      .arg(db)
                      .toUtf8());
        tpl.close();
        session().RutaBase = calcularRutaBase(exe.path());
        QCOMPARE(session().RutaBase, exe.path() + QLatin1Char('/'));
        data::Connection puntoventa(QStringLiteral("puntoventa"));
        data::Connection viz(QStringLiteral("vizEziraruvav"));
        data::Connection dgii(QStringLiteral("DBConnectionDGII"));
        RefrescarConexion(puntoventa, viz, dgii); // no vadorussl.txt anywhere: not read
        QCOMPARE(messages.sink.texts(), QStringList());
        // "x=|||default" traces the result: server, user and password are empty and the database
        // is "default", so the user and password from login.pwd are not spliced into this
        // template.
        QVERIFY(datosConexion().CadenaConexionAdo.endsWith(QStringLiteral("x=|||default")));
        QVERIFY(viz.isConnected());
    }
};

// Both the test and the code under test run without a GUI.
QTEST_GUILESS_MAIN(TestConexion)
#include "tst_conexion.moc"
