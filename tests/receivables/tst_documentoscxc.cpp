// Receivables transactions and intercompany receipts: the shared selection
// (states, number range, company and locations), the checks made before any
// SQL, and the clearing on every activation.

#include "common/ui/radiogroup.h"
#include "receivablesfixture.h"

#include "reports/receivables/ucxcreptransaccionesintercompanias.h"
#include "reports/receivables/ureptransaccionescxc.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace receivables_fixture;
using rbi::TFCxcRepTransaccionesIntercompanias;
using rbi::TfrepTransaccionesCxc;

// Drives the receivables transactions window and the intercompany receipts window in-process
// through the shared fixture Environment. Each test fills fields by object name, clicks
// btnImprimir, then checks the messages shown, the cxc_codigo values of the window's result query
// in order, the file the window opened and the lines of the last statement sent over the window's
// view. init calls startTest before every test, and tests that click twice call it again in
// between, so what is checked belongs to the latest click. Refusal tests rely on an empty
// statement list to show nothing reached the database.
class TestDocumentosCxc : public QObject {
    Q_OBJECT

private:
    // Created once and shared by every test; startTest, not a new Environment, starts each test's
    // capture.
    std::unique_ptr<Environment> env;

    // Both windows name the start date editcxc_Fechad and the end date editcxc_fechah; an empty
    // desde leaves the start date blank.
    static void rango(QWidget *w, const QString &desde, const QString &hasta)
    {
        type(w, QStringLiteral("editcxc_Fechad"), desde);
        type(w, QStringLiteral("editcxc_fechah"), hasta);
    }

private slots:
    void initTestCase() { env = std::make_unique<Environment>(); }
    void cleanupTestCase() { env.reset(); }
    void init() { env->startTest(); }

    // The state radio group and the document kinds: credit notes posted as
    // credits and debit notes posted as debits only; "Todas" leaves the
    // rejected ones out. Both range ends are included.
    void estados_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("numeros");
        // Index 0 is "Todas": documents 1, 3, 2 and 9, in the statement's order by company, date,
        // location and type rather than by number, and without the rejected 4.
        QTest::newRow("todas") << 0 << "01/06/2026"
                               << "30/06/2026" << QStringList{"1", "3", "2", "9"};
        QTest::newRow("actualizadas") << 1 << "01/06/2026"
                                      << "30/06/2026" << QStringList{"1", "3", "9"};
        QTest::newRow("pendientes") << 2 << "01/06/2026"
                                    << "30/06/2026" << QStringList{"2"};
        QTest::newRow("rechazadas") << 3 << "01/06/2026"
                                    << "30/06/2026" << QStringList{"4"};
        // A one-day range on 15/06/2026 still returns document 3, so both ends of the between are
        // inclusive.
        QTest::newRow("un solo día") << 0 << "15/06/2026"
                                     << "15/06/2026" << QStringList{"3"};
    }
    void estados()
    {
        QFETCH(int, estado);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, numeros);
        TfrepTransaccionesCxc w;
        rango(&w, desde, hasta);
        choose(&w, QStringLiteral("rgEstado"), estado);
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY2(env->messages.texts().isEmpty(), qPrintable(env->messages.texts().join('\n')));
        // The comparison is positional, so a change in the statement's ordering fails these rows
        // even with the same documents.
        QCOMPARE(texts(column(w.qrydatos, QStringLiteral("cxc_codigo"))), numeros);
        // value(0) yields an empty string when nothing was opened, so a missing file fails the
        // check instead of reading past the list.
        QVERIFY(env->opened.value(0).endsWith(QStringLiteral("transacciones_cxc.xlsx")));
    }

    // Number range ends are included and spliced as whole numbers.
    void rangoDeNumeros()
    {
        TfrepTransaccionesCxc w;
        rango(&w, QStringLiteral("01/06/2026"), QStringLiteral("30/06/2026"));
        // " 3" is trimmed and spliced as 3; both bounds are inclusive, keeping documents 3 and 2.
        type(&w, QStringLiteral("editcxc_codigod"), QStringLiteral("2"));
        type(&w, QStringLiteral("editcxc_codigoh"), QStringLiteral(" 3"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(texts(column(w.qrydatos, QStringLiteral("cxc_codigo"))), QStringList({"3", "2"}));
        // The expected lines fix the order of splices: date range, note kinds, start and end
        // numbers, the state condition for "Todas", then the order by.
        const QStringList sql = env->lastOver(QStringLiteral("vwtransacciones_cxc"));
        QCOMPARE(
            sql,
            QStringList({
                QStringLiteral("select cc.* "),
                QStringLiteral("from vwtransacciones_cxc cc"),
                QStringLiteral("where cc.cxc_fecha between :cxc_fechad and :cxc_fechah"),
                QStringLiteral("and ((cc.tdo_tipo = 'NC' and cc.tdo_debito_credito = 'C')"),
                QStringLiteral("or (cc.tdo_tipo = 'ND' and cc.tdo_debito_credito = 'D'))"),
                QStringLiteral(" and cc.cxc_codigo >= 2"),
                QStringLiteral(" and cc.cxc_codigo <= 3"),
                QStringLiteral(" and cc.cxc_estado <> 'R'"),
                QStringLiteral("order by cc.cia_codigo,cc.cxc_fecha,cc.loc_descripcion,cc.tdo_codigo,cc.cxc_codigo"),
            }));
    }

    // What must be refused before any SQL is sent.
    void rechazos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        // "2a", "1.5" and a value carrying extra SQL words all fail as whole numbers, and the
        // message repeats the typed text.
        QTest::newRow("desde con letras") << "editcxc_codigod"
                                          << "2a"
                                          << "El número inicial debe ser un número entero: 2a";
        QTest::newRow("hasta decimal") << "editcxc_codigoh"
                                       << "1.5"
                                       << "El número final debe ser un número entero: 1.5";
        QTest::newRow("hasta inyectado") << "editcxc_codigoh"
                                         << "1 or 1=1"
                                         << "El número final debe ser un número entero: 1 or 1=1";
        // Locations typed without a company are refused with their own message.
        QTest::newRow("localidades sin compañía") << "mmoLocalidad"
                                                  << "01"
                                                  << "Debe especificar la compañía de las localidades.";
    }
    void rechazos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        TfrepTransaccionesCxc w;
        rango(&w, QStringLiteral("01/06/2026"), QStringLiteral("30/06/2026"));
        type(&w, campo, valor);
        click(&w, QStringLiteral("btnImprimir"));
        // Exactly one error is expected, so a second message for the same click fails the row.
        QCOMPARE(env->messages.errors(), QStringList({mensaje}));
        // An empty list means no statement over the view was captured after the refusal.
        QCOMPARE(env->lastOver(QStringLiteral("vwtransacciones_cxc")), QStringList());
        QVERIFY(env->opened.isEmpty());
    }

    // Locations with their company: one OR block; blank memo lines skipped;
    // typed quotes doubled; blanks in a number field restrict nothing.
    void companiaYLocalidades()
    {
        TfrepTransaccionesCxc w;
        rango(&w, QStringLiteral("01/06/2026"), QStringLiteral("30/06/2026"));
        type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("01"));
        // The leading newline makes an empty first memo line, which is skipped, leaving two
        // location conditions; 0'2 becomes '0''2'.
        type(&w, QStringLiteral("mmoLocalidad"), QStringLiteral("\n01\n0'2"));
        // Blanks only add no bound, which is why index 5, right after the five head lines seen in
        // the range test, is already the company line.
        type(&w, QStringLiteral("editcxc_codigod"), QStringLiteral("   "));
        // The client is set through the cliente member's edit; its quotes come out doubled inside
        // one literal, and no client matches, hence the no-records message.
        w.cliente.edit()->setText(QStringLiteral("C1' or '1'='1"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.texts(), QStringList({"No se encontraron registros."}));
        const QStringList sql = env->lastOver(QStringLiteral("vwtransacciones_cxc"));
        QCOMPARE(sql.mid(5, 6),
                 QStringList({
                     QStringLiteral("and cc.cia_codigo = '01'"),
                     QStringLiteral("and ("),
                     QStringLiteral("cc.loc_codigo = '01'"),
                     QStringLiteral("or cc.loc_codigo = '0''2'"),
                     QStringLiteral(")"),
                     QStringLiteral(" and cc.clt_codigo = 'C1'' or ''1''=''1'"),
                 }));

        // A fresh capture before the second click, so the rows and messages checked next come from
        // it alone.
        env->startTest();
        w.cliente.clear();
        click(&w, QStringLiteral("btnImprimir"));
        // Without the client, company 01 and the two locations keep 1, 3 and 2 of the month's four
        // non-rejected documents.
        QCOMPARE(texts(column(w.qrydatos, QStringLiteral("cxc_codigo"))), QStringList({"1", "3", "2"}));
    }

    // Every activation empties the text fields and sets both dates to today;
    // the state keeps its choice.
    void activacionLimpia()
    {
        TfrepTransaccionesCxc w;
        rango(&w, QStringLiteral("01/06/2026"), QStringLiteral("30/06/2026"));
        type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("01"));
        type(&w, QStringLiteral("mmoLocalidad"), QStringLiteral("01"));
        type(&w, QStringLiteral("editcxc_codigod"), QStringLiteral("5"));
        choose(&w, QStringLiteral("rgEstado"), 2);
        w.activate();
        // Today's date in the dd/MM/yyyy form the date edits hold.
        const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(text(&w, QStringLiteral("editcxc_Fechad")), hoy);
        QCOMPARE(text(&w, QStringLiteral("editcxc_fechah")), hoy);
        QCOMPARE(text(&w, QStringLiteral("editcia_codigo")), QString());
        QCOMPARE(text(&w, QStringLiteral("editcompania")), QString());
        QCOMPARE(text(&w, QStringLiteral("editcxc_codigod")), QString());
        QVERIFY(w.findChild<QPlainTextEdit *>(QStringLiteral("mmoLocalidad"))->toPlainText().isEmpty());
        // Index 2, chosen before activation, is still selected afterwards.
        QCOMPARE(w.findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgEstado"))->itemIndex(), 2);
    }

    // Intercompany receipts: the same selection over the receipts view, its
    // own head, message, template and named value.
    void recibos_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("compania");
        QTest::addColumn<QStringList>("numeros");
        // Receipts 10 and 12 are the month's non-rejected ones; 11 is the only rejected one and 12
        // the only one of company 02.
        QTest::newRow("todas") << 0 << "" << QStringList{"10", "12"};
        QTest::newRow("rechazadas") << 3 << "" << QStringList{"11"};
        QTest::newRow("una compañía") << 0 << "02" << QStringList{"12"};
    }
    void recibos()
    {
        QFETCH(int, estado);
        QFETCH(QString, compania);
        QFETCH(QStringList, numeros);
        TFCxcRepTransaccionesIntercompanias w;
        rango(&w, QStringLiteral("01/06/2026"), QStringLiteral("30/06/2026"));
        type(&w, QStringLiteral("editcia_codigo"), compania);
        choose(&w, QStringLiteral("rgEstado"), estado);
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY2(env->messages.texts().isEmpty(), qPrintable(env->messages.texts().join('\n')));
        // The receipts window keeps its rows in qryreporte, not qrydatos.
        QCOMPARE(texts(column(w.qryreporte, QStringLiteral("cxc_codigo"))), numeros);
        QVERIFY(env->opened.value(0).endsWith(QStringLiteral("Reporte de recibos de ingresos.xlsx")));
        const QStringList sql = env->lastOver(QStringLiteral("viewreporte_ingreso"));
        // The select list spreads over several lines, so the where clause sits at index 7 of the
        // statement.
        QCOMPARE(sql.first(), QStringLiteral("select "));
        QCOMPARE(sql.value(7), QStringLiteral("where cc.cxc_fecha between :cxc_fechad and :cxc_fechah"));
    }

    // An empty date only takes the focus; an empty result has its message.
    void recibosVacios()
    {
        TFCxcRepTransaccionesIntercompanias w;
        rango(&w, QString(), QStringLiteral("30/06/2026"));
        click(&w, QStringLiteral("btnImprimir"));
        // No message at all and, checked next, no statement over viewreporte_ingreso.
        QVERIFY(env->messages.texts().isEmpty());
        QCOMPARE(env->lastOver(QStringLiteral("viewreporte_ingreso")), QStringList());

        // January 2020 has no receipts, so this click gets the window's own no-records text and
        // opens no file.
        rango(&w, QStringLiteral("01/01/2020"), QStringLiteral("31/01/2020"));
        click(&w, QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.texts(), QStringList({"No hay registros con el criterio especificado."}));
        QVERIFY(env->opened.isEmpty());
    }
};

QTEST_MAIN(TestDocumentosCxc)
#include "tst_documentoscxc.moc"
