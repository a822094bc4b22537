// The ledger and payroll windows run whole in the automation mode on a small
// demo database: every shape writes its file, announced on standard output,
// and the SQL trace holds the statement that produced it.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "demo/demodatabase.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace rbi;

// Each data row starts the built program as a child process on a prepared base folder and drives
// one window shape by command-line arguments. The row then checks three outputs of that single
// run: the announced file line on standard output, the file's size and leading bytes, and one
// exact line of the SQL trace.
class TestAutomatizacionContable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runs_data();
    void runs();

private:
    // The base folder, created once in initTestCase and shared by every row; runs points the child
    // program at it through DUVUVOD_HOME and reads the documents and the SQL log from it.
    std::unique_ptr<test::TempBase> m_base;
};

void TestAutomatizacionContable::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    // The demo data is built once, before any row, with the --invoice-lines option set to 300. The
    // rows depend on it succeeding, so a non-zero result stops the whole case here.
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
}

void TestAutomatizacionContable::runs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file"); // written into the documents folder
    QTest::addColumn<QString>("magic"); // its first bytes
    QTest::addColumn<QString>("traced"); // a line of the traced statement
    QTest::addColumn<QString>("message"); // a further output line, or ""

    // Last year: the demo holds its whole ledger and payroll.
    const QString year = QString::number(QDate::currentDate().year() - 1);
    // The date fields take dd/mm/yyyy text spanning the whole previous year, the year whose ledger
    // and payroll the demo holds.
    const QStringList ledger{"--open", "mniDetalleContableAuxiliares1", "--set", "editbat_fechad=01/01/" + year,
                             "--set",  "editbat_fechah=31/12/" + year};
    // The group window takes the same dates plus a location group code, and that code turns up
    // quoted in the traced lines of the group rows.
    const QStringList group{"--open", "DCAuxiliarGrupoLocalidad1",    "--set", "editglo_codigo=01",
                            "--set",  "editbat_fechad=01/01/" + year, "--set", "editbat_fechah=31/12/" + year};
    // Appended after the --set pairs in every row, so each field is filled before the print button
    // is pressed.
    const QStringList click{"--click", "btnImprimir"};

    // The account pattern is passed through unchanged into a LIKE clause of the traced statement.
    QTest::newRow("detail") << ledger + QStringList{"--set", "edidcat_codigo=61%"} + click
                            << "frepdetallecontableauxiliar.pdf"
                            << "%PDF"
                            << "and dco.cat_codigo like '61%'"
                            << "";
    QTest::newRow("by date") << ledger + QStringList{"--set", "cbFecha=S", "--set", "rgClase=Reales"} + click
                             << "frepdetallecontableauxiliar.pdf"
                             << "%PDF"
                             << "and dco.cat_clase in (1,2,3)"
                             << "";
    // The radio groups accept either an index ("rggrupo=0" here) or an item caption ("Sucursal",
    // "Reales", "Nominales" in other rows); company grouping writes a workbook, so the magic is
    // the zip signature "PK".
    QTest::newRow("by month and company") << ledger + QStringList{"--set", "cbpormes=S", "--set", "rggrupo=0"} + click
                                          << "Detalle contable por compania.xlsx"
                                          << "PK"
                                          << "where loc_indicador_estadisticas = 'S'"
                                          << "";
    QTest::newRow("by month and division") << ledger
            + QStringList{"--set", "cbpormes=S", "--set", "rggrupo=Sucursal", "--set", "rgClase=Nominales"} + click
                                           << "Detalle contable por division.xlsx"
                                           << "PK"
                                           << "and cat_clase in (4,5,6)"
                                           << "";
    QTest::newRow("group window detail") << group + click << "frepdetallecontableauxiliarGL.pdf"
                                         << "%PDF"
                                         << "and dco.glo_codigo = '01'"
                                         << "";
    QTest::newRow("group window by date")
        << group + QStringList{"--set", "cbFecha=S"} + click << "frepdetallecontableauxiliarGL.pdf"
        << "%PDF"
        << "and dco.glo_codigo = '01'"
        << "";
    QTest::newRow("group window by month and company")
        << group + QStringList{"--set", "cbpormes=S", "--set", "rggrupo=0"} + click
        << "Detalle contable por compania.xlsx"
        << "PK"
        << "and glo_codigo = '01'"
        << "";
    // In the group window the by-division shape adds a filter on the movement state, and that is
    // the line checked here.
    QTest::newRow("group window by month and division")
        << group + QStringList{"--set", "cbpormes=S", "--set", "rggrupo=1"} + click
        << "Detalle contable por division.xlsx"
        << "PK"
        << "and trs_estado = 'A'"
        << "";
    // This row alone also expects a confirmation message naming the full path of the written
    // workbook.
    QTest::newRow("employee transactions")
        << QStringList{"--open", "mniResumenTransaccionesporEmpleados1", "--set", "editnom_fecha_inicio=01/01/" + year,
                       "--set",  "editnom_fecha_fin=31/01/" + year,      "--set", "memoLocalidad=01\\n02"}
            + click
        << "resumentransaccionesempleados.xlsx"
        << "PK"
        << "or loc_codigo = '02'"
        << "mensaje: Archivo generado satisfactoriamente en "
            + m_base->path("documentos/resumentransaccionesempleados.xlsx");
}

void TestAutomatizacionContable::runs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, magic);
    QFETCH(QString, traced);
    QFETCH(QString, message);

    const QString path = m_base->path(QStringLiteral("documentos/") + file);
    const QString log = m_base->path(QStringLiteral("sql.log"));
    // Old copies are removed first, so neither the file checks nor the trace check can pass on
    // what an earlier row left behind.
    QFile::remove(path);
    QFile::remove(log);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    // The offscreen platform lets the program create its windows with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::programPath(),
            QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN", "--sql-log", log} + args);
    // Gives the child two minutes; a hang fails the row here rather than blocking the suite.
    QVERIFY(p.waitForFinished(120000));
    const QString out = rbi::test::programText(p.readAllStandardOutput());
    // On a non-zero exit the failure message carries both standard output and standard error.
    QVERIFY2(p.exitCode() == 0, qPrintable(out + rbi::test::programText(p.readAllStandardError())));

    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(rbi::test::writtenLine(path)), qPrintable(out));
    if (!message.isEmpty())
        QVERIFY2(lines.contains(message), qPrintable(out));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A size floor of 1000 bytes rejects an empty or truncated file that would still begin with
    // the right bytes.
    QVERIFY(written.size() > 1000);
    QCOMPARE(QString::fromLatin1(written.read(magic.size())), magic);

    QFile trace(log);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(trace.readAll());
    // The traced text must equal a whole line of the log, not merely appear within one; a failure
    // shows the last 3000 characters of the log.
    QVERIFY2(sql.split(QLatin1Char('\n')).contains(traced), qPrintable(sql.right(3000)));
}

QTEST_MAIN(TestAutomatizacionContable)
#include "tst_automatizacion.moc"
