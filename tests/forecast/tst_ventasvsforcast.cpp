// The sales versus budget window on the fixture of forecastfixture.h: the
// composed statements per level, the budget of a location budgeted under two
// divisions, the order of the group level, the named values and the
// template's percentages and company totals.

#include "forecastfixture.h"
#include "testutil/testutil.h"

#include "reports/sales/ureporteventasvsforcast.h"

#include <QtTest>
#include <memory>

using namespace forecast_fixture;
using rbi::TFReporteVentasvsForcast;

namespace {

// Tests of the sales versus budget window. Each test sets the year, optional company, division and
// group lookups, and a level and format on the rggrupo and rgtipo radios, using this enum's order
// 0 to 3 as the level index, then presses print. Every successful print issues exactly two
// statements, returns first and sales second. The tests check their lines, the rows of
// qryRepLocalidad, the opened file names and the written or recalculated sheet. The statement
// tests drain the lookup statements issued at construction before printing, so takeTexts returns
// only the two from print.
enum Level { Compania, Division, Localidad, GrupoLocalidad };

} // namespace

class TestVentasVsForcast : public QObject {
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

    void statementAtDivisionLevel();
    void filtersPerLevel_data();
    void filtersPerLevel();
    void locationBudgetedUnderTwoDivisions();
    void groupLevelKeepsGroupsTogether();
    void budgetAndSalesWithoutTheOther();
    void anotherYear();
    void outputFiles_data();
    void outputFiles();
    void refusedYear_data();
    void refusedYear();
    void limpiar();
    void percentagesAndCompanyTotals();

private:
    std::unique_ptr<Environment> m_env;
};

void TestVentasVsForcast::statementAtDivisionLevel()
{
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    choose(w.lookups.dblcompania, "01");
    // No level is set; the expected statements are over the division views, and the chosen group
    // G1 must not appear in them.
    choose(w.lookups.dblgrupolocalidad, "G1");
    m_env->takeTexts(); // the lookup lists
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QStringList statements = m_env->takeTexts();
    // Exactly two statements: returns first, sales second.
    QCOMPARE(statements.size(), 2);
    // Returns first; the group is not a filter of this level.
    QCOMPARE(statements[0].split('\n'),
             (QStringList{"select * from viewdevolucion_resumen_mes_division", "where ano = 2026",
                          "and cia_codigo = '01'", "order by cia_codigo,div_codigo"}));
    // The sales statement selects f.* and then one correlated budget sub-select per month and
    // column.
    const QStringList sales = statements[1].split('\n');
    QCOMPARE(
        sales.mid(0, 8),
        (QStringList{"select f.*,", "(select p.total_presupuesto_division_Enero",
                     "from viewpresupuesto_venta_division p", "where p.ano = 2026", "and p.cia_codigo = f.cia_codigo",
                     "and p.div_codigo = f.div_codigo", ") total_presupuesto_division_Enero", ","}));
    // There are 36 sub-selects, 12 months times three columns (total, credit, cash), separated by
    // 35 lines holding only a comma.
    QCOMPARE(sales.filter(QRegularExpression("^\\(select ")).size(), 36);
    QCOMPARE(sales.count(","), 35);
    // Credit after total, cash last; the last column carries no comma.
    QVERIFY(sales.indexOf("(select p.monto_credito_division_Enero")
            > sales.indexOf(") total_presupuesto_division_Diciembre"));
    QCOMPARE(sales.mid(sales.size() - 6),
             (QStringList{"and p.div_codigo = f.div_codigo", ") monto_contado_division_Diciembre",
                          " from viewfactura_resumen_mes_division f", "where f.ano = 2026", "and f.cia_codigo = '01'",
                          "order by f.cia_codigo,f.div_codigo"}));
    // Line count: 1 for "select f.*," plus 36 sub-selects of 6 lines, plus 35 commas, plus 4
    // closing lines for from, year, company and order: 256.
    QCOMPARE(sales.size(), 1 + 36 * 6 + 35 + 4);
}

void TestVentasVsForcast::filtersPerLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("returns");
    QTest::addColumn<QStringList>("salesTail");
    // At company level the chosen division and group are dropped from both statements.
    QTest::newRow("company: division and group ignored")
        << int(Compania)
        << QStringList{"select * from viewdevolucion_resumen_mes_compania", "where ano = 2026", "and cia_codigo = '01'",
                       "order by cia_codigo"}
        << QStringList{" from viewfactura_resumen_mes_compania f", "where f.ano = 2026", "and f.cia_codigo = '01'",
                       "order by f.cia_codigo"};
    // At location level every filter applies, and locations are ordered by their upper-cased name
    // before the group.
    QTest::newRow("location: every filter")
        << int(Localidad)
        << QStringList{"select * from viewdevolucion_resumen_mes_localidad",
                       "where ano = 2026",
                       "and cia_codigo = '01'",
                       "and div_codigo = '01'",
                       "and glo_codigo = 'G1'",
                       "order by cia_codigo,div_codigo,upper(loc_descripcion),glo_codigo"}
        << QStringList{" from viewfactura_resumen_mes_localidad f",
                       "where f.ano = 2026",
                       "and f.cia_codigo = '01'",
                       "and f.div_codigo = '01'",
                       "and f.glo_codigo = 'G1'",
                       "order by f.cia_codigo,f.div_codigo,upper(f.loc_descripcion),f.glo_codigo"};
    // The group level uses the same location views but orders by group before the name, which
    // keeps each group's locations together.
    QTest::newRow("group: ordered by group, then name")
        << int(GrupoLocalidad)
        << QStringList{"select * from viewdevolucion_resumen_mes_localidad",
                       "where ano = 2026",
                       "and cia_codigo = '01'",
                       "and div_codigo = '01'",
                       "and glo_codigo = 'G1'",
                       "order by cia_codigo,glo_codigo,upper(loc_descripcion)"}
        << QStringList{" from viewfactura_resumen_mes_localidad f",
                       "where f.ano = 2026",
                       "and f.cia_codigo = '01'",
                       "and f.div_codigo = '01'",
                       "and f.glo_codigo = 'G1'",
                       "order by f.cia_codigo,f.glo_codigo,upper(f.loc_descripcion)"};
}

void TestVentasVsForcast::filtersPerLevel()
{
    QFETCH(int, level);
    QFETCH(QStringList, returns);
    QFETCH(QStringList, salesTail);
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dbldivision, "01");
    choose(w.lookups.dblgrupolocalidad, "G1");
    setRadio(&w, "rggrupo", level);
    m_env->takeTexts(); // the lookup lists
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QStringList statements = m_env->takeTexts();
    QCOMPARE(statements.size(), 2);
    QCOMPARE(statements[0].split('\n'), returns);
    const QStringList sales = statements[1].split('\n');
    // Only the tail of the sales statement is compared; its head is covered by
    // statementAtDivisionLevel.
    QCOMPARE(sales.mid(sales.size() - salesTail.size()), salesTail);
}

void TestVentasVsForcast::locationBudgetedUnderTwoDivisions()
{
    // L1 was budgeted under divisions 01 (1000) and 02 (500) in Marzo: one
    // row with 1500, not a failing sub-select. L3 has sales and no budget:
    // null. L4 has a budget and no sales: absent.
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    setRadio(&w, "rggrupo", Localidad);
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QStringList sales = m_env->lastOver("viewfactura_resumen_mes_localidad");
    // The location budget is a sum correlated on company and location only, not on division, so
    // L1's budgets under two divisions add into one value rather than a sub-select returning two
    // rows.
    QCOMPARE(sales.mid(1, 6),
             (QStringList{"(select sum(p.total_presupuesto_localidad_Enero)",
                          "from viewpresupuesto_venta_division_localidad p", "where p.ano = 2026",
                          "and p.cia_codigo = f.cia_codigo", "and p.loc_codigo = f.loc_codigo",
                          ") total_presupuesto_localidad_Enero"}));
    const QList<QVariantMap> rows = rowsOf(w.qryRepLocalidad,
                                           {"loc_codigo", "total_presupuesto_localidad_Marzo",
                                            "monto_credito_localidad_Marzo", "monto_contado_localidad_Marzo",
                                            "total_presupuesto_localidad_Enero"});
    QCOMPARE(rows.size(), 3);
    // Rows are ordered by upper-cased name: Alfa, Beta, Gamma.
    QCOMPARE(rows[0]["loc_codigo"].toString(), "L2"); // Alfa
    QCOMPARE(rows[1]["loc_codigo"].toString(), "L1"); // Beta
    QCOMPARE(rows[2]["loc_codigo"].toString(), "L3"); // Gamma (division 02)
    QCOMPARE(rows[0]["total_presupuesto_localidad_Marzo"].toDouble(), 2000.0);
    // 1000 plus 500 from the two divisions give 1500, split into 900 credit and 600 cash.
    QCOMPARE(rows[1]["total_presupuesto_localidad_Marzo"].toDouble(), 1500.0);
    QCOMPARE(rows[1]["monto_credito_localidad_Marzo"].toDouble(), 900.0);
    QCOMPARE(rows[1]["monto_contado_localidad_Marzo"].toDouble(), 600.0);
    QCOMPARE(rows[1]["total_presupuesto_localidad_Enero"].toDouble(), 0.0);
    // L3 has sales but no budget row, so its budget columns are null.
    QVERIFY(rows[2]["total_presupuesto_localidad_Marzo"].isNull());
    QVERIFY(rows[2]["monto_contado_localidad_Marzo"].isNull());

    const aging_sheet::Sheet sheet = aging_sheet::read(w.aReportName);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // With no group chosen the heading reads TODAS.
    QVERIFY(sheet.findRow("Grupo de localidad: TODAS") >= 0);
}

void TestVentasVsForcast::groupLevelKeepsGroupsTogether()
{
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    setRadio(&w, "rggrupo", GrupoLocalidad);
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    QList<QVariantMap> rows = rowsOf(w.qryRepLocalidad, {"glo_codigo", "loc_codigo"});
    QStringList order;
    for (const QVariantMap &row : rows)
        order << row["glo_codigo"].toString() + ":" + row["loc_codigo"].toString();
    // Grupo Uno: Alfa (L2), Gamma (L3); Grupo Dos: Beta (L1).
    QCOMPARE(order, (QStringList{"G1:L2", "G1:L3", "G2:L1"}));

    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dblgrupolocalidad, "G2");
    // The same window prints again; company 01 and group G2 narrow the rows to L1.
    w.btnImprimirClick();
    rows = rowsOf(w.qryRepLocalidad, {"loc_codigo"});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["loc_codigo"].toString(), "L1");
    const aging_sheet::Sheet sheet = aging_sheet::read(w.aReportName);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // The heading names the chosen group by description.
    QVERIFY(sheet.findRow("Grupo de localidad: Grupo Dos") >= 0);
}

void TestVentasVsForcast::budgetAndSalesWithoutTheOther()
{
    // Division level: 01/03 has a budget and no sales (absent); 02/01 and
    // 03/01 have sales and no budget (every budget column null).
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    w.btnImprimirClick();
    // The 36 budget column names come from three prefixes times the twelve names of months().
    QStringList budgetColumns;
    for (const char *prefix : {"total_presupuesto_division_", "monto_credito_division_", "monto_contado_division_"})
        for (const QString &month : months())
            budgetColumns << prefix + month;
    // No level is set; the rows come through qryRepLocalidad with division keys.
    const QList<QVariantMap> rows = rowsOf(w.qryRepLocalidad, QStringList{"cia_codigo", "div_codigo"} + budgetColumns);
    QStringList keys;
    for (const QVariantMap &row : rows) {
        const QString key = row["cia_codigo"].toString() + "/" + row["div_codigo"].toString();
        keys << key;
        int nulls = 0;
        for (const QString &column : budgetColumns)
            nulls += row[column].isNull() ? 1 : 0;
        // Company 01's divisions have all 36 budget columns filled; the others have none of them.
        QCOMPARE(nulls, key.startsWith("01/") ? 0 : 36);
    }
    QCOMPARE(keys, (QStringList{"01/01", "01/02", "02/01", "03/01"}));
    // 01/01 is budgeted 3000 for Marzo.
    QCOMPARE(rows[0]["total_presupuesto_division_Marzo"].toDouble(), 3000.0);
}

void TestVentasVsForcast::anotherYear()
{
    // 2025 holds only December sales of 01/01 and no budget: the 2026
    // budget does not leak into it.
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2025");
    w.btnImprimirClick();
    const QList<QVariantMap> rows = rowsOf(
        w.qryRepLocalidad, {"ano", "div_codigo", "fac_neto_Diciembre", "total_presupuesto_division_Marzo"});
    QCOMPARE(rows.size(), 1);
    // The only 2025 row holds 01/01's December sales of 777.
    QCOMPARE(rows[0]["fac_neto_Diciembre"].toDouble(), 777.0);
    // The 2026 budget does not reach the 2025 row, so its budget stays null.
    QVERIFY(rows[0]["total_presupuesto_division_Marzo"].isNull());
}

void TestVentasVsForcast::outputFiles_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    // File names combine the level with the format: 0 gives "Incluyendo Itbis" and 1 gives "SIN
    // Itbis".
    QTest::newRow("company") << int(Compania) << 0 << "Ventas Vs Forecast Compania Incluyendo Itbis.xlsx";
    QTest::newRow("division sin") << int(Division) << 1 << "Ventas Vs Forecast Division SIN Itbis.xlsx";
    QTest::newRow("location") << int(Localidad) << 0 << "Ventas Vs Forecast Localidad Incluyendo Itbis.xlsx";
    QTest::newRow("group sin") << int(GrupoLocalidad) << 1 << "Ventas Vs Forecast Grupo de Localidad SIN Itbis.xlsx";
}

void TestVentasVsForcast::outputFiles()
{
    QFETCH(int, level);
    QFETCH(int, format);
    QFETCH(QString, file);
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    setRadio(&w, "rggrupo", level);
    setRadio(&w, "rgtipo", format);
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList());
    QCOMPARE(m_env->opened, QStringList{m_env->documents() + file});
    const aging_sheet::Sheet sheet = aging_sheet::read(w.aReportName);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.cell(0, 0).toString(), "Ventas vs Forecast");
    QVERIFY(sheet.cell(1, 0).toString().startsWith("Año 2026 - "));
    // The heading in row 2 starts with the year and ends with the format.
    QVERIFY(sheet.cell(1, 0).toString().endsWith(format == 0 ? "incluyendo ITBIS" : "sin ITBIS"));
}

void TestVentasVsForcast::refusedYear_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "STOP!!! Debe digiar un año.";
    // The second character is the letter O, not a zero.
    QTest::newRow("not a number") << "2O26"
                                  << "El año debe ser un número de cuatro dígitos.";
    // A quote and only two characters both make the year invalid.
    QTest::newRow("quote") << "26'"
                           << "El año debe ser un número de cuatro dígitos.";
}

void TestVentasVsForcast::refusedYear()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    TFReporteVentasvsForcast w;
    // Drains the lookup statements so the check after printing sees only what print issued.
    m_env->takeTexts(); // the company list
    setText(&w, "editano", year);
    w.btnImprimirClick();
    QCOMPARE(m_env->messages.texts(), QStringList{message});
    QCOMPARE(m_env->takeTexts(), QStringList());
    QVERIFY(m_env->opened.isEmpty());
}

void TestVentasVsForcast::limpiar()
{
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2025");
    choose(w.lookups.dblcompania, "01");
    choose(w.lookups.dbldivision, "01");
    choose(w.lookups.dblgrupolocalidad, "G1");
    setRadio(&w, "rggrupo", Localidad);
    setRadio(&w, "rgtipo", 1);
    // Clearing drops all three lookups but keeps year, level and format.
    w.btnLimpiarClick();
    QVERIFY(!w.lookups.companyChosen() && !w.lookups.divisionChosen() && !w.lookups.groupChosen());
    QCOMPARE(w.ano.text(), "2025");
    QCOMPARE(w.niveles.index(), int(Localidad));
    QCOMPARE(w.rgtipo->itemIndex(), 1);
    w.btnImprimirClick();
    // The next print at location level carries no company filter.
    QVERIFY(!m_env->lastOver("viewfactura_resumen_mes_localidad").join('\n').contains("f.cia_codigo = '"));
}

void TestVentasVsForcast::percentagesAndCompanyTotals()
{
    TFReporteVentasvsForcast w;
    setText(&w, "editano", "2026");
    w.btnImprimirClick();
    const aging_sheet::Sheet sheet = recalculated(w.aReportName);
    if (sheet.error == QLatin1String("sin LibreOffice"))
        QSKIP("LibreOffice is not installed");
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Columns: A month, B sales, C budget, D difference, E % of the budget.
    const auto marzo = [&](const QString &key) { return sheet.findRow(key) + 3; };
    const int norte = marzo("División 01 - Norte");
    QCOMPARE(sheet.cell(norte, 0).toString(), "Marzo");
    QCOMPARE(sheet.cell(norte, 1).toDouble(), 3540.0);
    QCOMPARE(sheet.cell(norte, 2).toDouble(), 3000.0);
    QCOMPARE(sheet.cell(norte, 3).toDouble(), 540.0);
    // Sales 3540 against 3000 give a difference of 540 and 1.18 of the budget.
    QCOMPARE(sheet.cell(norte, 4).toDouble(), 1.18);
    // A month budgeted at 0: the percentage is blank.
    QVERIFY(!sheet.cell(norte + 1, 4).isValid() || sheet.cell(norte + 1, 4).toString().isEmpty());
    // 02/01 has no budget at all.
    const int central = marzo("División 01 - Central");
    // Central, i.e. 02/01, sold 500 in Marzo without any budget, so its percentage is blank.
    QCOMPARE(sheet.cell(central, 1).toDouble(), 500.0);
    QVERIFY(!sheet.cell(central, 4).isValid() || sheet.cell(central, 4).toString().isEmpty());
    // Company 01: sales 3540 + 590 + 118 = 4248 against 3000 + 800 = 3800.
    const int total01 = sheet.findRow("Total año compañía Comercial Uno");
    QVERIFY(total01 > 0);
    QCOMPARE(sheet.cell(total01, 1).toDouble(), 4248.0);
    QCOMPARE(sheet.cell(total01, 2).toDouble(), 3800.0);
    // The percentage is 4248 / 3800, about 1.118, checked with a tolerance.
    QVERIFY(qAbs(sheet.cell(total01, 4).toDouble() - 4248.0 / 3800.0) < 1e-9);
    // Company 03 (USD) has its own total and no grand total adds it to the others.
    const int total03 = sheet.findRow("Total año compañía Importadora Tres");
    QCOMPARE(sheet.cell(total03, 1).toDouble(), 1000.0);
    // Company 03 has its own total of 1000, and no "Total general" row exists.
    QCOMPARE(sheet.findRow("Total general"), -1);
    // No cell may start with '#', so no formula produced an error value.
    for (const auto &row : sheet.rows)
        for (const QVariant &cell : row)
            QVERIFY2(!cell.toString().startsWith('#'), qPrintable(cell.toString()));
}

QTEST_MAIN(TestVentasVsForcast)
#include "tst_ventasvsforcast.moc"
