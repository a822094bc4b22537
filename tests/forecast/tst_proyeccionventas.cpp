// The sales projection window on the fixture of forecastfixture.h: the
// statement as composed, the refusals before any SQL, the rows and the day
// counts handed to the template.

#include "forecastfixture.h"
#include "testutil/testutil.h"

#include "reports/sales/urepproyeccionventas.h"

#include <QtTest>
#include <memory>

using namespace forecast_fixture;
using rbi::TfRepProyeccionVentas;

// Drives the sales projection window: it sets the year, the company and division lookups and the
// month, presses print, then checks the statement, the rows of qryDatos, the messages, the opened
// file and the written sheet. The static diasTranscurridos is tested directly with fixed dates,
// and the sheet checks call it with today's date to get their expected values, so they hold on any
// day the suite runs. Refusals must leave no statement, no opened file and an empty aReportName.
// The formula checks use a recalculated sheet and skip without LibreOffice.
class TestProyeccionVentas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If this skips, m_env stays empty and cleanupTestCase's reset does nothing.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    // Runs before each test function and each data row.
    void init() { m_env->startTest(); }

    void statementOfADivision();
    void rowsFollowTheSales();
    void refusalsBeforeAnySql_data();
    void refusalsBeforeAnySql();
    void dayCountsInTheSheet_data();
    void dayCountsInTheSheet();
    void daysElapsed_data();
    void daysElapsed();
    void limpiarClearsOnlyTheLookups();
    void projectionAndPercentages();

private:
    std::unique_ptr<Environment> m_env;
};

void TestProyeccionVentas::statementOfADivision()
{
    TfRepProyeccionVentas w;
    setText(&w, "editano", "2026");
    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dbldivision, "02");
    // The month chosen gives the suffix of every sales and budget column, here _Marzo.
    chooseMonth(&w, "Marzo");
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    // The statement includes an empty line after the last column and a leading space before
    // "from"; both are part of the expected text.
    const QStringList expected{
        "select f.ano,f.cia_codigo,f.cia_descripcion,f.div_codigo,f.div_descripcion,",
        "f.fac_subtotal_Marzo fac_subtotal,",
        "f.fac_subtotal_contado_Marzo fac_subtotal_contado,",
        "f.fac_subtotal_credito_Marzo fac_subtotal_credito,",
        "f.fac_neto_Marzo fac_neto,",
        "f.fac_neto_contado_Marzo fac_neto_contado,",
        "f.fac_neto_credito_Marzo fac_neto_credito,",
        "f.fac_costo_Marzo fac_costo,",
        "f.fac_costo_contado_Marzo fac_costo_contado,",
        "f.fac_costo_credito_Marzo fac_costo_credito,",
        "p.total_presupuesto_division_Marzo total_presupuesto,",
        "p.monto_credito_division_Marzo total_presupuesto_credito,",
        "p.monto_contado_division_Marzo total_presupuesto_contado",
        "",
        " from viewfactura_resumen_mes_division f left join ",
        "viewpresupuesto_venta_division p on ",
        "f.cia_codigo = p.cia_codigo and f.div_codigo = p.div_codigo and f.ano = p.ano",
        "where f.ano = 2026",
        "and f.cia_codigo = '01'",
        "and f.div_codigo = '02'",
        "order by f.cia_codigo,f.div_codigo",
    };
    // Full equality, so any added, dropped or reordered line fails.
    QCOMPARE(m_env->lastOver("viewfactura_resumen_mes_division"), expected);
    QCOMPARE(m_env->opened,
             QStringList{m_env->documents() + "Proyeccion de ventas por division Incluyendo Itbis.xlsx"});
    // aReportName holds the same path as the opened file, and the sheet checks read from it.
    QCOMPARE(w.aReportName, m_env->opened.value(0));
    // The heading names the choices the rows were selected with.
    const aging_sheet::Sheet sheet = aging_sheet::read(w.aReportName);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Row 3 names the choices by description: company 01 as Comercial Uno and division 02 as Sur.
    const QString filtros = sheet.cell(2, 0).toString();
    QVERIFY2(filtros.startsWith("Filtros: ") && filtros.contains("Compañía: Comercial Uno")
                 && filtros.contains("División: Sur") && filtros.contains("Mes: Marzo"),
             qPrintable(filtros));

    // Format 1 switches the file name to "SIN Itbis"; the second print appends to opened, hence
    // value(1).
    setRadio(&w, "rgtipo", 1);
    w.btnImprimirClick();
    QCOMPARE(m_env->opened.value(1), m_env->documents() + "Proyeccion de ventas por division SIN Itbis.xlsx");
}

void TestProyeccionVentas::rowsFollowTheSales()
{
    // Every division of every company with sales in the year; a division
    // with a budget and no sales (01/03) is absent, one with sales and no
    // budget (02/01, 03/01) has null budget columns; 2025 stays out.
    TfRepProyeccionVentas w;
    setText(&w, "editano", "2026");
    chooseMonth(&w, "Marzo");
    w.btnImprimirClick();
    // No lookup chosen, so every division with 2026 sales comes back, ordered by company and
    // division.
    const QList<QVariantMap> rows = rowsOf(
        w.qryDatos,
        {"cia_codigo", "div_codigo", "fac_neto", "fac_neto_contado", "total_presupuesto", "total_presupuesto_credito"});
    QCOMPARE(rows.size(), 4);
    const QStringList keys{"01/01", "01/02", "02/01", "03/01"};
    const QList<double> neto{3540, 118, 500, 1000};
    const QList<QVariant> budget{3000.0, 800.0, QVariant(), QVariant()};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i]["cia_codigo"].toString() + "/" + rows[i]["div_codigo"].toString(), keys[i]);
        QCOMPARE(rows[i]["fac_neto"].toDouble(), neto[i]);
        QCOMPARE(rows[i]["total_presupuesto"].isNull(), budget[i].isNull());
        if (!budget[i].isNull())
            QCOMPARE(rows[i]["total_presupuesto"].toDouble(), budget[i].toDouble());
    }
    // Of the 3000 budgeted for 01/01, 1800 is credit.
    QCOMPARE(rows[0]["total_presupuesto_credito"].toDouble(), 1800.0);
}

void TestProyeccionVentas::refusalsBeforeAnySql_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("message");
    // Blanks count as an empty year.
    QTest::newRow("empty year") << "  "
                                << "Marzo"
                                << "STOP!!! Debe digiar un año.";
    // A year with a letter gets its own message, distinct from the empty one.
    QTest::newRow("year not a number") << "20x6"
                                       << "Marzo"
                                       << "El año debe ser un número de cuatro dígitos.";
    QTest::newRow("no month") << "2026"
                              << ""
                              << "STOP!!! Debe seleccionar un mes.";
}

void TestProyeccionVentas::refusalsBeforeAnySql()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, message);
    TfRepProyeccionVentas w;
    // Drains the lookup statements from construction, so the takeTexts after printing sees only
    // what print issued.
    m_env->takeTexts(); // the company list
    setText(&w, "editano", year);
    if (!month.isEmpty())
        chooseMonth(&w, month);
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList{message});
    QCOMPARE(m_env->takeTexts(), QStringList());
    QVERIFY(m_env->opened.isEmpty());
    // A refused print leaves no report path behind.
    QVERIFY(w.aReportName.isEmpty());
}

void TestProyeccionVentas::dayCountsInTheSheet_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("month_number");
    QTest::addColumn<double>("businessDays");
    QTest::newRow("month with business days") << "2026"
                                              << "Marzo" << 3 << 21.0;
    QTest::newRow("month without a row: 24") << "2026"
                                             << "Abril" << 4 << 24.0;
    // December 2025 checks that the count follows the year entered, not only the month.
    QTest::newRow("a year back") << "2025"
                                 << "Diciembre" << 12 << 22.0;
}

void TestProyeccionVentas::dayCountsInTheSheet()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(int, month_number);
    QFETCH(double, businessDays);
    TfRepProyeccionVentas w;
    setText(&w, "editano", year);
    chooseMonth(&w, month);
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    const aging_sheet::Sheet sheet = aging_sheet::read(w.aReportName);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Row 4: "Días transcurridos" C4, "Días del mes" E4, "Días hábiles" G4.
    const QDate today = QDate::currentDate();
    QCOMPARE(sheet.cell(3, 2).toDouble(),
             double(TfRepProyeccionVentas::diasTranscurridos(year.toInt(), month_number, today)));
    QCOMPARE(sheet.cell(3, 4).toDouble(), double(QDate(year.toInt(), month_number, 1).daysInMonth()));
    QCOMPARE(sheet.cell(3, 6).toDouble(), businessDays);
    // The heading names month and year only, with no day range.
    QCOMPARE(sheet.cell(1, 0).toString(), "Mes: " + month + " " + year);
}

void TestProyeccionVentas::daysElapsed_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days");
    // In the current month the count is today's day: 12.
    QTest::newRow("current month") << 2026 << 12 << QDate(2026, 12, 12) << 12;
    // A past month counts all its days: November has 30.
    QTest::newRow("past month: all of it") << 2026 << 11 << QDate(2026, 12, 12) << 30;
    // A month after today counts 0.
    QTest::newRow("future month: none") << 2027 << 1 << QDate(2026, 12, 12) << 0;
    QTest::newRow("same month a year back") << 2025 << 12 << QDate(2026, 12, 12) << 31;
    // Across the year boundary December 2026 is already past on 5 January 2027, so all 31 days
    // count.
    QTest::newRow("rollover: December seen in January") << 2026 << 12 << QDate(2027, 1, 5) << 31;
    QTest::newRow("rollover: January itself") << 2027 << 1 << QDate(2027, 1, 5) << 5;
    // February 2024 is a leap month and counts 29.
    QTest::newRow("leap February") << 2024 << 2 << QDate(2026, 12, 12) << 29;
    // On the first of the month the count is 1, so today itself counts as elapsed.
    QTest::newRow("first day of the month") << 2026 << 12 << QDate(2026, 12, 1) << 1;
}

void TestProyeccionVentas::daysElapsed()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, today);
    QFETCH(int, days);
    QCOMPARE(TfRepProyeccionVentas::diasTranscurridos(year, month, today), days);
}

void TestProyeccionVentas::limpiarClearsOnlyTheLookups()
{
    TfRepProyeccionVentas w;
    setText(&w, "editano", "2025");
    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dbldivision, "01");
    chooseMonth(&w, "Junio");
    // Clearing drops the company and division but keeps year 2025 and Junio.
    w.btnLimpiarClick();
    QVERIFY(!w.lookups.companyChosen());
    QVERIFY(!w.lookups.divisionChosen());
    QCOMPARE(w.ano.text(), "2025");
    QCOMPARE(w.mes.name(), "Junio");
    w.btnImprimirClick();
    const QStringList sql = m_env->lastOver("viewfactura_resumen_mes_division");
    // The next print carries no company filter and still uses 2025.
    QVERIFY(!sql.join('\n').contains("and f.cia_codigo"));
    QVERIFY(sql.contains("where f.ano = 2025"));
}

void TestProyeccionVentas::projectionAndPercentages()
{
    TfRepProyeccionVentas w;
    setText(&w, "editano", "2026");
    chooseMonth(&w, "Marzo");
    w.btnImprimirClick();
    const aging_sheet::Sheet sheet = recalculated(w.aReportName);
    if (sheet.error == QLatin1String("sin LibreOffice"))
        QSKIP("LibreOffice is not installed");
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Columns: E sales so far, G projection, H budget, I % done, J % projected.
    const int elapsed = TfRepProyeccionVentas::diasTranscurridos(2026, 3, QDate::currentDate());
    const int norte = sheet.findRow("Norte");
    QVERIFY(norte > 0);
    QCOMPARE(sheet.cell(norte, 4).toDouble(), 3540.0);
    QCOMPARE(sheet.cell(norte, 7).toDouble(), 3000.0);
    // Sales 3540 against budget 3000 give 1.18 done.
    QVERIFY(qAbs(sheet.cell(norte, 8).toDouble() - 1.18) < 1e-9);
    // The projection is sales per elapsed day times 31, the days of March; it is checked only once
    // days have elapsed, to avoid dividing by zero.
    if (elapsed > 0) {
        QVERIFY(qAbs(sheet.cell(norte, 6).toDouble() - 3540.0 / elapsed * 31) < 1e-6);
        QVERIFY(qAbs(sheet.cell(norte, 9).toDouble() - 3540.0 / elapsed * 31 / 3000.0) < 1e-9);
    }
    // No budget: blank percentages, never an error value.
    const int central = sheet.findRow("Central");
    QVERIFY(central > 0);
    // Central has no budget, so both percentages must be blank or absent.
    QVERIFY(!sheet.cell(central, 8).isValid() || sheet.cell(central, 8).toString().isEmpty());
    QVERIFY(!sheet.cell(central, 9).isValid() || sheet.cell(central, 9).toString().isEmpty());
    // Per company: 01 adds Norte and Sur (3658 against 3800); 03 (USD) stands alone.
    const int uno = sheet.findRow("Total compañía Comercial Uno");
    // Company 01's total adds Norte 3540 and Sur 118 into 3658, against 3000 plus 800 budgeted.
    QCOMPARE(sheet.cell(uno, 4).toDouble(), 3658.0);
    QCOMPARE(sheet.cell(uno, 7).toDouble(), 3800.0);
    QVERIFY(qAbs(sheet.cell(uno, 8).toDouble() - 3658.0 / 3800.0) < 1e-9);
    // Company 03 gets its own total of 1000, and findRow returning -1 shows no grand total adds
    // companies together.
    QCOMPARE(sheet.cell(sheet.findRow("Total compañía Importadora Tres"), 4).toDouble(), 1000.0);
    QCOMPARE(sheet.findRow("Total general"), -1);
    for (const auto &row : sheet.rows)
        for (const QVariant &cell : row)
            QVERIFY2(!cell.toString().startsWith('#'), qPrintable(cell.toString()));
}

QTEST_MAIN(TestProyeccionVentas)
#include "tst_proyeccionventas.moc"
