// The income versus budget window on the fixture of forecastfixture.h: the
// composed statement per level, the day limit, the refusals before any SQL,
// the named values and the template's percentages.

#include "forecastfixture.h"
#include "testutil/testutil.h"

#include "reports/budgets/ureporteingresosvsforcast.h"

#include <QtTest>
#include <memory>

using namespace forecast_fixture;
using rbi::TFReporteIngresosvsForcast;

// Drives the income versus budget window through its widgets and print button, then checks what it
// produced: the captured statement, the rows of qryRepDivision, the messages shown, the files
// opened and the spreadsheet written to aReportName. Each test builds a fresh window, and init
// calls startTest on the shared Environment before each test function and each data row. Most
// tests go through run, which always uses year 2026 and differs only in the day text, level and
// month. The composed-statement tests compare fixed lines, the row tests compare fixture amounts,
// and the recalculated-sheet test skips without LibreOffice.
class TestIngresosVsForcast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If this skips, m_env is never built; cleanupTestCase then resets an empty unique_ptr,
        // which does nothing.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    // QtTest calls init before every test function and again before every data row, so each
    // refusal or day row starts from startTest.
    void init() { m_env->startTest(); }

    void statementPerCompany();
    void statementPerDivision();
    void dayLimit_data();
    void dayLimit();
    void rowsPerDivision();
    void refusals_data();
    void refusals();
    void emptyDayIsToday();
    void namedValues_data();
    void namedValues();
    void limpiarKeepsYearMonthAndDay();
    void percentagesAgainstTheBudget();

private:
    // Built once for the whole class in initTestCase and shared by every test; it holds the
    // captured statements, messages and opened files that the checks read.
    std::unique_ptr<Environment> m_env;
    // Helper for every test that prints with the year 2026; the caller picks company and division
    // lookups beforehand, and level 0 is company and 1 division as the tests use them.
    void run(TFReporteIngresosvsForcast &w, const QString &day, int level = 0, const QString &month = "Marzo");
};

void TestIngresosVsForcast::run(TFReporteIngresosvsForcast &w, const QString &day, int level, const QString &month)
{
    setText(&w, "editano", "2026");
    chooseMonth(&w, month);
    setText(&w, "editdia", day);
    setRadio(&w, "rggrupo", level);
    // Fields are set first and the click comes last; the statement and the opened file are checked
    // only after this call.
    w.btnImprimirClick();
}

void TestIngresosVsForcast::statementPerCompany()
{
    TFReporteIngresosvsForcast w;
    choose(w.lookups.dblcompania, "01");
    // Level 0 is the company level, so the chosen division 01 must not reach the statement: the
    // tail below expects only the company filter.
    choose(w.lookups.dbldivision, "01"); // not a filter per company
    run(w, "10");
    QCOMPARE(m_env->messages.texts(), QStringList());
    // sql is the statement as a list of lines, so mid, indexOf and count below address whole lines
    // rather than substrings.
    const QStringList sql = m_env->lastOver("viewpresupuesto_ingreso");
    // The month name picks the budget columns (Marzo gives total_presupuesto_Marzo and so on),
    // while the same month as a number and the day bound the actuals: Marzo with day 10 gives "and
    // mes = 3" and "and dia <= 10".
    QCOMPARE(
        sql.mid(0, 11),
        (QStringList{"select pre.cia_codigo,pre.cia_Descripcion,", "pre.total_presupuesto_Marzo total_presupuesto,",
                     "pre.monto_contado_Marzo monto_contado,", "pre.monto_inicial_Marzo monto_inicial,",
                     "pre.monto_cobro_Marzo monto_cobro,", "pre.monto_mora_Marzo monto_mora,",
                     "(select sum(cxc_monto_original) from viewingreso", "where cia_codigo = pre.cia_codigo",
                     "and ano = 2026", "and dia <= 10", "and mes = 3) monto_total_ejecutado,"}));
    // The returns sub-select is found by its first line, not by a fixed position, so this check
    // does not depend on how many columns come before it.
    const int returns = sql.indexOf("(select sum(dev_neto) from viewdevoluciones_ventas");
    // Cash returns count only active returns that do not affect receivables, from locations marked
    // for statistics.
    QCOMPARE(sql.mid(returns, 8),
             (QStringList{"(select sum(dev_neto) from viewdevoluciones_ventas", "where cia_codigo = pre.cia_codigo",
                          "and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'", "and loc_indicador_estadisticas = 'S'",
                          "and ano = 2026", "and dia <= 10", "and mes = 3) monto_devuelto_contado_ejecutado,"}));
    // The last eight lines close the last actual column and then give the from, the year and
    // company filters and the order; no division filter appears at this level.
    QCOMPARE(sql.mid(sql.size() - 8),
             (QStringList{"and cxc_estado = 'A'", "and ano = 2026", "and dia <= 10",
                          "and mes = 3) monto_mora_legal_ndc", " from viewpresupuesto_ingreso pre",
                          "where pre.ano = 2026", "and pre.cia_codigo = '01'", "order by pre.cia_codigo"}));
    // Twelve correlated sub-selects, one per actual column, the same twelve that dayLimit reads by
    // name.
    QCOMPARE(sql.filter(QRegularExpression("^\\(select sum\\(")).size(), 12);
    // Exactly one file is opened, named for the company level.
    QCOMPARE(m_env->opened, QStringList{m_env->documents() + "Presupuesto de Ingresos vs Forcast Compania.xlsx"});
}

void TestIngresosVsForcast::statementPerDivision()
{
    TFReporteIngresosvsForcast w;
    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dbldivision, "02");
    // Level 1 is the division level; Septiembre gives mes = 9, and the day "07" keeps its leading
    // zero in "dia <= 07".
    run(w, "07", 1, "Septiembre");
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QStringList sql = m_env->lastOver("viewpresupuesto_ingreso_division");
    QCOMPARE(sql.mid(0, 7),
             (QStringList{"select pre.cia_codigo,pre.div_codigo,pre.cia_Descripcion,pre.div_descripcion,",
                          "pre.total_presupuesto_division_Septiembre total_presupuesto_division,",
                          "pre.monto_contado_division_Septiembre monto_contado_division,",
                          "pre.monto_inicial_division_Septiembre monto_inicial_division,",
                          "pre.monto_cobro_division_Septiembre monto_cobro_division,",
                          "pre.monto_mora_division_Septiembre monto_mora_division,",
                          "(select sum(cxc_monto_original) from viewingreso"}));
    const int returns = sql.indexOf("(select sum(dev_neto) from viewdevoluciones_ventas");
    // At division level the returns sub-select has nine lines: it adds the division correlation,
    // and its conditions come in a different order than at company level.
    QCOMPARE(sql.mid(returns, 9),
             (QStringList{"(select sum(dev_neto) from viewdevoluciones_ventas", "where cia_codigo = pre.cia_codigo",
                          "and div_codigo = pre.div_codigo", "and loc_indicador_estadisticas = 'S'",
                          "and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'", "and ano = 2026", "and dia <= 07",
                          "and mes = 9) monto_devuelto_contado_ejecutado,"}));
    // Every one of the twelve sub-selects correlates on the division as well as the company.
    QCOMPARE(sql.count("and div_codigo = pre.div_codigo"), 12);
    // Both the company and the division filters appear here, unlike the company level, where the
    // division is ignored.
    QCOMPARE(
        sql.mid(sql.size() - 5),
        (QStringList{" from viewpresupuesto_ingreso_division pre", "where pre.ano = 2026", "and pre.cia_codigo = '01'",
                     "and pre.div_codigo = '02'", "order by pre.cia_codigo,pre.div_codigo"}));
    QCOMPARE(m_env->opened, QStringList{m_env->documents() + "Presupuesto de Ingresos vs Forcast Division.xlsx"});
}

void TestIngresosVsForcast::dayLimit_data()
{
    // Company 01, Marzo 2026 (see the fixture): columns total, cash, cash
    // returns, initial, ordinary collection and charge, legal collection and
    // charge, NDC ordinary / its charge / legal / its charge; -1 for null
    // (no movement of that kind at all; a movement of another amount kind
    // counts as 0).
    QTest::addColumn<QString>("day");
    QTest::addColumn<QList<double>>("expected");
    // Day 9 against day 10 shows the limit is inclusive: the total grows from 150 to 700 only when
    // day 10 is allowed, and legal collection goes from null to 300.
    QTest::newRow("day 9") << "9" << QList<double>{150, 100, 10, 50, 0, 0, -1, -1, 63, 7, 36, 4};
    QTest::newRow("day 10") << "10" << QList<double>{700, 100, 10, 50, 200, 20, 300, 30, 63, 7, 36, 4};
    QTest::newRow("day 11") << "11" << QList<double>{1700, 1100, 10, 50, 200, 20, 300, 30, 63, 7, 36, 4};
    // From day 11 to day 31 only NDC ordinary changes (63 to 1063), so that movement falls after
    // day 11.
    QTest::newRow("day 31") << "31" << QList<double>{1700, 1100, 10, 50, 200, 20, 300, 30, 1063, 7, 36, 4};
    // The day " 2 " carries spaces and is still accepted as day 2; by then only total, initial and
    // the zero ordinary columns have values.
    QTest::newRow("day 2") << " 2 " << QList<double>{50, 0, -1, 50, 0, 0, -1, -1, -1, -1, -1, -1};
}

void TestIngresosVsForcast::dayLimit()
{
    QFETCH(QString, day);
    QFETCH(QList<double>, expected);
    TFReporteIngresosvsForcast w;
    choose(w.lookups.dblcompania, "01");
    run(w, day);
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QStringList columns{"monto_total_ejecutado",
                              "monto_contado_ejecutado",
                              "monto_devuelto_contado_ejecutado",
                              "monto_inicial_ejecutado",
                              "monto_cobro_ejecutado",
                              "monto_mora_ejecutado",
                              "monto_cobro_legal_ejecutado",
                              "monto_mora_legal_ejecutado",
                              "monto_ndc",
                              "monto_mora_ndc",
                              "monto_legal_ndc",
                              "monto_mora_legal_ndc"};
    // The company level is read through qryRepDivision as well; the fixture yields one row for
    // company 01.
    const QList<QVariantMap> rows = rowsOf(w.qryRepDivision, columns);
    QCOMPARE(rows.size(), 1);
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant value = rows[0][columns[i]];
        // A negative expectation means the column must be null; other values are compared with a
        // 1e-9 tolerance because amounts arrive as doubles.
        if (expected[i] < 0)
            QVERIFY2(value.isNull(), qPrintable(columns[i]));
        else
            QVERIFY2(qAbs(value.toDouble() - expected[i]) < 1e-9, qPrintable(columns[i] + ": " + value.toString()));
    }
}

void TestIngresosVsForcast::rowsPerDivision()
{
    // Every budgeted division of the year, also one without locations or
    // movements (01/03, null actuals); none of company 03 (no budget).
    TFReporteIngresosvsForcast w;
    // No lookup is chosen, so division level returns every budgeted division of 2026.
    run(w, "10", 1);
    const QList<QVariantMap> rows = rowsOf(
        w.qryRepDivision, {"cia_codigo", "div_codigo", "total_presupuesto_division", "monto_total_ejecutado"});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0]["div_codigo"].toString(), "01");
    // Division 01 of company 01 ran 650 against a budget of 600 by day 10.
    QCOMPARE(rows[0]["monto_total_ejecutado"].toDouble(), 650.0);
    QCOMPARE(rows[0]["total_presupuesto_division"].toDouble(), 600.0);
    QCOMPARE(rows[1]["monto_total_ejecutado"].toDouble(), 50.0);
    QCOMPARE(rows[2]["div_codigo"].toString(), "03");
    // Division 03 has a row from its budget but null actuals, because no movement matches it.
    QVERIFY(rows[2]["monto_total_ejecutado"].isNull());
}

void TestIngresosVsForcast::refusals_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("message");
    // One message covers zero, 32, a letter, a quote and a minus sign: the day must be a whole
    // number from 1 to 31.
    const QString badDay = "El día debe ser un número entero entre 1 y 31.";
    QTest::newRow("empty year") << ""
                                << "Marzo"
                                << "10"
                                << "STOP!!! Debe digiar un año.";
    QTest::newRow("no month") << "2026"
                              << ""
                              << "10"
                              << "STOP!!! Debe seleccionar un mes.";
    QTest::newRow("day 0") << "2026"
                           << "Marzo"
                           << "0" << badDay;
    QTest::newRow("day 32") << "2026"
                            << "Marzo"
                            << "32" << badDay;
    QTest::newRow("day with a letter") << "2026"
                                       << "Marzo"
                                       << "1o" << badDay;
    QTest::newRow("day with a quote") << "2026"
                                      << "Marzo"
                                      << "1'" << badDay;
    QTest::newRow("negative day") << "2026"
                                  << "Marzo"
                                  << "-1" << badDay;
}

void TestIngresosVsForcast::refusals()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, message);
    TFReporteIngresosvsForcast w;
    // Drains the statements issued while the window was built, so the takeTexts after printing
    // sees only what the print click issued.
    m_env->takeTexts(); // the company list
    setText(&w, "editano", year);
    // For the empty month row nothing is chosen, leaving the month unselected.
    if (!month.isEmpty())
        chooseMonth(&w, month);
    setText(&w, "editdia", day);
    w.btnImprimirClick();
    // Each refusal shows exactly its one message.
    QCOMPARE(m_env->messages.texts(), QStringList{message});
    // No statement was issued, so the refusal happens before any SQL.
    QCOMPARE(m_env->takeTexts(), QStringList());
    QVERIFY(m_env->opened.isEmpty());
}

void TestIngresosVsForcast::emptyDayIsToday()
{
    TFReporteIngresosvsForcast w;
    // A day of only blanks is replaced by today's day as two digits, both in the day field and in
    // the statement.
    run(w, "  ");
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QString today = QDate::currentDate().toString("dd");
    QCOMPARE(w.dia.edit()->text(), today);
    QVERIFY(m_env->lastOver("viewpresupuesto_ingreso").contains("and dia <= " + today));
}

void TestIngresosVsForcast::namedValues_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("businessDays");
    // Marzo has 21 business days in the fixture.
    QTest::newRow("Marzo per company") << "Marzo" << 0 << 21.0;
    // Abril has no business-day row, and the sheet shows 24 for it.
    QTest::newRow("Abril has no row: 24") << "Abril" << 1 << 24.0;
}

void TestIngresosVsForcast::namedValues()
{
    QFETCH(QString, month);
    QFETCH(int, level);
    QFETCH(double, businessDays);
    TFReporteIngresosvsForcast w;
    run(w, "05", level, month);
    QCOMPARE(m_env->messages.texts(), QStringList());
    const aging_sheet::Sheet sheet = aging_sheet::read(w.aReportName);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // The heading in row 1, column A repeats the day exactly as typed, "05" with its zero.
    QCOMPARE(sheet.cell(1, 0).toString(), "Mes: " + month + " 2026 - del día 1 hasta el día 05");
    // findRow gives -1 when the label is absent, so > 0 also rules out the title row.
    const int row = sheet.findRow("Días hábiles del mes");
    QVERIFY(row > 0);
    // The count sits in column C of the labelled row.
    QCOMPARE(sheet.cell(row, 2).toDouble(), businessDays);
}

void TestIngresosVsForcast::limpiarKeepsYearMonthAndDay()
{
    TFReporteIngresosvsForcast w;
    setText(&w, "editano", "2025");
    chooseMonth(&w, "Mayo");
    setText(&w, "editdia", "15");
    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dbldivision, "01");
    // Clearing must drop the company and division but leave year, month and day for the next
    // print.
    w.btnLimpiarClick();
    QVERIFY(!w.lookups.companyChosen() && !w.lookups.divisionChosen());
    QCOMPARE(w.ano.text(), "2025");
    QCOMPARE(w.mes.name(), "Mayo");
    QCOMPARE(w.dia.edit()->text(), "15");
    // The level reads 1 after clearing although the test never set it.
    QCOMPARE(w.niveles.index(), 1);
}

void TestIngresosVsForcast::percentagesAgainstTheBudget()
{
    TFReporteIngresosvsForcast w;
    run(w, "10");
    // recalculated evaluates the template's formulas; when LibreOffice is missing it reports "sin
    // LibreOffice" and the test skips.
    const aging_sheet::Sheet sheet = recalculated(w.aReportName);
    if (sheet.error == QLatin1String("sin LibreOffice"))
        QSKIP("LibreOffice is not installed");
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Columns: C budget, D actual, E %, F cash budget, G cash net of
    // returns, H %, ... M collections (ordinary, legal, NDC), N %.
    const int uno = sheet.findRow("Comercial Uno");
    QVERIFY(uno > 0);
    QCOMPARE(sheet.cell(uno, 2).toDouble(), 1000.0);
    // Actual total 700 against budget 1000 gives 0.7 in column E, the day 10 total from dayLimit.
    QCOMPARE(sheet.cell(uno, 3).toDouble(), 700.0);
    QVERIFY(qAbs(sheet.cell(uno, 4).toDouble() - 0.7) < 1e-9);
    // Cash net of returns is 100 minus 10, i.e. 90, against a cash budget of 400, giving 0.225 in
    // column H.
    QCOMPARE(sheet.cell(uno, 6).toDouble(), 90.0);
    QVERIFY(qAbs(sheet.cell(uno, 7).toDouble() - 90.0 / 400.0) < 1e-9);
    // Collections add ordinary 200, legal 300, NDC ordinary 63 and NDC legal 36, i.e. 599.
    QCOMPARE(sheet.cell(uno, 12).toDouble(), 200.0 + 300.0 + 63.0 + 36.0);
    // A budget of 0 and no movements: blank percentages, zero actuals.
    const int tres = sheet.findRow("Importadora Tres");
    QVERIFY(tres > 0);
    // Columns E, H, K, N and Q hold the five percentages; each must be blank or absent for a zero
    // budget.
    for (int column : {4, 7, 10, 13, 16})
        QVERIFY2(!sheet.cell(tres, column).isValid() || sheet.cell(tres, column).toString().isEmpty(),
                 qPrintable(sheet.cell(tres, column).toString()));
    // No cell may start with '#', so no formula produced a spreadsheet error value anywhere in the
    // sheet.
    for (const auto &row : sheet.rows)
        for (const QVariant &cell : row)
            QVERIFY2(!cell.toString().startsWith('#'), qPrintable(cell.toString()));
}

QTEST_MAIN(TestIngresosVsForcast)
#include "tst_ingresosvsforcast.moc"
