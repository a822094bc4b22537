// Customer notes and telemarketing: their filters, the note status spliced
// only as a whole number, one row per invoice whatever the number of notes,
// the settled-balance boundary and the activation defaults.

#include "common/ui/radiogroup.h"
#include "receivablesfixture.h"

#include "reports/receivables/urepnotasclientes.h"
#include "reports/receivables/ureportetelemercadeo.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace receivables_fixture;
using rbi::TFRepNotasClientes;
using rbi::TFReporteTeleMercadeo;

// Drives the customer notes window and the telemarketing window in-process against the shared
// receivables fixture, reading back the captured statements, messages and opened files. Notes
// tests check the ncl_codigo rows of qryreporte and the fixed head and order by of the statement
// over viewnota_cliente; telemarketing tests check the fac_codigo rows of qryReporte and the
// statement over viewfactura_resumencxc. Both windows take a status through their status member's
// edit, and a status that is not a whole number must be refused before any statement. startTest
// runs before each test and again between clicks within one test.
class TestNotasYTelemercadeo : public QObject {
    Q_OBJECT

private:
    // Created once and shared by every test.
    std::unique_ptr<Environment> env;

private slots:
    void initTestCase() { env = std::make_unique<Environment>(); }
    void cleanupTestCase() { env.reset(); }
    void init() { env->startTest(); }

    void notas_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("compania");
        QTest::addColumn<QStringList>("notas");
        // Index 2 is "Todas" here, while in the transactions window 0 is; notes 1, 2 and 4 include
        // both ends of June.
        QTest::newRow("todas, extremos del rango") << 2 << ""
                                                   << ""
                                                   << "" << QStringList{"1", "2", "4"};
        // 0 keeps only the active note 1, and 1 the closed notes 2 and 4.
        QTest::newRow("activas") << 0 << ""
                                 << ""
                                 << "" << QStringList{"1"};
        QTest::newRow("cerradas") << 1 << ""
                                  << ""
                                  << "" << QStringList{"2", "4"};
        QTest::newRow("status") << 2 << "2"
                                << ""
                                << "" << QStringList{"2"};
        // A blank status acts as none: the same rows as the first row and, by the final check, no
        // status line.
        QTest::newRow("status en blanco") << 2 << "   "
                                          << ""
                                          << "" << QStringList{"1", "2", "4"};
        // User and company each narrow the "Todas" set: ADMIN gives 1 and 4, company 02 only 4.
        QTest::newRow("usuario") << 2 << ""
                                 << "ADMIN"
                                 << "" << QStringList{"1", "4"};
        QTest::newRow("compañía") << 2 << ""
                                  << ""
                                  << "02" << QStringList{"4"};
    }
    void notas()
    {
        QFETCH(int, estado);
        QFETCH(QString, status);
        QFETCH(QString, usuario);
        QFETCH(QString, compania);
        QFETCH(QStringList, notas);
        TFRepNotasClientes w;
        type(&w, QStringLiteral("editFechad"), QStringLiteral("01/06/2026"));
        type(&w, QStringLiteral("editfechah"), QStringLiteral("30/06/2026"));
        // The status is reached through the window's status member, not by object name.
        w.status.edit()->setText(status);
        type(&w, QStringLiteral("editusr_codigo"), usuario);
        type(&w, QStringLiteral("editcia_codigo"), compania);
        choose(&w, QStringLiteral("rgEstado"), estado);
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY2(env->messages.texts().isEmpty(), qPrintable(env->messages.texts().join('\n')));
        QCOMPARE(texts(column(w.qryreporte, QStringLiteral("ncl_codigo"))), notas);
        QVERIFY(env->opened.value(0).endsWith(QStringLiteral("Reporte de notas de clientes.xlsx")));
        const QStringList sql = env->lastOver(QStringLiteral("viewnota_cliente"));
        // These three lines are the same whatever the filters, with date parameters named fechad
        // and fechah.
        QCOMPARE(sql.mid(0, 3),
                 QStringList({QStringLiteral("select *"), QStringLiteral("from viewnota_cliente"),
                              QStringLiteral("where ncl_fecha between :fechad and :fechah")}));
        QCOMPARE(sql.last(), QStringLiteral("order by cia_codigo,status_notaid,clt_codigo,ncl_fecha,ncl_codigo"));
        // The status line appears exactly when the status is "2", so the blank row shows blanks
        // are dropped rather than spliced.
        QCOMPARE(sql.contains(QStringLiteral("and status_notaid = 2")), status == QLatin1String("2"));
    }

    // A status that is not a whole number never reaches the database; a
    // quote in the user is doubled.
    void notasRechazos()
    {
        TFRepNotasClientes w;
        type(&w, QStringLiteral("editFechad"), QStringLiteral("01/06/2026"));
        type(&w, QStringLiteral("editfechah"), QStringLiteral("30/06/2026"));
        // Extra SQL words in the status give an error naming the typed text and no statement.
        w.status.edit()->setText(QStringLiteral("1 or 1=1"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.errors(), QStringList({"El status de la nota debe ser un número entero: 1 or 1=1"}));
        QCOMPARE(env->lastOver(QStringLiteral("viewnota_cliente")), QStringList());

        env->startTest();
        w.status.edit()->clear();
        // The quote is doubled in the user condition; no user matches, so the no-records message
        // appears instead of an error.
        type(&w, QStringLiteral("editusr_codigo"), QStringLiteral("O'B"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.texts(), QStringList({"No se encontraron registros."}));
        QVERIFY(env->lastOver(QStringLiteral("viewnota_cliente")).contains(QStringLiteral("and usr_codigo = 'O''B'")));
    }

    void notasActivacion()
    {
        TFRepNotasClientes w;
        type(&w, QStringLiteral("editFechad"), QStringLiteral("01/06/2026"));
        type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("01"));
        type(&w, QStringLiteral("editusr_codigo"), QStringLiteral("ADMIN"));
        choose(&w, QStringLiteral("rgEstado"), 1);
        // Activation sets both dates to today although only the start date was typed, empties
        // company, its name and user, and keeps state 1.
        w.activate();
        const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(text(&w, QStringLiteral("editFechad")), hoy);
        QCOMPARE(text(&w, QStringLiteral("editfechah")), hoy);
        QCOMPARE(text(&w, QStringLiteral("editcia_codigo")), QString());
        QCOMPARE(text(&w, QStringLiteral("editcompania")), QString());
        QCOMPARE(text(&w, QStringLiteral("editusr_codigo")), QString());
        QCOMPARE(w.findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgEstado"))->itemIndex(), 1);
    }

    // Telemarketing: balance 0.50 is settled, 0.51 is not; an invoice of a
    // customer with two notes of the status is listed once. Rows come by
    // location name, document type (cash "FCO" before credit "FCR") and number.
    void telemercadeo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("clientes");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("facturas");
        // Order 3, 1, 2, 4 follows location name, then type and number; 3 is the cash invoice the
        // "contado" row returns alone.
        QTest::newRow("todas") << 0 << 0 << "" << QStringList{"3", "1", "2", "4"};
        // Settled and not settled split the four invoices into 3, 1 and 2, 4.
        QTest::newRow("saldados") << 0 << 1 << "" << QStringList{"3", "1"};
        QTest::newRow("no saldados") << 0 << 2 << "" << QStringList{"2", "4"};
        QTest::newRow("crédito") << 1 << 0 << "" << QStringList{"1", "2", "4"};
        QTest::newRow("contado") << 2 << 0 << "" << QStringList{"3"};
        // Status 3 yields invoices 1 and 2 once each, although two notes carry that status.
        QTest::newRow("dos notas del status") << 0 << 0 << "3" << QStringList{"1", "2"};
        QTest::newRow("una nota del status") << 0 << 0 << "4" << QStringList{"3"};
        // A blank status restricts nothing, giving the same four as "todas".
        QTest::newRow("status en blanco") << 0 << 0 << "  " << QStringList{"3", "1", "2", "4"};
    }
    void telemercadeo()
    {
        QFETCH(int, tipo);
        QFETCH(int, clientes);
        QFETCH(QString, status);
        QFETCH(QStringList, facturas);
        TFReporteTeleMercadeo w;
        // Activated first so the session's company and division are filled, which the two checks
        // at the end expect as 01; the dates are typed after it.
        w.activate();
        type(&w, QStringLiteral("edittri_fechad"), QStringLiteral("01/06/2026"));
        type(&w, QStringLiteral("edittri_fechah"), QStringLiteral("30/06/2026"));
        w.status.edit()->setText(status);
        choose(&w, QStringLiteral("rgTipo"), tipo);
        choose(&w, QStringLiteral("rgClientes"), clientes);
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY2(env->messages.texts().isEmpty(), qPrintable(env->messages.texts().join('\n')));
        // This window keeps its rows in qryReporte, with a capital R.
        QCOMPARE(texts(column(w.qryReporte, QStringLiteral("fac_codigo"))), facturas);
        QVERIFY(env->opened.value(0).endsWith(QStringLiteral("Reporte de telemercadeo.xlsx")));
        const QStringList sql = env->lastOver(QStringLiteral("viewfactura_resumencxc"));
        // The head keeps select and from on one line, and the date parameters are fechainicio and
        // fechafin.
        QCOMPARE(sql.mid(0, 2),
                 QStringList({QStringLiteral("select fac.* from viewfactura_resumencxc fac"),
                              QStringLiteral("where fac.fac_fecha between :fechainicio and :fechafin")}));
        QVERIFY(sql.contains(QStringLiteral("and fac.cia_codigo = '01'")));
        QVERIFY(sql.contains(QStringLiteral("and fac.div_codigo = '01'")));
    }

    // Missing dates stop with the window's message; a status that is not a
    // whole number never reaches the database; an empty result still writes
    // the workbook.
    void telemercadeoBordes()
    {
        TFReporteTeleMercadeo w;
        // Both dates start empty: no run from today to today.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edittri_fechad"))->text(), QString());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edittri_fechah"))->text(), QString());
        // Clicked without activation and with both dates empty: an error and no statement.
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.errors(), QStringList({"STOP!!! Debe digitar una fecha de inicio y una fecha de fin"}));
        QCOMPARE(env->lastOver(QStringLiteral("viewfactura_resumencxc")), QStringList());

        env->startTest();
        // With only the end date set the same error comes back, so both dates are required.
        type(&w, QStringLiteral("edittri_fechah"), QStringLiteral("30/06/2026"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.errors(), QStringList({"STOP!!! Debe digitar una fecha de inicio y una fecha de fin"}));

        env->startTest();
        type(&w, QStringLiteral("edittri_fechad"), QStringLiteral("01/06/2026"));
        // Exactly one error, compared only by its start, and no statement for "3)--".
        w.status.edit()->setText(QStringLiteral("3)--"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.errors().size(), 1);
        QVERIFY(env->messages.errors().first().startsWith(QStringLiteral("El tipo (status de la nota) debe ser")));
        QCOMPARE(env->lastOver(QStringLiteral("viewfactura_resumencxc")), QStringList());

        env->startTest();
        w.status.edit()->clear();
        // January 2020 has no invoices, yet there is no message and one opened file that exists on
        // disk.
        type(&w, QStringLiteral("edittri_fechad"), QStringLiteral("01/01/2020"));
        type(&w, QStringLiteral("edittri_fechah"), QStringLiteral("31/01/2020"));
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY(env->messages.texts().isEmpty());
        QCOMPARE(env->opened.size(), 1);
        QVERIFY(QFile::exists(env->opened.first()));
    }

    // Activation fills an empty company with the session's and an empty
    // division with the division of the session's location, and leaves
    // typed values alone.
    void telemercadeoActivacion()
    {
        TFReporteTeleMercadeo w;
        // The first activation fills the company code, its name and division 01.
        w.activate();
        QCOMPARE(text(&w, QStringLiteral("editcia_codigo")), QStringLiteral("01"));
        QCOMPARE(text(&w, QStringLiteral("editcompania")), QStringLiteral("Comercial Uno"));
        QCOMPARE(text(&w, QStringLiteral("editdiv_codigo")), QStringLiteral("01"));
        // Division cleared and company changed to 02 before activating again.
        type(&w, QStringLiteral("editdiv_codigo"), QString());
        type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("02"));
        w.activate();
        // The division comes back as 01, from the session's location, although the company is now
        // 02; the typed company stays.
        QCOMPARE(text(&w, QStringLiteral("editdiv_codigo")), QStringLiteral("01"));
        QCOMPARE(text(&w, QStringLiteral("editcia_codigo")), QStringLiteral("02"));
    }
};

QTEST_MAIN(TestNotasYTelemercadeo)
#include "tst_notasytelemercadeo.moc"
