// The three inventory windows run whole through the automation mode on a
// small demo database: each writes its file and announces it, and the
// traced statements show the rate used.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "demo/demodatabase.h"
#include "output/xlsx/zipreader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace rbi;

// Runs the built program as a child process in batch mode against a demo database made once in a
// temporary base, driving one window per data row through --open, --set and --click steps. The
// first test checks the exit code, the line announcing the written file, that the file exists, and
// a text that must appear in the SQL trace log. The second test reads two company names straight
// from the demo database and puts one into the steps in place of @02. It runs with session company
// 01, then searches the xml parts of the written xlsx for the report company's name and checks
// that the session company's name is absent. Every row relies on initTestCase having built the
// demo, and each row removes its own log and output first so that nothing left by an earlier row
// can pass its checks.
class TestAutomatizacionInventario : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runs_data();
    void runs();
    void headingNamesTheReportsCompany_data();
    void headingNamesTheReportsCompany();

private:
    std::unique_ptr<test::TempBase> m_base;
};

void TestAutomatizacionInventario::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    // The demo data is built once and shared by every row of both tests; a nonzero result fails
    // the whole case before any row runs.
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
}

void TestAutomatizacionInventario::runs_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("traced");

    // Besides the traced divisor 1.00, the check at the end of runs finds this row by its tag
    // prefix and also requires that monedas_conversion never appears in the log.
    QTest::newRow("stock in pesos, no rate read")
        << QStringList{"--open", "mniInventarioActual1", "--click", "btnImprimir"} << "Reporte de stock.xlsx"
        << "(ara.ara_costo_promedio/1.00)*1.18 costo_unitario,";
    // Only the start of the divisor is matched, so any rate whose text begins with 4 passes;
    // chkItbis=0 is set but the ITBIS factor is not part of the match.
    QTest::newRow("stock in Canadian dollars, inverse rate")
        << QStringList{"--open", "mniInventarioActual1", "--set",   "editmon_codigo=CAD",
                       "--set",  "chkItbis=0",           "--click", "btnImprimir"}
        << "Reporte de stock.xlsx"
        << "(ara.ara_costo_promedio/4";
    // The group separator is dropped before the rate goes into the statement, so 1,000.00 is
    // traced as 1000.00.
    QTest::newRow("stock at a typed rate with separators")
        << QStringList{"--open", "mniInventarioActual1", "--set", "editmon_tasa=1,000.00", "--click", "btnImprimir"}
        << "Reporte de stock.xlsx"
        << "(ara.ara_costo_promedio/1000.00)*1.18 costo_unitario,";
    // The start date 01/11/2025 has to come back as the period label of the first column.
    QTest::newRow("suggested order") << QStringList{"--open",  "mniPedidoSugerido1",
                                                    "--set",   "editdesdefecha=01/11/2025",
                                                    "--click", "btn1"}
                                     << "Reporte pedido sugerido.xlsx"
                                     << "'Noviembre-2025' Periodo1,";
    // Choosing Pendientes must add the filter on the pending quantity to the statement.
    QTest::newRow("purchase orders pending") << QStringList{"--open",  "mniOrdenesdeCompras1",
                                                            "--set",   "edittri_fechad=01/01/2020",
                                                            "--set",   "edittri_fechah=31/12/2030",
                                                            "--set",   "rgStatus=Pendientes",
                                                            "--click", "btnImprimir"}
                                             << "Reporte de ordenes de compras detallado.xlsx"
                                             << "and dti_cantidad_pendiente > 0";
}

void TestAutomatizacionInventario::runs()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, file);
    QFETCH(QString, traced);

    const QString log = m_base->path(QStringLiteral("sql.log"));
    // Old files are removed so that a log or sheet left from an earlier row cannot satisfy the
    // checks below.
    QFile::remove(log);
    const QString output = m_base->path(QStringLiteral("documentos/")) + file;
    QFile::remove(output);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at the temporary base; the output is expected under its documents folder
    // and the log at the path given.
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    // The offscreen platform lets the windows be created and run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // --sql-log makes the child write the statements it runs to the log file read below.
    p.start(test::programPath(),
            QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN", "--sql-log", log} + steps);
    // A two-minute limit makes a hung child fail the row instead of blocking the run.
    QVERIFY(p.waitForFinished(120000));
    const QString out = rbi::test::programText(p.readAllStandardOutput());
    // On failure, the message carries both standard output and standard error of the child.
    QVERIFY2(p.exitCode() == 0, qPrintable(out + rbi::test::programText(p.readAllStandardError())));
    // The announcement must name the exact output path, not just any file.
    QVERIFY2(out.contains(rbi::test::writtenLine(output)), qPrintable(out));
    QVERIFY(QFile::exists(output));

    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(f.readAll());
    QVERIFY2(sql.contains(traced), qPrintable(traced));
    // currentDataTag limits the extra check to the pesos row, where no rate may be read.
    if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("stock in pesos")))
        QVERIFY(!sql.contains(QStringLiteral("monedas_conversion")));
}

// Each row picks company 02 in its own window's way; the suggested-order row names it by
// description through the @02 placeholder, which is replaced at run time.
void TestAutomatizacionInventario::headingNamesTheReportsCompany_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("file");
    QTest::newRow("current inventory") << QStringList{"--open",  "mniInventarioActual1", "--set", "editcia_codigo=02",
                                                      "--click", "btnImprimir"}
                                       << "Reporte de stock.xlsx";
    QTest::newRow("purchase orders") << QStringList{"--open",  "mniOrdenesdeCompras1",
                                                    "--set",   "editcia_codigo=02",
                                                    "--set",   "edittri_fechad=01/01/2020",
                                                    "--set",   "edittri_fechah=31/12/2030",
                                                    "--click", "btnImprimir"}
                                     << "Reporte de ordenes de compras detallado.xlsx";
    QTest::newRow("suggested order") << QStringList{"--open", "mniPedidoSugerido1",        "--set",   "dblcompania=@02",
                                                    "--set",  "editdesdefecha=01/11/2025", "--click", "btn1"}
                                     << "Reporte pedido sugerido.xlsx";
}

// A report run for company 02 from a session in company 01 is headed with
// company 02's name.
void TestAutomatizacionInventario::headingNamesTheReportsCompany()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, file);
    // A connection of the test process itself, opened on the same demo.db that the child will use.
    data::Connection connection(QStringLiteral("vizEziraruvav"));
    test::openSqlite(connection, m_base->path(QStringLiteral("demo.db")));
    const auto nameOf = [&](const QString &company) {
        data::DataSet q(QStringLiteral("qry"), &connection);
        // The company code is put straight into the text; only the literal codes 01 and 02 are
        // passed.
        q.setSql({QStringLiteral("select cia_descripcion from companias where cia_codigo = '%1'").arg(company)});
        q.open();
        return q.value(0).toString().trimmed();
    };
    const QString session = nameOf(QStringLiteral("01")), report = nameOf(QStringLiteral("02"));
    // Both names must exist and differ, otherwise the negative check at the end would prove
    // nothing.
    QVERIFY(!session.isEmpty() && !report.isEmpty() && session != report);
    for (QString &step : steps)
        step.replace(QStringLiteral("@02"), report);

    const QString output = m_base->path(QStringLiteral("documentos/")) + file;
    QFile::remove(output);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // --company 01 sets the session company, while the steps ask for company 02.
    p.start(test::programPath(),
            QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN", "--company", "01"} + steps);
    QVERIFY(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(p.exitCode() == 0 && QFile::exists(output), qPrintable(out));
    QString text;
    // The name may sit in any xml part (a sheet or shared strings), so every part is joined before
    // searching.
    for (const output::xlsx::ZipEntry &part : output::xlsx::readZipPackage(output))
        if (part.name.endsWith(u".xml"))
            text += QString::fromUtf8(part.data);
    // Names are HTML-escaped because XML stores &, < and > escaped, so a raw name would not match.
    QVERIFY2(text.contains(report.toHtmlEscaped()), qPrintable(report));
    QVERIFY2(!text.contains(session.toHtmlEscaped()), qPrintable(session));
}

QTEST_MAIN(TestAutomatizacionInventario)
#include "tst_automatizacion.moc"
