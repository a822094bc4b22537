// The sales-by-salesperson window on a small suite database: the month's
// columns under month-independent names (also for a salesperson who sold
// only in other months), the filters of each level, the month and year
// checks, the templates and files of both formats.

#include "salesfixture.h"
#include "testutil/testutil.h"

#include "reports/sales/urepventasporvendedor.h"

using namespace rbi;
using namespace sales_fixture;

namespace {

// Company 01, 2026: V1 sells cash 200 in March at 01 Santo Domingo (D1);
// V2 sells credit 1000 in March at 02 Santiago (D2); V3 sells cash 300 in
// January at 01 only. Company 03: V1 cash 70 in March.
QString ventas()
{
    // The four invoices are joined into one text that every test hands to Run<Window>. Three of
    // them are dated March 2026 and one January 2026.
    return factura("01", "01", "FC", 1, "2026-03-01", "V1", {200})
        + factura("01", "02", "FR", 2, "2026-03-15", "V2", {1000})
        + factura("01", "01", "FC", 3, "2026-01-10", "V3", {300})
        + factura("03", "01", "FC", 4, "2026-03-05", "V1", {70});
}

using Window = TFRepVentasporVendedor;

// These are the columns the rows checks read back, joined with '|' in this order: company,
// salesperson, cash and credit subtotal, cash and credit cost. So "01|V2|0|1000|0|500" means a
// credit subtotal of 1000 with a cost of 500.
const QStringList kColumns{"cia_codigo",           "ven_codigo",        "fac_subtotal_contado",
                           "fac_subtotal_credito", "fac_costo_contado", "fac_costo_credito"};

// Takes the list by value and sorts that copy, so rows compare in a fixed order whatever order the
// query returns them in.
QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

} // namespace

class TestVentasPorVendedor : public QObject {
    Q_OBJECT
private slots:
    // The Python check runs once, before any test slot.
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python); }
    void defaults();
    void monthColumns();
    void levels_data();
    void levels();
    void formats_data();
    void formats();
    void checks_data();
    void checks();
    void limpiar();
};

void TestVentasPorVendedor::defaults()
{
    Run<Window> run(ventas());
    QCOMPARE(run.window->objectName(), QStringLiteral("FRepVentasporVendedor"));
    QCOMPARE(run.window->windowTitle(), QStringLiteral("Reporte de Ventas por Vendedor"));
    QCOMPARE(run.field<ui::RadioGroup>("rggrupo")->items(), (QStringList{"Compañía", "División"}));
    // Grouping starts on División (index 1) and the format on its first item. The month starts
    // with no selection (-1), so a month must be picked before a report can run.
    QCOMPARE(run.field<ui::RadioGroup>("rggrupo")->itemIndex(), 1);
    QCOMPARE(run.field<ui::RadioGroup>("rgtipo")->itemIndex(), 0);
    auto *mes = run.field<QComboBox>("cbbMes");
    QCOMPARE(mes->count(), 12);
    // Index 8 is Septiembre, so the list begins with Enero at index 0.
    QCOMPARE(mes->itemText(8), QStringLiteral("Septiembre"));
    QCOMPARE(mes->currentIndex(), -1);
}

void TestVentasPorVendedor::monthColumns()
{
    Run<Window> run(ventas());
    run.type("editano", "2026");
    run.pick("dblcompania", "01");
    // Index 2 is Marzo, the third month.
    run.field<QComboBox>("cbbMes")->setCurrentIndex(2);
    // Level 0 is Compañía, so the statement reads the company view, as its from line shows.
    run.choose("rggrupo", 0);
    // One click of btn1 must produce exactly one file.
    QCOMPARE(run.click("btn1").size(), 1);
    // value(0) takes the first statement run against the view, or a default one if none ran.
    const auto statement = run.over("viewfactura_vendedor_mes").value(0);
    // Each Marzo column is aliased to its month-free name, so the report reads the same names
    // whatever month is picked. The year and company become the where lines.
    QCOMPARE(statement.sql.split('\n'),
             (QStringList{
                 "select f.*,", "f.fac_neto_contado_Marzo fac_neto_contado,",
                 "f.fac_neto_credito_Marzo fac_neto_credito,", "f.fac_subtotal_contado_Marzo fac_subtotal_contado,",
                 "f.fac_subtotal_credito_Marzo fac_subtotal_credito,", "f.fac_costo_contado_Marzo fac_costo_contado,",
                 "f.fac_costo_credito_Marzo fac_costo_credito", " from viewfactura_vendedor_mes_compania f",
                 "where f.ano = 2026", "and f.cia_codigo = '01'", "order by f.cia_codigo"}));
    // V3 sold only in January: in the row for March all six figures are 0.
    QCOMPARE(sorted(run.rows(statement, kColumns)),
             (QStringList{"01|V1|200|0|100|0", "01|V2|0|1000|0|500", "01|V3|0|0|0|0"}));
    // The January columns of the view are still there for V3.
    QCOMPARE(sorted(run.rows(statement, {"ven_codigo", "fac_subtotal_contado_Enero"})),
             (QStringList{"V1|0", "V2|0", "V3|300"}));
}

void TestVentasPorVendedor::levels_data()
{
    // Each row gives the grouping level, the division picked (empty means none), the expected SQL
    // lines after the from line, and the sorted rows.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("rows");

    // The company view has no division: a division chosen there changes nothing.
    QTest::newRow("company, division chosen")
        << 0 << "D2" << QStringList{"where f.ano = 2026", "and f.cia_codigo = '01'", "order by f.cia_codigo"}
        << QStringList{"01|V1|200|0|100|0", "01|V2|0|1000|0|500", "01|V3|0|0|0|0"};
    // At division level with no division picked, only the company filter applies. The order still
    // adds the division code.
    QTest::newRow("division, none chosen")
        << 1 << "" << QStringList{"where f.ano = 2026", "and f.cia_codigo = '01'", "order by f.cia_codigo,f.div_codigo"}
        << QStringList{"01|V1|200|0|100|0", "01|V2|0|1000|0|500", "01|V3|0|0|0|0"};
    // Picking D2 adds its filter and leaves only V2, whose March sale is the only one at D2.
    QTest::newRow("division chosen") << 1 << "D2"
                                     << QStringList{"where f.ano = 2026", "and f.cia_codigo = '01'",
                                                    "and f.div_codigo = 'D2'", "order by f.cia_codigo,f.div_codigo"}
                                     << QStringList{"01|V2|0|1000|0|500"};
}

void TestVentasPorVendedor::levels()
{
    QFETCH(int, level);
    QFETCH(QString, division);
    QFETCH(QStringList, filters);
    QFETCH(QStringList, rows);

    Run<Window> run(ventas());
    run.type("editano", "2026");
    run.pick("dblcompania", "01");
    // An empty division leaves the division lookup untouched, so no division filter can appear.
    if (!division.isEmpty())
        run.pick("dbldivision", division);
    run.field<QComboBox>("cbbMes")->setCurrentIndex(2);
    run.choose("rggrupo", level);
    const QStringList files = run.click("btn1");
    // Any message would mean a check refused the run; the failure text lists every message.
    QVERIFY2(run.suite.mensajes.texts().isEmpty(), qPrintable(run.suite.mensajes.texts().join('\n')));
    QCOMPARE(files.size(), 1);
    const auto statement = run.over("viewfactura_vendedor_mes").value(0);
    // The eighth SQL line (index 7) is the from line, which tells the company view apart from the
    // division view.
    QCOMPARE(statement.sql.split('\n').mid(7, 1).value(0),
             level == 0 ? QStringLiteral(" from viewfactura_vendedor_mes_compania f")
                        : QStringLiteral(" from viewfactura_vendedor_mes_division f"));
    // Everything from the ninth line on is the filters and the order.
    QCOMPARE(statement.sql.split('\n').mid(8), filters);
    QCOMPARE(sorted(run.rows(statement, kColumns)), rows);
}

void TestVentasPorVendedor::formats_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("contado"); // V1's cash sales in March

    // 236 is V1's 200 times 1.18, while the SIN format shows the plain 200. Both levels write the
    // same file name.
    QTest::newRow("company, con itbis") << 0 << 0 << "Ventas por Vendedor CON Itbis.xlsx"
                                        << "Incluye ITBIS" << 236.0;
    QTest::newRow("company, sin itbis") << 0 << 1 << "Ventas por Vendedor SIN Itbis.xlsx"
                                        << "Sin ITBIS" << 200.0;
    QTest::newRow("division, con itbis") << 1 << 0 << "Ventas por Vendedor CON Itbis.xlsx"
                                         << "Incluye ITBIS" << 236.0;
    QTest::newRow("division, sin itbis") << 1 << 1 << "Ventas por Vendedor SIN Itbis.xlsx"
                                         << "Sin ITBIS" << 200.0;
}

void TestVentasPorVendedor::formats()
{
    QFETCH(int, level);
    QFETCH(int, format);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(double, contado);

    // No company is picked, so both 01 and 03 appear in the sheet; that gives the two company
    // subtotals counted below.
    Run<Window> run(ventas());
    run.type("editano", "2026");
    run.field<QComboBox>("cbbMes")->setCurrentIndex(2);
    run.choose("rggrupo", level);
    run.choose("rgtipo", format);
    const QStringList files = run.click("btn1");
    QCOMPARE(files.size(), 1);
    // Only the file name is fixed; the directory before the last slash is not checked.
    QVERIFY2(files.first().endsWith("/" + file), qPrintable(files.first()));

    const aging_sheet::Sheet sheet = aging_sheet::read(files.first());
    // A non-empty error means the written workbook could not be read back.
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.orientation, QStringLiteral("landscape"));
    QVERIFY(!sheet.frozenAt.isEmpty());
    QVERIFY(containsText(sheet, "Formato: " + caption));
    // The month reaches the heading through the named value "mes".
    QVERIFY(containsText(sheet, "Mes: Marzo 2026"));
    QVERIFY(!containsText(sheet, "Total general"));
    // One subtotal per company (01 and 03), never one over both.
    int companyTotals = 0;
    for (const auto &row : sheet.rows)
        for (const QVariant &cell : row)
            companyTotals += cell.toString().startsWith("Total compañía");
    QCOMPARE(companyTotals, 2);

    // The header row is the first row with a Contado cell. Its Contado and Vendedor columns locate
    // V1's figure.
    const int header = sheet.findRow("Contado");
    const int column = sheet.findColumn(header, "Contado");
    const int vendedor = sheet.findColumn(header, "Vendedor");
    bool found = false;
    // The loop stops at V1's first row. A difference under 0.005 allows for rounding of the stored
    // figure.
    for (int r = header + 1; r < sheet.rows.size() && !found; ++r) {
        if (sheet.cell(r, vendedor).toString() != "V1")
            continue;
        found = true;
        QVERIFY2(qAbs(sheet.cell(r, column).toDouble() - contado) < 0.005,
                 qPrintable(sheet.cell(r, column).toString()));
    }
    QVERIFY(found);
}

void TestVentasPorVendedor::checks_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("message");
    // Each row gives the year text, the month number (0 means none) and the one message expected.
    QTest::newRow("no year") << "" << 3 << "STOP!!! Debe digiar un año.";
    // The year holds the letter O in place of a zero, so it fails the four-digit check.
    QTest::newRow("year not a number") << "2O26" << 3 << "El año debe ser un número de cuatro dígitos.";
    QTest::newRow("no month") << "2026" << 0 << "STOP!!! Debe seleccionar un mes.";
}

void TestVentasPorVendedor::checks()
{
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(QString, message);
    Run<Window> run(ventas());
    run.type("editano", year);
    // month - 1 turns 3 into Marzo's index 2 and turns 0 into -1, which clears the selection.
    run.field<QComboBox>("cbbMes")->setCurrentIndex(month - 1);
    const QStringList files = run.click("btn1");
    // A refused run writes no file, shows only its message and sends no statement to the view.
    QVERIFY(files.isEmpty());
    QCOMPARE(run.suite.mensajes.texts(), QStringList{message});
    QVERIFY(run.over("viewfactura_vendedor_mes").isEmpty());
}

void TestVentasPorVendedor::limpiar()
{
    Run<Window> run(ventas());
    // Every field is set away from its default, so the clear shows which fields btn2 resets.
    run.type("editano", "2025");
    run.pick("dblcompania", "01");
    run.pick("dbldivision", "D1");
    run.field<QComboBox>("cbbMes")->setCurrentIndex(4);
    run.choose("rgtipo", 1);
    run.click("btn2");
    // btn2 empties both lookups and the month but leaves the year and the format as they were set.
    QVERIFY(!LookupChainTest::chosen(run.field<ui::LookupComboBox>("dblcompania")));
    QVERIFY(!LookupChainTest::chosen(run.field<ui::LookupComboBox>("dbldivision")));
    QCOMPARE(run.field<QComboBox>("cbbMes")->currentIndex(), -1);
    QCOMPARE(run.field<QLineEdit>("editano")->text(), QStringLiteral("2025"));
    QCOMPARE(run.field<ui::RadioGroup>("rgtipo")->itemIndex(), 1);
}

QTEST_MAIN(TestVentasPorVendedor)
#include "tst_ventasporvendedor.moc"
