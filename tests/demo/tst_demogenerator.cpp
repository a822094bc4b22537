// The demo generator as a program feature: determinism, the size knob,
// whole-or-nothing replacement of an older demo, and "--make-demo".

#include "app/cargademo.h"
#include "demo/demodatabase.h"
#include "testutil/testutil.h"

#include "data/connection.h"
#include "data/cursor.h"
#include "data/paths.h"
#include "data/scrambler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// Tests the demo generator on real files in temporary folders and runs the built program for
// --make-demo. Databases are checked through the two helpers below, which read them with their own
// connections.
class TestDemoGenerator : public QObject {
    Q_OBJECT

private slots:
    void sameOptionsSameDatabase();
    void invoiceLinesAreExact_data();
    void invoiceLinesAreExact();
    void createSchemaOnEmptyFile();
    void replacesOlderDemo();
    void failedBuildKeepsOlderDemo();
    void makeDemoWritesConnectionFiles();
    void makeDemoKeepsExistingConnectionFiles();
    void makeDemoRejectsBadLineCount_data();
    void makeDemoRejectsBadLineCount();
    void runsKeepTheirUnfinishedFilesApart();
    void interruptedRunLeavesNothing();

private:
    static QByteArray fingerprint(const QString &path);
    static qint64 count(const QString &path, const QString &sql);
};

// A digest of the rows of the tables the generator fills.
QByteArray TestDemoGenerator::fingerprint(const QString &path)
{
    // Each helper opens its own connection and closes it before returning, so the file is left
    // free for the next generation or check.
    rbi::data::Connection connection(QStringLiteral("demo-fingerprint"));
    rbi::test::openSqlite(connection, path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *table : {"clientes", "articulos", "facturas_detalle", "transacciones_cxc", "pagares_cxc",
                              "transacciones_cxc_detalle", "transacciones_contables_detalle", "nominas_detalle",
                              "presupuesto_venta_division_localidad", "monedas_conversion"}) {
        // Ordering by the first four columns fixes the row order, so the digest depends on the
        // data and not on the order rows were read.
        auto cursor = connection.select(QStringLiteral("select * from %1 order by 1,2,3,4").arg(QLatin1String(table)));
        QVector<QVariant> row;
        while (cursor->fetch(row))
            for (const QVariant &value : row)
                hash.addData(value.toString().toUtf8() + '|');
    }
    connection.close();
    return hash.result();
}

qint64 TestDemoGenerator::count(const QString &path, const QString &sql)
{
    rbi::data::Connection connection(QStringLiteral("demo-count"));
    rbi::test::openSqlite(connection, path);
    auto cursor = connection.select(sql);
    QVector<QVariant> row;
    // Returns -1 when the query yields no row at all.
    const qint64 value = cursor->fetch(row) ? row.value(0).toLongLong() : -1;
    connection.close();
    return value;
}

void TestDemoGenerator::sameOptionsSameDatabase()
{
    QTemporaryDir dir;
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    // A small line count keeps the test quick, and a fixed today keeps the dates from depending on
    // the clock. Raising the seed by one must change the data.
    options.invoiceLines = 600;
    options.today = QDate(2026, 3, 31);
    rbi::demo::generateDemo(dir.filePath("a.db"), options);
    rbi::demo::generateDemo(dir.filePath("b.db"), options);
    options.seed += 1;
    rbi::demo::generateDemo(dir.filePath("c.db"), options);
    QCOMPARE(fingerprint(dir.filePath("a.db")), fingerprint(dir.filePath("b.db")));
    QVERIFY(fingerprint(dir.filePath("a.db")) != fingerprint(dir.filePath("c.db")));
    // Nothing is dated after the chosen day.
    QCOMPARE(count(dir.filePath("a.db"), "select count(*) from facturas where fac_fecha > julianday('2026-03-31')"), 0);
    QCOMPARE(
        count(dir.filePath("a.db"), "select count(*) from transacciones_cxc where cxc_fecha > julianday('2026-03-31')"),
        0);
    // With today in 2026, the budget years run from 2025 to 2026.
    QCOMPARE(count(dir.filePath("a.db"), "select min(ano) from presupuesto_venta"), 2025);
    QCOMPARE(count(dir.filePath("a.db"), "select max(ano) from presupuesto_ingreso_division_localidad"), 2026);
}

void TestDemoGenerator::invoiceLinesAreExact_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("one") << 1;
    QTest::newRow("odd") << 777;
    // The counts tried are one, an odd 777 and the default, and each must appear as exactly that
    // many detail rows.
    QTest::newRow("default") << rbi::demo::DemoOptions().invoiceLines;
}

void TestDemoGenerator::invoiceLinesAreExact()
{
    QFETCH(int, lines);
    QTemporaryDir dir;
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    options.invoiceLines = lines;
    rbi::demo::generateDemo(dir.filePath("demo.db"), options);
    QCOMPARE(count(dir.filePath("demo.db"), "select count(*) from facturas_detalle"), qint64(lines));
}

void TestDemoGenerator::createSchemaOnEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fixture.db");
    rbi::demo::createSchema(path);
    // A fresh schema must hold at least 29 views, and querying one of them must work while giving
    // no rows.
    QVERIFY(count(path, "select count(*) from sqlite_master where type = 'view'") >= 29);
    QCOMPARE(count(path, "select count(*) from vwtransacciones_cxc"), 0);
    // The schema is there already: a second run refuses instead of mixing.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, rbi::demo::createSchema(path));
    QVERIFY(!rbi::demo::schemaFiles().isEmpty());
}

void TestDemoGenerator::replacesOlderDemo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.db");
    // The older file is not even a database; generateDemo must still replace it and leave nothing
    // else in the folder.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("not a database");
    old.close();
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    options.invoiceLines = 50;
    rbi::demo::generateDemo(path, options);
    QCOMPARE(count(path, "select count(*) from facturas_detalle"), 50);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.db"});
}

void TestDemoGenerator::failedBuildKeepsOlderDemo()
{
    // The target is a folder holding a file: the finished database cannot
    // take its place, so the call fails and leaves both as they were.
    QTemporaryDir dir;
    const QString target = dir.filePath("demo.db");
    // The target is a folder, so the finished database cannot be moved onto it.
    QVERIFY(QDir().mkpath(target));
    QFile keep(target + "/keep.txt");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    options.invoiceLines = 20;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, rbi::demo::generateDemo(target, options));
    QVERIFY(QFile::exists(target + "/keep.txt"));
    // No files at the top level shows that the unfinished build file was removed when the call
    // failed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

void TestDemoGenerator::makeDemoWritesConnectionFiles()
{
    rbi::test::TempBase base;
    // crearDemo takes the argument list with the program name first and returns the exit code, 0
    // on success. The line count can follow as a separate argument, as here, or after "=", as in
    // the next test.
    QCOMPARE(rbi::crearDemo({"reporteria-bi", "--make-demo", "--invoice-lines", "120"}), 0);
    const QString database = rbi::paths::demoDatabase();
    QCOMPARE(count(database, "select count(*) from facturas_detalle"), 120);

    QFile server(base.path("vadorussl.txt"));
    QVERIFY(server.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(server.readAll()).split('\n');
    QVERIFY(lines.size() >= 5);
    // The server file must have at least five lines; its first two are checked through
    // DescifrarTexto.
    QCOMPARE(rbi::DescifrarTexto(lines.at(0)), QStringLiteral("vadoru"));
    QCOMPARE(rbi::DescifrarTexto(lines.at(1)), QString());

    QFile connection(base.path("duvuvod.txt"));
    QVERIFY(connection.open(QIODevice::ReadOnly | QIODevice::Text));
    // The first line of the connection file points to the demo database, with native separators.
    QCOMPARE(QString::fromUtf8(connection.readLine()).trimmed(),
             QStringLiteral("Provider=SQLite;Data Source=") + QDir::toNativeSeparators(database));
}

void TestDemoGenerator::makeDemoKeepsExistingConnectionFiles()
{
    rbi::test::TempBase base;
    // Both connection files exist already, so the run must leave them byte for byte as they were
    // and still build the database.
    base.writeFile("vadorussl.txt", "mine\n");
    base.writeFile("duvuvod.txt", "Provider=SQLOLEDB.1;Data Source=@servername\n");
    QCOMPARE(rbi::crearDemo({"--make-demo", "--invoice-lines=30"}), 0);
    QFile server(base.path("vadorussl.txt"));
    QVERIFY(server.open(QIODevice::ReadOnly));
    QCOMPARE(server.readAll(), QByteArray("mine\n"));
    QFile connection(base.path("duvuvod.txt"));
    QVERIFY(connection.open(QIODevice::ReadOnly));
    QCOMPARE(connection.readAll(), QByteArray("Provider=SQLOLEDB.1;Data Source=@servername\n"));
    QCOMPARE(count(rbi::paths::demoDatabase(), "select count(*) from facturas_detalle"), 30);
}

void TestDemoGenerator::makeDemoRejectsBadLineCount_data()
{
    // Each case must give exit code 1 and leave neither the database nor the connection file.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("not a number") << QStringList{"--make-demo", "--invoice-lines", "mil"};
    QTest::newRow("zero") << QStringList{"--make-demo", "--invoice-lines=0"};
    QTest::newRow("missing") << QStringList{"--make-demo", "--invoice-lines"};
}

void TestDemoGenerator::makeDemoRejectsBadLineCount()
{
    QFETCH(QStringList, arguments);
    rbi::test::TempBase base;
    QCOMPARE(rbi::crearDemo(arguments), 1);
    QVERIFY(!QFile::exists(rbi::paths::demoDatabase()));
    QVERIFY(!QFile::exists(base.path("duvuvod.txt")));
}

void TestDemoGenerator::runsKeepTheirUnfinishedFilesApart()
{
    // Another run is building in the same folder: its unfinished file is
    // neither reused nor removed, and this run leaves none behind.
    QTemporaryDir dir;
    const QString target = dir.filePath("demo.db");
    // Two names another run could be using, one plain and one with an extra part before the
    // suffix; this run must choose another name, so both survive unchanged.
    const QStringList ajenos{target + ".building", target + ".99-0123456789ab.building"};
    for (const QString &f : ajenos) {
        QFile otro(f);
        QVERIFY(otro.open(QIODevice::WriteOnly));
        otro.write("another run");
    }
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    options.invoiceLines = 20;
    rbi::demo::generateDemo(target, options);
    QCOMPARE(count(target, "select count(*) from facturas_detalle"), 20);
    QStringList quedan = QDir(dir.path()).entryList({"*.building"}, QDir::Files);
    quedan.sort();
    // The list is sorted so that the check does not depend on the order the folder is listed in.
    QCOMPARE(quedan, (QStringList{"demo.db.99-0123456789ab.building", "demo.db.building"}));
    for (const QString &f : ajenos) {
        QFile otro(f);
        QVERIFY(otro.open(QIODevice::ReadOnly));
        QCOMPARE(otro.readAll(), QByteArray("another run"));
    }
}

void TestDemoGenerator::interruptedRunLeavesNothing()
{
    // The program is stopped while it builds: its unfinished file goes too.
    QTemporaryDir dir;
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Set to the temporary folder, where the test then looks for the unfinished file; the
    // offscreen platform lets the program run without a display.
    entorno.insert("DUVUVOD_HOME", dir.path());
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    proceso.setProcessEnvironment(entorno);
    // Two million lines make the build last long enough to be caught while it is still running.
    proceso.start(QStringLiteral(RBI_PROGRAM_PATH), {"--make-demo", "--invoice-lines", "2000000"});
    QVERIFY(proceso.waitForStarted());
    const auto enConstruccion = [&] {
        // Subfolders are searched as well, since the unfinished file may not sit directly in the
        // folder.
        QDirIterator it(dir.path(), {"*.building"}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext();
    };
    // Waits up to 60 seconds for the build to begin before stopping the program.
    QTRY_VERIFY_WITH_TIMEOUT(enConstruccion(), 60000);
    proceso.terminate(); // SIGTERM
    QVERIFY(proceso.waitForFinished(30000));
    // A stopped run counts either as a crash exit or as a non-zero exit code; either way its
    // unfinished file must be gone.
    QVERIFY(proceso.exitStatus() == QProcess::CrashExit || proceso.exitCode() != 0);
    QVERIFY(!enConstruccion());
}

QTEST_GUILESS_MAIN(TestDemoGenerator)
#include "tst_demogenerator.moc"
