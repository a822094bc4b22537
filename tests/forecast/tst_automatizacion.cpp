// The three forecast windows run whole through the automation mode on a
// small demo database: each writes its file, the statements in the SQL trace
// splice the year and month as checked values, and bad input stops the run
// with its Spanish message before any report statement.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "demo/demodatabase.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// Each case runs the built program as a separate process in batch mode against the demo database
// in a temporary base folder, then judges it by what the run leaves behind. ejecutar bundles one
// run into an Ejecucion: the exit code (-1 on timeout, -2 on a crash), stdout and stderr joined,
// and the SQL log it wrote. ventanas checks the written workbook and exact trace lines. rechazos
// checks for the message and for the absence of any written file and of any report view in the
// trace. initTestCase must run first, since every run uses m_base.
struct Ejecucion {
    int codigo = -1;
    QString salida;
    QString sql;
};

} // namespace

class TestAutomatizacionForecast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ventanas_data();
    void ventanas();
    void rechazos_data();
    void rechazos();

private:
    Ejecucion ejecutar(const QStringList &args);
    std::unique_ptr<test::TempBase> m_base;
};

void TestAutomatizacionForecast::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    // The demo database must exist before any window runs, so a nonzero result here fails the
    // whole test case.
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
}

Ejecucion TestAutomatizacionForecast::ejecutar(const QStringList &args)
{
    const QString log = m_base->path(QStringLiteral("sql.log"));
    // Removing the old log keeps a run that writes no log from inheriting the previous run's
    // statements. rechazos relies on this when it checks the trace for absent views.
    QFile::remove(log);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing the program at the temporary base is why the expected workbook path is built under
    // its documentos folder.
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    // The offscreen platform lets the windows open with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::programPath(),
            QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN", "--sql-log", log} + args);
    Ejecucion e;
    // A run that does not finish in 240 seconds is killed, and the empty Ejecucion with code -1
    // fails the caller's exit-code check.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    // A crash is reported as -2 so it cannot be mistaken for a normal exit code.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.salida = rbi::test::programText(p.readAllStandardOutput()) + rbi::test::programText(p.readAllStandardError());
    QFile f(log);
    if (f.open(QIODevice::ReadOnly))
        e.sql = QString::fromUtf8(f.readAll());
    return e;
}

void TestAutomatizacionForecast::ventanas_data()
{
    // No argument sets a year, so the expected statements carry the current year. For example, a
    // run in 2026 expects "where f.ano = 2026".
    const QString year = QString::number(QDate::currentDate().year());
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QStringList>("lineas");
    QTest::newRow("projection") << QStringList{"--open", "mniProyecciondeVentas1", "--set",   "cbbMes=Febrero",
                                               "--set",  "rgtipo=Sin Itbis",       "--click", "btn1"}
                                << "Proyeccion de ventas por division SIN Itbis.xlsx"
                                << QStringList{"f.fac_neto_Febrero fac_neto,", "where f.ano = " + year,
                                               "select * from dias_habiles_mes where mes = 2"};
    QTest::newRow("sales versus budget per group")
        << QStringList{"--open", "mniVentasVsForCast1", "--set", "rggrupo=Grupo Localidad", "--click", "btn1"}
        << "Ventas Vs Forecast Grupo de Localidad Incluyendo Itbis.xlsx"
        << QStringList{"(select sum(p.monto_contado_localidad_Diciembre)", "where p.ano = " + year,
                       "order by f.cia_codigo,f.glo_codigo,upper(f.loc_descripcion)"};
    QTest::newRow("income versus budget per division")
        << QStringList{"--open", "mniIngresosVsForcast1", "--set", "cbbMes=Enero", "--set", "editdia=7", "--click",
                       "btn1"}
        << "Presupuesto de Ingresos vs Forcast Division.xlsx"
        << QStringList{"and dia <= 7", "and mes = 1) monto_mora_legal_ndc", "where pre.ano = " + year,
                       "select * from dias_habiles_mes where mes = 1"};
}

void TestAutomatizacionForecast::ventanas()
{
    QFETCH(QStringList, args);
    QFETCH(QString, archivo);
    QFETCH(QStringList, lineas);
    const Ejecucion e = ejecutar(args);
    QVERIFY2(e.codigo == 0, qPrintable(e.salida));
    const QString path = m_base->path(QStringLiteral("documentos/")) + archivo;
    QVERIFY2(e.salida.contains(rbi::test::writtenLine(path)), qPrintable(e.salida));
    QVERIFY(QFile::exists(path));
    // QStringList::contains matches whole lines exactly, so each expected entry must equal one
    // full trace line, including any trailing comma.
    const QStringList sql = e.sql.split('\n');
    for (const QString &linea : lineas)
        QVERIFY2(sql.contains(linea), qPrintable(linea));
}

void TestAutomatizacionForecast::rechazos_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("projection without a month")
        << QStringList{"--open", "mniProyecciondeVentas1", "--click", "btn1"} << "STOP!!! Debe seleccionar un mes.";
    // Day 45 is outside the 1 to 31 range the message states.
    QTest::newRow("income up to day 45") << QStringList{"--open",  "mniIngresosVsForcast1",
                                                        "--set",   "cbbMes=Marzo",
                                                        "--set",   "editdia=45",
                                                        "--click", "btn1"}
                                         << "El día debe ser un número entero entre 1 y 31.";
    // "editano=" sets the year field to empty text.
    QTest::newRow("sales versus budget without a year")
        << QStringList{"--open", "mniVentasVsForCast1", "--set", "editano=", "--click", "btn1"}
        << "STOP!!! Debe digiar un año.";
}

void TestAutomatizacionForecast::rechazos()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensaje);
    const Ejecucion e = ejecutar(args);
    QVERIFY2(e.salida.contains(mensaje), qPrintable(e.salida));
    // "archivo: " would appear in the output if a workbook had been written, so its absence shows
    // no file was produced.
    QVERIFY(!e.salida.contains("archivo: "));
    // None of the report views may appear in the trace, which shows the validation stopped the run
    // before any report query.
    for (const char *view : {"viewfactura_resumen_mes", "viewpresupuesto_ingreso", "viewdevolucion_resumen_mes"})
        QVERIFY2(!e.sql.contains(QLatin1String(view)), view);
}

QTEST_MAIN(TestAutomatizacionForecast)
#include "tst_automatizacion.moc"
