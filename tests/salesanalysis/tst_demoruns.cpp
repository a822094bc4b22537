// Each sales report run end to end by the program in automation mode on a
// small demo database: exit status 0, exactly one file written (or the
// empty-result message), and the statement found in the SQL trace.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "data/paths.h"
#include "demo/demodatabase.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace rbi;

// Data-driven test: each row of run_data starts the program as its own process, runs one report
// and checks the outcome. Every row uses the same temporary base, which is set up once in
// initTestCase.
class TestDemoRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void run_data();
    void run();

private:
    // The temporary base for the whole test object. Its path goes to each child process as
    // DUVUVOD_HOME, and the SQL log is written inside it.
    test::TempBase m_base;
};

void TestDemoRuns::initTestCase()
{
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("600")}), 0);
}

void TestDemoRuns::run_data()
{
    // The command-line steps that come after the fixed batch arguments, such as opening a menu
    // item, setting fields and clicking a button.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("file"); // empty: no file, the message instead
    QTest::addColumn<QString>("traced"); // a line of the traced statement

    // The dates use the dd/MM/yyyy text form that the steps type into the fields. desde is the
    // first of January of the current year and hasta is today, so the range always covers the year
    // to date.
    const QString year = QString::number(QDate::currentDate().year());
    const QString desde = "01/01/" + year, hasta = QDate::currentDate().toString("dd/MM/yyyy");
    // Every row ends with a click on the button that starts the report. The field names given to
    // "--set" are the widget object names inside the opened window.
    QTest::newRow("billing movements") << QStringList{"--open",  "mniMovimientosdeFacturacin1",
                                                      "--set",   "editfac_fechad=" + desde,
                                                      "--set",   "editfac_fechah=" + hasta,
                                                      "--click", "btnImprimir"}
                                       << "Reporte de Movimientos de Facturación.xlsx"
                                       << "from viewdevoluciones_ventas_detalle";
    // An empty file column means the run must exit 3, write nothing and print the empty-result
    // message. The upper-bound line is still expected in the trace, because the statement runs
    // before the program finds it has no rows.
    QTest::newRow("billing movements, nothing in range")
        << QStringList{"--open", "mniMovimientosdeFacturacin1", "--set",   "editfac_fechad=01/01/1990",
                       "--set",  "editfac_fechah=31/01/1990",   "--click", "btnImprimir"}
        << ""
        << " and fac.fac_fecha <= :fac_fechah";
    // The group window adds company and group fields. The traced line shows the group code spliced
    // into the statement as a quoted literal rather than bound.
    QTest::newRow("billing movements by location group")
        << QStringList{"--open", "MovimientosFacturacinGL1", "--set",   "editcia_codigo=01",
                       "--set",  "editglo_codigo=01",        "--set",   "editfac_fechad=" + desde,
                       "--set",  "editfac_fechah=" + hasta,  "--click", "btnImprimir"}
        << "Reporte de Movimientos de Facturación.xlsx"
        << "and fac.glo_codigo = '01'";
    // Radio groups are set by the caption of an item, not its index. This row also checks that the
    // file name reflects both the grouping and the "Sin Itbis" choice.
    QTest::newRow("sales history by location group, without ITBIS")
        << QStringList{"--open",  "mniVentasporMes1",
                       "--set",   "editano=" + year,
                       "--set",   "rggrupo=Grupo Localidad",
                       "--set",   "rgtipo=Sin Itbis",
                       "--click", "btn1"}
        << "Ventas Grupo de Localidad SIN Itbis.xlsx"
        << "order by cia_codigo,glo_codigo,upper(loc_descripcion)";
    // The month is chosen by its name in the combo box. The traced line shows the month-specific
    // column aliased to a generic name.
    QTest::newRow("sales by salesperson")
        << QStringList{"--open", "mniVentasporVendedor1", "--set",   "editano=" + year,
                       "--set",  "cbbMes=Enero",          "--click", "btn1"}
        << "Ventas por Vendedor CON Itbis.xlsx"
        << "f.fac_neto_contado_Enero fac_neto_contado,";
}

void TestDemoRuns::run()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, file);
    QFETCH(QString, traced);

    // A log left by an earlier row is deleted first, so its trace can never satisfy this row's
    // check.
    const QString log = m_base.path("sql.log");
    QFile::remove(log);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base.path());
    // The offscreen platform lets the child create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The fixed arguments come first, then the row's steps, so every row runs as ADMIN with the
    // SQL trace written to log.
    p.start(test::programPath(),
            QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN", "--sql-log", log} + steps);
    // A run that takes longer than 180000 ms, which is three minutes, fails the row instead of
    // hanging the suite.
    QVERIFY(p.waitForFinished(180000));
    const QString out = rbi::test::programText(p.readAllStandardOutput());
    // A run stopped by a notice before writing anything exits 3; a written report 0.
    const int expectedExit = file.isEmpty() ? 3 : 0;
    // When the exit status is wrong, the failure text shows both stdout and stderr.
    QVERIFY2(p.exitCode() == expectedExit, qPrintable(out + rbi::test::programText(p.readAllStandardError())));
    // The program reports each written file on a stdout line containing "archivo: ". Counting
    // those lines shows how many files it wrote.
    const QStringList written = out.split('\n').filter(QStringLiteral("archivo: "));
    if (file.isEmpty()) {
        QVERIFY2(written.isEmpty(), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("mensaje: No se encontraron registros.")), qPrintable(out));
    } else {
        // There must be exactly one such line, and it must name the expected file in the documents
        // folder.
        QCOMPARE(written, QStringList{rbi::test::writtenLine(paths::documentsFolder() + file)});
        QVERIFY(QFile::exists(paths::documentsFolder() + file));
    }
    QFile trace(log);
    QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text)); // Windows line ends there
    // The traced text must equal a whole line of the log, so leading spaces in the data rows
    // count.
    QVERIFY2(QString::fromUtf8(trace.readAll()).split('\n').contains(traced), qPrintable(traced));
}

// The test process itself needs no GUI, because the windows live only in the child process.
QTEST_GUILESS_MAIN(TestDemoRuns)
#include "tst_demoruns.moc"
