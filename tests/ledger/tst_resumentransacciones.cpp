// The employee transactions summary on the payroll of ledgerfixture.h: the
// composed statement, which payroll runs a date range takes, the exported
// file and its message, and the failures that must not report success.

#include "common/session.h"
#include "data/dataset.h"
#include "ledgerfixture.h"
#include "testutil/testutil.h"

#include "aging/sheetreader.h"
#include "output/outputservices.h"
#include "reports/ledger/urepresumentransaccionesempleados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace ledger_fixture;

namespace {

// Name of the workbook the report writes into the environment's documents folder; the export,
// screen, empty and failure tests all look for it there.
const QString kFile = QStringLiteral("resumentransaccionesempleados.xlsx");

// Types both date fields; each test calls it just before clicking btnImprimir, so the range is in
// place when the statement is composed and the dates are checked.
void prepare(QWidget *w, const QString &from, const QString &to)
{
    type(w, QStringLiteral("editnom_fecha_inicio"), from);
    type(w, QStringLiteral("editnom_fecha_fin"), to);
}

} // namespace

class TestResumenTransacciones : public QObject {
    Q_OBJECT

private slots:
    // A skip here skips every test in the class before the environment is built, so m_env stays
    // null; resetting a null unique_ptr in cleanupTestCase does nothing.
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    // Runs before every test function and every data row; the tests then read messages, announced
    // and the documents folder as if only their own clicks produced them.
    void init() { m_env->startTest(); }

    void composedStatement();
    void payrollRunsInRange_data();
    void payrollRunsInRange();
    void exportedFile();
    void oneMessageOnScreen();
    void emptyResult();
    void failedExport();
    void dateChecks_data();
    void dateChecks();
    void fieldsAndActivation();

private:
    // Owns the environment for the whole run: it is built once in initTestCase and destroyed in
    // cleanupTestCase.
    std::unique_ptr<Environment> m_env;
};

void TestResumenTransacciones::composedStatement()
{
    // The filters are filled as raw text. The quote in 0'1 is doubled to '0''1'. The memo lines
    // "L1", "", "L'2" and "" lose their blank lines, and the remaining lines become or'ed
    // loc_codigo conditions inside one pair of parentheses. The dates are bound as :fecha_inicio
    // and :fecha_fin and are not inlined.
    rbi::TfrepResumenTransaccionesEmpleados w;
    // Every filter; the codes are typed without their lookups (a quote).
    w.findChild<QLineEdit *>(QStringLiteral("editttr_codigo"))->setText(QStringLiteral("0'1"));
    w.findChild<QLineEdit *>(QStringLiteral("edittno_codigo"))->setText(QStringLiteral("QU"));
    w.findChild<QLineEdit *>(QStringLiteral("editemp_codigo"))->setText(QStringLiteral("E1"));
    w.findChild<QLineEdit *>(QStringLiteral("editcia_codigo"))->setText(QStringLiteral("01"));
    type(&w, QStringLiteral("memoLocalidad"), QStringLiteral("L1\n\nL'2\n"));
    prepare(&w, QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    // Discards statements recorded while typing (for example, lookups), so the single statement
    // counted after the click is the report's own query.
    m_env->takeStatements();
    click(&w, QStringLiteral("btnImprimir"));

    const auto statements = m_env->takeStatements();
    QCOMPARE(statements.size(), 1);
    QCOMPARE(statements.first().connection, QStringLiteral("puntoventa"));
    const QStringList expected{"select",
                               "cia_codigo,loc_codigo,emp_codigo,ttr_codigo,max(cia_descripcion) cia_descripcion,",
                               "max(loc_descripcion) loc_descripcion,max(emp_nombre_completo) nombre_completo,",
                               "max(emp_cedula) emp_cedula,max(emp_fecha_ingreso) emp_fecha_ingreso,",
                               "max(emp_fecha_salida) emp_fecha_salida,max(ttr_descripcion) ttr_descripcion,",
                               "max(pos_descripcion) pos_descripcion,sum(nom_monto) nom_monto",
                               "from viewnomina",
                               "where nom_fecha_inicio >= :fecha_inicio",
                               "and nom_fecha_fin <= :fecha_fin",
                               "and cia_codigo = '01'",
                               "and (",
                               "loc_codigo = 'L1'",
                               "or loc_codigo = 'L''2'",
                               ")",
                               "and tno_codigo = 'QU'",
                               "and emp_codigo = 'E1'",
                               "and ttr_codigo = '0''1'",
                               "group by emp_codigo,cia_codigo,loc_codigo,ttr_codigo",
                               "order by emp_codigo,cia_codigo,loc_codigo,ttr_codigo"};
    // Comparing line by line makes a failure point at the differing line. Filters appear in the
    // order company, locations, payroll type, employee, transaction type. Descriptive columns use
    // max() and nom_monto is summed per employee, company, location and type.
    QCOMPARE(statements.first().sql.split(QLatin1Char('\n')), expected);
    // No row matches the quoted transaction type.
    QCOMPARE(m_env->messages.messages(),
             QStringList{QStringLiteral("No se encontraron registros. Por favor verifique.")});
}

// Each row lists the expected query rows as "emp/loc/ttr=amount", in the order by sequence. A run
// counts only if it starts on or after from and ends on or before to. For example, with
// 02/01–31/01 the run starting 01/01 fails nom_fecha_inicio >= :fecha_inicio, so only the 16–31
// run remains. Over all of January, E2/L2/01 sums 800 + 800 = 1600.
void TestResumenTransacciones::payrollRunsInRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("rows"); // "emp/loc/ttr=amount"

    QTest::newRow("whole January: both halves")
        << "01/01/2026"
        << "31/01/2026"
        << "01" << QStringList{"E1/L1/01=1000", "E1/L1/10=28.7", "E1/L2/01=1000", "E2/L2/01=1600", "E2/L2/10=23"};
    QTest::newRow("1st to 15th leaves the 16-31 run out")
        << "01/01/2026"
        << "15/01/2026"
        << "01" << QStringList{"E1/L1/01=1000", "E1/L1/10=28.7", "E2/L2/01=800"};
    QTest::newRow("16th to 31st") << "16/01/2026"
                                  << "31/01/2026"
                                  << "01" << QStringList{"E1/L2/01=1000", "E2/L2/01=800", "E2/L2/10=23"};
    QTest::newRow("a run starting before the range is left out")
        << "02/01/2026"
        << "31/01/2026"
        << "01" << QStringList{"E1/L2/01=1000", "E2/L2/01=800", "E2/L2/10=23"};
    QTest::newRow("a run ending after the range is left out")
        << "01/01/2026"
        << "30/01/2026"
        << "01" << QStringList{"E1/L1/01=1000", "E1/L1/10=28.7", "E2/L2/01=800"};
    QTest::newRow("every company") << "01/01/2026"
                                   << "15/01/2026"
                                   << ""
                                   << QStringList{"E1/L1/01=1000", "E1/L1/10=28.7", "E2/L2/01=800", "E9/L1/01=500"};
}

void TestResumenTransacciones::payrollRunsInRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, company);
    QFETCH(QStringList, rows);

    rbi::TfrepResumenTransaccionesEmpleados w;
    // type reports whether the field accepted the text; an empty company must be accepted too, so
    // that the "every company" row runs unfiltered and E9 appears.
    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), company));
    prepare(&w, from, to);
    click(&w, QStringLiteral("btnImprimir"));

    // Reads the report's own dataset after the click. toFirstRow positions it on the first row
    // before iterating. arg(double) prints 1000 as "1000" and 28.7 as "28.7", matching the data
    // strings.
    auto *q = w.findChild<rbi::data::DataSet *>(QStringLiteral("qryTransacciones"));
    QStringList found;
    for (rbi::test::toFirstRow(*q); !q->eof(); q->next())
        found << QStringLiteral("%1/%2/%3=%4")
                     .arg(q->value(QStringLiteral("emp_codigo")).toString(),
                          q->value(QStringLiteral("loc_codigo")).toString(),
                          q->value(QStringLiteral("ttr_codigo")).toString())
                     .arg(q->value(QStringLiteral("nom_monto")).toDouble());
    QCOMPARE(found, rows);
}

void TestResumenTransacciones::exportedFile()
{
    rbi::TfrepResumenTransaccionesEmpleados w;
    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("01")));
    type(&w, QStringLiteral("memoLocalidad"), QStringLiteral("L1\nL2"));
    prepare(&w, QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    click(&w, QStringLiteral("btnImprimir"));

    // The message shows the path with native separators, while announced and aReportName keep the
    // plain path, so both forms are checked.
    const QString path = m_env->documents() + kFile;
    QCOMPARE(m_env->messages.messages(),
             QStringList{QStringLiteral("Archivo generado satisfactoriamente en ") + QDir::toNativeSeparators(path)});
    QCOMPARE(m_env->announced, QStringList{QStringLiteral("archivo: ") + path});
    QCOMPARE(w.aReportName, path);

    const aging_sheet::Sheet sheet = aging_sheet::read(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // The heading: title, filters, date written; a blank row; the column
    // headers (frozen, repeated on every printed page); the rows.
    QCOMPARE(sheet.rows.size(), 10);
    QCOMPARE(sheet.rows[0].value(0).toString(), QStringLiteral("Resumen de Transacciones por Empleados"));
    QVERIFY2(sheet.rows[1].value(0).toString().startsWith(QStringLiteral("Filtros: ")),
             qPrintable(sheet.rows[1].value(0).toString()));
    QVERIFY(sheet.rows[1].value(0).toString().contains(QStringLiteral("Compañía: 01")));
    QVERIFY(sheet.rows[2].value(0).toString().startsWith(QStringLiteral("Emitido el ")));
    // Freezing at A6 keeps sheet rows 0 to 4, the heading through the column headers, in view.
    QCOMPARE(sheet.frozenAt, QStringLiteral("A6"));
    const QStringList headers{
        "CODIGO EMPLEADO", "NOMBRE",        "CEDULA",  "FECHA INGRESO",    "FECHA SALIDA", "CARGO",
        "SUCURSAL",        "No. LOCALIDAD", "EMPRESA", "TIPO TRANSACCION", "MONTO"};
    QStringList header;
    for (const QVariant &cell : sheet.rows[4])
        header << cell.toString();
    QCOMPARE(header, headers);
    // E1 in L1 (before the move) and in L2 (after it): one row per location and type.
    const QVector<QVariant> &first = sheet.rows[5];
    QCOMPARE(first.value(0).toString(), QStringLiteral("E1"));
    QCOMPARE(first.value(1).toString(), QStringLiteral("Ana Pérez"));
    QCOMPARE(first.value(2).toString(), QStringLiteral("001-0000001-1"));
    QCOMPARE(first.value(3).toDate(), QDate(2024, 3, 1));
    // An employee with no departure date gets an empty cell, which reads back as an invalid
    // QVariant rather than as a date.
    QVERIFY(!first.value(4).isValid());
    QCOMPARE(first.value(5).toString(), QStringLiteral("Cajero"));
    QCOMPARE(first.value(6).toString(), QStringLiteral("Tienda Uno"));
    QCOMPARE(first.value(7).toString(), QStringLiteral("L1"));
    QCOMPARE(first.value(8).toString(), QStringLiteral("Comercial Uno"));
    QCOMPARE(first.value(9).toString(), QStringLiteral("Salario"));
    QCOMPARE(first.value(10).toDouble(), 1000.0);
    // Row 7 is E1 after the move to L2; row 8 is E2's summed salary over both halves.
    QCOMPARE(sheet.rows[7].value(6).toString(), QStringLiteral("Tienda Dos"));
    QCOMPARE(sheet.rows[8].value(10).toDouble(), 1600.0);
}

void TestResumenTransacciones::oneMessageOnScreen()
{
    // On screen (not in automation mode) the user is told once where the
    // file is, and the status bar names it.
    QStringList notified;
    // Batch mode is turned off so the on-screen path runs. It is turned back on, with the
    // announcer feeding m_env->announced, right after the click and before any check that could
    // end the test early, so later tests still run in batch mode.
    rbi::output::setBatchMode(false);
    rbi::output::setWrittenFileNotifier([&notified](const QString &path) { notified << path; });
    rbi::TfrepResumenTransaccionesEmpleados w;
    prepare(&w, QStringLiteral("16/01/2026"), QStringLiteral("31/01/2026"));
    click(&w, QStringLiteral("btnImprimir"));
    rbi::output::setWrittenFileNotifier({});
    rbi::output::setBatchMode(true, [this](const QString &line) { m_env->announced << line; });

    const QString path = QDir::toNativeSeparators(m_env->documents() + kFile);
    QCOMPARE(m_env->messages.texts(), QStringList{QStringLiteral("Archivo generado satisfactoriamente en ") + path});
    // The notifier gets exactly one call, with the native-separator path, the same one the message
    // shows.
    QCOMPARE(notified, QStringList{path});
    QVERIFY(QFile::exists(m_env->documents() + kFile));
}

void TestResumenTransacciones::emptyResult()
{
    rbi::TfrepResumenTransaccionesEmpleados w;
    prepare(&w, QStringLiteral("01/06/2026"), QStringLiteral("30/06/2026"));
    click(&w, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.messages(),
             QStringList{QStringLiteral("No se encontraron registros. Por favor verifique.")});
    // With no rows the report stops before exporting: no file is written and nothing is announced.
    QVERIFY(!QFile::exists(m_env->documents() + kFile));
    QVERIFY(m_env->announced.isEmpty());
}

void TestResumenTransacciones::failedExport()
{
    // An earlier file stays as it was when the new one cannot be written.
    const QString path = m_env->documents() + kFile;
    // The export fails here because a directory occupies the workbook's path.
    QDir().mkpath(path); // a folder where the file should go: it cannot be replaced
    rbi::TfrepResumenTransaccionesEmpleados w;
    prepare(&w, QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    click(&w, QStringLiteral("btnImprimir"));

    // A failed write reports exactly one error, no success message and no announcement, and leaves
    // aReportName empty.
    QCOMPARE(m_env->messages.messages(), QStringList{});
    QCOMPARE(m_env->messages.errors().size(), 1);
    QVERIFY(m_env->announced.isEmpty());
    QVERIFY(w.aReportName.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(m_env->documents()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
}

void TestResumenTransacciones::dateChecks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");

    // The "no end" row uses only spaces, so a blank field counts as empty; the invalid-date
    // message quotes the text as typed.
    QTest::newRow("no start") << ""
                              << "31/01/2026"
                              << "Debe especificar una fecha de inicio.";
    QTest::newRow("no end") << "01/01/2026"
                            << "  "
                            << "Debe especificar una fecha de fin.";
    QTest::newRow("not a date") << "01/01/2026"
                                << "32/01/2026"
                                << "'32/01/2026' no es una fecha válida.";
}

void TestResumenTransacciones::dateChecks()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);

    rbi::TfrepResumenTransaccionesEmpleados w;
    prepare(&w, from, to);
    m_env->takeStatements();
    click(&w, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.errors(), QStringList{error});
    // The statements were cleared before the click, so an empty list proves the date checks fail
    // before any query runs.
    QVERIFY(m_env->takeStatements().isEmpty());
}

void TestResumenTransacciones::fieldsAndActivation()
{
    rbi::TfrepResumenTransaccionesEmpleados w;
    // Everything starts empty, also the dates.
    for (const char *field : {"editttr_codigo", "edittno_codigo", "editnom_fecha_inicio", "editnom_fecha_fin",
                              "editemp_codigo", "editcia_codigo"})
        QCOMPARE(text(&w, QString::fromLatin1(field)), QString());

    // Typing a valid code fills its description field from the lookup, which is shown by the next
    // check.
    QVERIFY(type(&w, QStringLiteral("editttr_codigo"), QStringLiteral("10")));
    QCOMPARE(text(&w, QStringLiteral("edittransaccion")), QStringLiteral("AFP"));
    QVERIFY(type(&w, QStringLiteral("edittno_codigo"), QStringLiteral("QU")));
    QCOMPARE(text(&w, QStringLiteral("editTipoNomina")), QStringLiteral("Quincenal"));
    QVERIFY(type(&w, QStringLiteral("editemp_codigo"), QStringLiteral("E2")));
    QCOMPARE(text(&w, QStringLiteral("editempleado")), QStringLiteral("Luis Gómez"));

    // The company check refuses a company that does not exist.
    QVERIFY(!type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("99")));
    QCOMPARE(m_env->messages.errors(), QStringList{QStringLiteral("Compañía no encontrada.")});
    // A rejected company code stays in the field as typed; it is not cleared.
    QCOMPARE(text(&w, QStringLiteral("editcia_codigo")), QStringLiteral("99"));

    // "Limpiar" does nothing.
    click(&w, QStringLiteral("btnLimpiar"));
    QCOMPARE(text(&w, QStringLiteral("editemp_codigo")), QStringLiteral("E2"));

    // Without a session company, each activation warns; the window stays usable.
    m_env->messages.clear();
    // With a session company set, activating shows nothing.
    w.activate();
    QVERIFY(m_env->messages.entries.isEmpty());
    rbi::session().CompaniaActual.clear();
    // Each activation warns again, so two activations give two identical warnings.
    w.activate();
    w.activate();
    const QString warning = QStringLiteral("No ha seleccionado ninguna compañía. Por favor verifique.");
    QCOMPARE(m_env->messages.messages(), (QStringList{warning, warning}));
    m_env->messages.clear();
    // After clearing the company, the report still runs with an explicit company. The transaction
    // and employee codes set above are cleared, so only company, payroll type and dates filter the
    // query.
    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("01")));
    w.findChild<QLineEdit *>(QStringLiteral("editttr_codigo"))->clear();
    w.findChild<QLineEdit *>(QStringLiteral("editemp_codigo"))->clear();
    prepare(&w, QStringLiteral("16/01/2026"), QStringLiteral("31/01/2026"));
    click(&w, QStringLiteral("btnImprimir"));
    // The session company is restored right after the click, before the checks that follow.
    rbi::session().CompaniaActual = QStringLiteral("01");
    QCOMPARE(m_env->messages.errors(), QStringList{});
    // A single announcement shows the file was written once, with no error.
    QCOMPARE(m_env->announced.size(), 1);
}

QTEST_MAIN(TestResumenTransacciones)
#include "tst_resumentransacciones.moc"
