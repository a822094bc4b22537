// The receivables windows end to end: the program in automation mode on a
// small generated demo suite, each shape writing its file, with the
// statements it sent in the SQL trace.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "demo/demodatabase.h"

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace rbi;

// Runs the built program as a child process once per data row, in batch mode with a SQL trace,
// against a demo base generated once before all rows. Each row opens one receivables window by its
// menu item, sets its fields and clicks print through command-line steps. It then names the
// document the run must write under the base's documentos folder and one whole line that must
// appear in the trace. A row passes only when the program exits with zero, prints the written-file
// line, leaves a non-empty file and traced that statement line.
class TestAutomatizacionCxc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_base = std::make_unique<test::TempBase>();
        QVERIFY(m_base->isValid());
        // Generated once after the temporary base exists, so every row reads the same demo data; a
        // failure here stops the whole case before any row runs.
        QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
    }
    void cleanupTestCase() { m_base.reset(); }

    void ventanas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("sql"); // a line of the statement over the report's view
        // The wide date range keeps every demo document inside the selection; only the three aging
        // rows share it, since the other windows spell their date fields their own way.
        const QStringList siempre{"--set", "editcxc_fechad=01/01/2000", "--set", "editcxc_fechah=31/12/2099"};
        // Detailed aging also groups by document type and number, so its trace line carries
        // tdo_codigo and cxc_codigo beyond the summary's grouping.
        QTest::newRow("cobros detallado")
            << (QStringList{"--open", "mniAntiguedaddelosCobros1"} + siempre
                + QStringList{"--set", "rgtipo=Detallado", "--click", "btnImprimir"})
            << "antiguedad de los cobros detallado.xlsx"
            << "group by cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo";
        // With no rgtipo step the window keeps its default type, which this row expects to group
        // by company, division, location and currency only.
        QTest::newRow("cobros resumido") << (QStringList{"--open", "mniAntiguedaddelosCobros1"} + siempre
                                             + QStringList{"--click", "btnImprimir"})
                                         << "antiguedad de los cobros resumido.xlsx"
                                         << "group by cia_codigo,div_codigo,loc_codigo,mon_codigo";
        // Turning cbExcel off makes the run write a PDF instead of a workbook, and the expected
        // trace line becomes an order by.
        QTest::newRow("cobros bandas")
            << (QStringList{"--open", "mniAntiguedaddelosCobros1"} + siempre
                + QStringList{"--set", "rgtipo=Detallado", "--set", "cbExcel=false", "--click", "btnImprimir"})
            << "FRepAntiguedaddeloscobros.pdf"
            << "order by mon_codigo,cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo";
        // Only rejected transactions are asked for, so the expected line is the state condition on
        // 'R', with its leading space.
        QTest::newRow("transacciones") << QStringList{"--open",  "mniransacciones1",
                                                      "--set",   "editcxc_Fechad=01/01/2000",
                                                      "--set",   "editcxc_fechah=31/12/2099",
                                                      "--set",   "rgEstado=Rechazadas",
                                                      "--click", "btnImprimir"}
                                       << "transacciones_cxc.xlsx"
                                       << " and cc.cxc_estado = 'R'";
        QTest::newRow("recibos") << QStringList{"--open",  "mniRecibosdeIngresos1",
                                                "--set",   "editcxc_Fechad=01/01/2000",
                                                "--set",   "editcxc_fechah=31/12/2099",
                                                "--set",   "editcia_codigo=01",
                                                "--click", "btnImprimir"}
                                 << "Reporte de recibos de ingresos.xlsx"
                                 << " and cc.cia_codigo = '01'";
        QTest::newRow("notas") << QStringList{"--open",  "mniNotasdeClientes1",
                                              "--set",   "editFechad=01/01/2000",
                                              "--set",   "editfechah=31/12/2099",
                                              "--set",   "rgEstado=Activas",
                                              "--click", "btnImprimir"}
                               << "Reporte de notas de clientes.xlsx"
                               << "and ncl_estado = 'A'";
        QTest::newRow("telemercadeo") << QStringList{"--open",  "mniMercadeo1",
                                                     "--set",   "edittri_fechad=01/01/2000",
                                                     "--set",   "edittri_fechah=31/12/2099",
                                                     "--set",   "editstatus_nota=1",
                                                     "--set",   "rgClientes=No Saldados",
                                                     "--click", "btnImprimir"}
                                      << "Reporte de telemercadeo.xlsx"
                                      << "fac.clt_codigo = ncl.clt_codigo and ncl.status_notaid = 1)";
    }
    void ventanas()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, archivo);
        QFETCH(QString, sql);
        const QString log = m_base->path(QStringLiteral("sql.log"));
        // Removing the old trace means the lines read at the end can only come from this row's
        // run, not from an earlier row using the same path.
        QFile::remove(log);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child finds the temporary base through DUVUVOD_HOME, and the offscreen platform lets
        // it create windows without a display.
        env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // The fixed login and trace options come first, then the row's steps in the order the row
        // lists them.
        p.start(test::programPath(),
                QStringList{"--batch", "--user", "ADMIN", "--password", "ADMIN", "--sql-log", log} + args);
        // Two minutes at most, so a hung child fails the row instead of blocking the suite.
        QVERIFY(p.waitForFinished(120000));
        const QString salida = rbi::test::programText(p.readAllStandardOutput());
        // On a non-zero exit both the output and the error text go into the failure message.
        QVERIFY2(p.exitCode() == 0, qPrintable(salida + rbi::test::programText(p.readAllStandardError())));
        const QString linea = rbi::test::writtenLine(m_base->path(QStringLiteral("documentos/") + archivo));
        // The printed line must match a whole output line, not a substring of one.
        QVERIFY2(salida.split(QLatin1Char('\n')).contains(linea), qPrintable(salida));
        QVERIFY(QFileInfo(m_base->path(QStringLiteral("documentos/") + archivo)).size() > 0);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The trace is split on newlines and the row's sql must equal one whole line, leading
        // spaces included.
        QVERIFY2(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).contains(sql), qPrintable(sql));
    }

private:
    // Owned here so the base lives from initTestCase until cleanupTestCase, across every row.
    std::unique_ptr<test::TempBase> m_base;
};

QTEST_MAIN(TestAutomatizacionCxc)
#include "tst_automatizacion.moc"
