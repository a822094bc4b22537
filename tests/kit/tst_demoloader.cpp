// "--make-demo --server" loads the demo through a real ODBC driver: SQLite's
// ODBC driver stands for SQL Server's as the target, reached through the
// same connection files, connection and parameter binding. Every row of
// every table arrives with its values.

#include "app/cargademo.h"
#include "data/juliandate.h"
#include "data/scrambler.h"
#include "demo/demodatabase.h"
#include "demo/demotables.h"
#include "testutil/testutil.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace rbi;

namespace {

// The same line count goes to the loader process and to the local rebuild, so both demos have the
// same size.
constexpr int kInvoiceLines = 150;

bool sqliteOdbcDriverInstalled(const QString &path)
{
    bool ok = false;
    {
        // The inner scope ends this handle before removeDatabase is called, as Qt needs no handle
        // left on a connection it removes; the probe file is then deleted.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("probe"));
        db.setDatabaseName(QStringLiteral("Driver=SQLite3;Database=%1").arg(path));
        ok = db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    QFile::remove(path);
    return ok;
}

struct Run {
    // The code stays -1 when the run timed out and becomes -2 when the process did not exit
    // normally.
    int code = -1;
    QString out;
    QString err;
};

Run loadDemo(const test::TempBase &base)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DUVUVOD_HOME points the program at the temporary base, which holds the connection files the
    // test writes.
    env.insert(QStringLiteral("DUVUVOD_HOME"), base.path());
    p.setProcessEnvironment(env);
    p.start(test::programPath(), {"--make-demo", "--server", "--invoice-lines", QString::number(kInvoiceLines)});
    Run r;
    // The run gets ten minutes (600000 ms); on timeout the process is killed and reaped, and the
    // returned Run keeps its -1 code.
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A value as the target gives it back, compared with the demo's.
bool sameValue(const QVariant &demo, const QVariant &loaded)
{
    // A null matches only a null.
    if (demo.isNull() || loaded.isNull())
        return demo.isNull() == loaded.isNull();
    if (demo.typeId() == QMetaType::QDateTime) {
        // Timestamps come back as text ("2026-12-12 00:00:00.000").
        const QString text = loaded.toString().section(QLatin1Char('.'), 0, 0);
        return data::dateTimeFromText(text) == demo.toDateTime();
    }
    if (demo.typeId() == QMetaType::Double)
        return qAbs(demo.toDouble() - loaded.toDouble()) <= 1e-9 * qMax(1.0, qAbs(demo.toDouble()));
    if (demo.typeId() == QMetaType::LongLong)
        return demo.toLongLong() == loaded.toLongLong();
    // Every other type is compared as text.
    return demo.toString() == loaded.toString();
}

} // namespace

class TestDemoLoader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("the SQLite ODBC driver is installed on Linux only");
#endif
        QTemporaryDir dir;
        if (!sqliteOdbcDriverInstalled(dir.filePath("probe.db")))
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
    }

    void loadsEveryRowIntact()
    {
        test::TempBase base;
        const QString target = base.path(QStringLiteral("destino.db"));
        base.writeFile(QStringLiteral("vadorussl.txt"),
                       CifrarTexto("srv") + "\n\n" + CifrarTexto("destino") + "\n" + CifrarTexto("sa") + "\n"
                           + CifrarTexto("x") + "\n");
        // duvuvod.txt holds the ODBC connection string that points at the target SQLite file.
        base.writeFile(QStringLiteral("duvuvod.txt"), QStringLiteral("Driver=SQLite3;Database=%1\n").arg(target));
        const Run run = loadDemo(base);
        QVERIFY2(run.code == 0, qPrintable(run.err + run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Demostración cargada: ")), qPrintable(run.out));
        // Progress must show at least one batch line of exactly 1000 rows.
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\\n  \\w+: 1000 de \\d+ filas\\n"))),
                 "progress is shown per batch");

        // The same demo (same seed, same day), built here for comparison.
        const QString source = base.path(QStringLiteral("fuente.db"));
        demo::DemoOptions options = rbi::opcionesDemo();
        options.invoiceLines = kInvoiceLines;
        demo::generateDemo(source, options);

        QSqlDatabase loaded = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("loaded"));
        loaded.setDatabaseName(target);
        QVERIFY(loaded.open());
        qint64 values = 0;
        for (const demo::DemoTable &table : demo::demoTables(source)) {
            QSqlQuery q(loaded);
            q.setForwardOnly(true);
            // Ordering by rowid reads rows in insertion order, which is the order the demo rows
            // are visited in below.
            QVERIFY2(q.exec(QStringLiteral("select %1 from %2 order by rowid")
                                .arg(table.columns.join(QLatin1Char(',')), table.name)),
                     qPrintable(table.name));
            qint64 row = 0;
            demo::forEachDemoRow(source, table, [&](const QVector<QVariant> &demoRow) {
                ++row;
                if (!q.next())
                    return;
                for (int i = 0; i < demoRow.size(); ++i) {
                    if (!sameValue(demoRow[i], q.value(i)))
                        QFAIL(qPrintable(QStringLiteral("%1 fila %2, %3: %4 / %5")
                                             .arg(table.name)
                                             .arg(row)
                                             .arg(table.columns[i], demoRow[i].toString(), q.value(i).toString())));
                    ++values;
                }
            });
            // Any row left in the target beyond the demo's rows fails the table.
            QVERIFY2(!q.next(), qPrintable(table.name + ": more rows than the demo"));
            QCOMPARE(row, table.rows);
        }
        // More than 10000 values compared guards against a run that compared almost nothing.
        QVERIFY(values > 10000);
        loaded.close();
        // The handle is released before removeDatabase, for the same reason as in the probe.
        loaded = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("loaded"));

        // A database that has the tables already is refused, untouched.
        const QByteArray before = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Run again = loadDemo(base);
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(QStringLiteral("ya tiene las tablas")), qPrintable(again.err));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is byte-for-byte the same, so the refused run wrote nothing.
        QVERIFY(f.readAll() == before);
    }
};

QTEST_GUILESS_MAIN(TestDemoLoader)
#include "tst_demoloader.moc"
