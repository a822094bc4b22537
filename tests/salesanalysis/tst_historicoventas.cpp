// The sales history window on a small suite database: for every level the
// statements sent (view, filters, order), the rows each selects, the
// template and file of both formats with the month figures they show, the
// year checks and "Limpiar".

#include "salesfixture.h"
#include "testutil/testutil.h"

#include "reports/sales/ureporteventaspormes.h"

// The cases give only the filters they set; the others stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace rbi;
using namespace sales_fixture;

namespace {

// Year 2026 unless noted. Company 01: location 01 Santo Domingo (D1, G1)
// FC 1 of 200 on 01/03 and its return of 50 on 10/03, 02 Santiago (D2, G2)
// FR 2 of 1000 on 15/03, 03 Bodega (D1, G1) FC 3 of 40 on 10/03, 04 Azua
// (D2, G1) FC 4 of 30 on 20/04; FC 5 of 10 on 05/05/2025; FC 6 of 500
// voided. Company 03: location 01 Naco FC 7 of 70 on 05/03.
QString historia()
{
    // Builds the fixture by joining the invoice and return pieces. FC 5 lies in 2025, so the year
    // filter excludes it. FC 6 is voided with "R", so it never adds to a total.
    return factura("01", "01", "FC", 1, "2026-03-01", "V1", {200})
        + factura("01", "02", "FR", 2, "2026-03-15", "V2", {1000})
        + factura("01", "03", "FC", 3, "2026-03-10", "V1", {40})
        + factura("01", "04", "FC", 4, "2026-04-20", "V1", {30})
        + factura("01", "01", "FC", 5, "2025-05-05", "V1", {10})
        + factura("01", "01", "FC", 6, "2026-03-11", "V1", {500}, "R")
        + factura("03", "01", "FC", 7, "2026-03-05", "V1", {70}) + devolucion("01", "01", 1, "2026-03-10", "FC", 1, 50);
}

struct Choice {
    QString compania, division, grupo;
};

using Window = TFReporteVentasporMes;

// Picks only the codes that are set, always in the order company, division, group.
void choose(Run<Window> &run, const Choice &c)
{
    if (!c.compania.isEmpty())
        run.pick("dblcompania", c.compania);
    if (!c.division.isEmpty())
        run.pick("dbldivision", c.division);
    if (!c.grupo.isEmpty())
        run.pick("dblgrupolocalidad", c.grupo);
}

} // namespace

// Registration is needed so Choice can serve as a QTest data column.
Q_DECLARE_METATYPE(Choice)

class TestHistoricoVentas : public QObject {
    Q_OBJECT
private slots:
    // Skips every test of the class when the Python tool is not available.
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python); }
    void defaults();
    void levels_data();
    void levels();
    void formats_data();
    void formats();
    void yearChecks_data();
    void yearChecks();
    void limpiar();
};

void TestHistoricoVentas::defaults()
{
    Run<Window> run(historia());
    QCOMPARE(run.window->objectName(), QStringLiteral("FReporteVentasporMes"));
    QCOMPARE(run.window->windowTitle(), QStringLiteral("Histórico de Ventas"));
    QCOMPARE(run.field<QLineEdit>("editano")->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(run.field<ui::RadioGroup>("rggrupo")->items(),
             (QStringList{"Compañía", "División", "Localidad", "Grupo Localidad"}));
    // Index 1 is "División", so a fresh window groups by division.
    QCOMPARE(run.field<ui::RadioGroup>("rggrupo")->itemIndex(), 1);
    QCOMPARE(run.field<ui::RadioGroup>("rgtipo")->items(), (QStringList{"Con Itbis", "Sin Itbis"}));
    // Index 0 is "Con Itbis", the default format.
    QCOMPARE(run.field<ui::RadioGroup>("rgtipo")->itemIndex(), 0);
    QVERIFY(run.window->findChild<QPushButton *>("btn1"));
    QVERIFY(run.window->findChild<QPushButton *>("btn2"));
}

void TestHistoricoVentas::levels_data()
{
    // The level is the index chosen in rggrupo: 0 company, 1 division, 2 location, 3 location
    // group.
    QTest::addColumn<int>("level");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QStringList>("tail"); // the sales statement after its first line
    QTest::addColumn<QStringList>("sales"); // rows of the sales statement
    QTest::addColumn<QStringList>("returns"); // rows of the returns statement
    QTest::addColumn<QString>("grupo"); // the named value "grupolocalidad"

    // Company 03 sells in March 2026 through FC 7, so it gets a sales row. The only return belongs
    // to company 01, so the returns statement has just 01.
    QTest::newRow("company, nothing chosen") << 0 << Choice{} << QStringList{"where ano = 2026", "order by cia_codigo"}
                                             << QStringList{"01", "03"} << QStringList{"01"} << "TODAS";
    // At level 0 the division and group picks are cleared (checked in levels()), so only the
    // company filter reaches the SQL.
    QTest::newRow("company, division and group chosen are cleared")
        << 0 << Choice{"01", "D2", "G2"}
        << QStringList{"where ano = 2026", "and cia_codigo = '01'", "order by cia_codigo"} << QStringList{"01"}
        << QStringList{"01"} << "TODAS";
    QTest::newRow("division, company chosen")
        << 1 << Choice{"01"}
        << QStringList{"where ano = 2026", "and cia_codigo = '01'", "order by cia_codigo,div_codigo"}
        << QStringList{"01|D1", "01|D2"} << QStringList{"01|D1"} << "TODAS";
    // D2 holds locations 02 and 04, so sales give the single row 01|D2. The return is at location
    // 01, which is in D1, so returns give nothing. The group is picked but does not filter; it
    // only sets the named value to its description.
    QTest::newRow("division, the group is not a filter")
        << 1 << Choice{"01", "D2", "G1"}
        << QStringList{"where ano = 2026", "and cia_codigo = '01'", "and div_codigo = 'D2'",
                       "order by cia_codigo,div_codigo"}
        << QStringList{"01|D2"} << QStringList{} << "Capital";
    // Inside each division, rows sort by upper-cased location name. In D1, Bodega (03) comes
    // before Santo Domingo (01). In D2, Azua (04) comes before Santiago (02). Company 03 follows.
    QTest::newRow("location, every company")
        << 2 << Choice{} << QStringList{"where ano = 2026", "order by cia_codigo,div_codigo,upper(loc_descripcion)"}
        << QStringList{"01|D1|03", "01|D1|01", "01|D2|04", "01|D2|02", "03|D1|01"} << QStringList{"01|D1|01"}
        << "TODAS";
    // G1 excludes Santiago, location 02, which is in G2. The remaining rows keep the
    // division-then-name order.
    QTest::newRow("location, company and group")
        << 2 << Choice{"01", "", "G1"}
        << QStringList{"where ano = 2026", "and cia_codigo = '01'", "and glo_codigo = 'G1'",
                       "order by cia_codigo,div_codigo,upper(loc_descripcion)"}
        << QStringList{"01|D1|03", "01|D1|01", "01|D2|04"} << QStringList{"01|D1|01"} << "Capital";
    // Each group's locations together, in name order inside the group.
    QTest::newRow("location group, company chosen")
        << 3 << Choice{"01"}
        << QStringList{"where ano = 2026", "and cia_codigo = '01'",
                       "order by cia_codigo,glo_codigo,upper(loc_descripcion)"}
        << QStringList{"01|G1|04", "01|G1|03", "01|G1|01", "01|G2|02"} << QStringList{"01|G1|01"} << "TODAS";
    // D2 together with G1 leaves only Azua, location 04. It has no return, so the returns list is
    // empty.
    QTest::newRow("location group, every filter")
        << 3 << Choice{"01", "D2", "G1"}
        << QStringList{"where ano = 2026", "and cia_codigo = '01'", "and div_codigo = 'D2'", "and glo_codigo = 'G1'",
                       "order by cia_codigo,glo_codigo,upper(loc_descripcion)"}
        << QStringList{"01|G1|04"} << QStringList{} << "Capital";
}

void TestHistoricoVentas::levels()
{
    QFETCH(int, level);
    QFETCH(Choice, choice);
    QFETCH(QStringList, tail);
    QFETCH(QStringList, sales);
    QFETCH(QStringList, returns);
    QFETCH(QString, grupo);

    Run<Window> run(historia());
    run.type("editano", "2026");
    choose(run, choice);
    run.choose("rggrupo", level);
    const QStringList files = run.click("btn1");
    // Any message at all, error or notice, fails the case and is printed.
    QVERIFY2(run.suite.mensajes.texts().isEmpty(), qPrintable(run.suite.mensajes.texts().join('\n')));
    QCOMPARE(files.size(), 1);

    // Levels 2 and 3 read the same location views. They differ only in the order clause that each
    // case's tail carries.
    const QStringList views{"compania", "division", "localidad", "localidad"};
    const auto salesSql = run.over("viewfactura_resumen_mes_" + views[level]);
    const auto returnsSql = run.over("viewdevolucion_resumen_mes_" + views[level]);
    QCOMPARE(salesSql.size(), 1);
    QCOMPARE(returnsSql.size(), 1);
    // Both statements are compared line by line. After the first line they must share the same
    // filter and order lines exactly.
    QCOMPARE(salesSql[0].sql.split('\n'), QStringList{"select * from viewfactura_resumen_mes_" + views[level]} + tail);
    QCOMPARE(returnsSql[0].sql.split('\n'),
             QStringList{"select * from viewdevolucion_resumen_mes_" + views[level]} + tail);

    // These are the key columns used to render each row as "a|b|c". Level 3 uses glo_codigo in
    // place of div_codigo, which matches its order clause.
    const QList<QStringList> keys{{"cia_codigo"},
                                  {"cia_codigo", "div_codigo"},
                                  {"cia_codigo", "div_codigo", "loc_codigo"},
                                  {"cia_codigo", "glo_codigo", "loc_codigo"}};
    QCOMPARE(run.rows(salesSql[0], keys[level]), sales);
    QCOMPARE(run.rows(returnsSql[0], keys[level]), returns);

    // Checks that choosing the company level actually emptied the division and group lookups.
    if (level == 0) {
        QVERIFY(!LookupChainTest::chosen(run.field<ui::LookupComboBox>("dbldivision")));
        QVERIFY(!LookupChainTest::chosen(run.field<ui::LookupComboBox>("dblgrupolocalidad")));
    }
    // Only levels 2 and 3 are checked for the group caption row in the sheet. It carries "TODAS"
    // when no group is picked.
    if (level >= 2) {
        const aging_sheet::Sheet sheet = aging_sheet::read(files.first());
        QVERIFY2(sheet.findRow("Grupo de localidad: " + grupo) >= 0, qPrintable(grupo));
    }
}

void TestHistoricoVentas::formats_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("format");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("march"); // the first sales row's March figure without ITBIS

    // Each base name gets " Incluyendo Itbis.xlsx" for format 0 or " SIN Itbis.xlsx" for format 1.
    const QStringList files{"Ventas por Compañías", "Ventas por Division", "Ventas por Localidad",
                            "Ventas Grupo de Localidad"};
    // Company 01; division D1 (01 and 03); location Bodega first; group G2
    // (Santiago alone).
    const QList<Choice> choices{{"01"}, {"01", "D1"}, {"01"}, {"01", "", "G2"}};
    // These are the March sales of the first row without ITBIS. For company 01 the sum is
    // 200+1000+40 = 1240, because voided FC 6 is left out and the return is not subtracted. D1
    // gives 200+40 = 240, Bodega alone gives 40, and G2 (Santiago) gives 1000. Format 0 expects
    // the same figure times 1.18, for example 1240 × 1.18 = 1463.2.
    const QList<double> march{1240, 240, 40, 1000};
    for (int level = 0; level < 4; ++level) {
        QTest::addRow("level %d, con itbis", level)
            << level << 0 << choices[level] << files[level] + " Incluyendo Itbis.xlsx" << march[level] * 1.18;
        QTest::addRow("level %d, sin itbis", level)
            << level << 1 << choices[level] << files[level] + " SIN Itbis.xlsx" << march[level];
    }
}

void TestHistoricoVentas::formats()
{
    QFETCH(int, level);
    QFETCH(int, format);
    QFETCH(Choice, choice);
    QFETCH(QString, file);
    QFETCH(double, march);

    Run<Window> run(historia());
    run.type("editano", "2026");
    choose(run, choice);
    run.choose("rggrupo", level);
    run.choose("rgtipo", format);
    const QStringList files = run.click("btn1");
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith("/" + file), qPrintable(files.first()));
    // The window keeps the path of the file it wrote in aReportName.
    QCOMPARE(run.window->aReportName, files.first());

    const aging_sheet::Sheet sheet = aging_sheet::read(files.first());
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.orientation, QStringLiteral("landscape"));
    QVERIFY(!sheet.frozenAt.isEmpty());
    QVERIFY(containsText(sheet, format == 0 ? "Formato: Incluye ITBIS" : "Formato: Sin ITBIS"));
    QVERIFY(containsText(sheet, "Año: 2026"));
    // None of the formats writes a grand total row.
    QVERIFY(!containsText(sheet, "Total general"));
    // The first sales row's March figure, under the caption "Marzo".
    const int header = sheet.findRow("Marzo");
    // The header row is the first row that has a "Marzo" caption.
    QVERIFY(header >= 0);
    const int column = sheet.findColumn(header, "Marzo");
    // Starts below the header and skips the cells in that column that are not numbers, such as
    // caption rows, until it reaches the first figure.
    int first = header + 1;
    while (first < sheet.rows.size() && sheet.cell(first, column).typeId() != QMetaType::Double)
        ++first;
    // The 0.005 tolerance absorbs the floating-point error of the 1.18 product.
    QVERIFY2(qAbs(sheet.cell(first, column).toDouble() - march) < 0.005,
             qPrintable(sheet.cell(first, column).toString()));
}

void TestHistoricoVentas::yearChecks_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    // A year of only blanks counts as empty and gets the empty-year message rather than the format
    // message.
    QTest::newRow("empty") << "  "
                           << "STOP!!! Debe digiar un año.";
    QTest::newRow("letters") << "20a6"
                             << "El año debe ser un número de cuatro dígitos.";
    // A quote is rejected by the four-digit check, so it never reaches a statement.
    QTest::newRow("quote") << "20'6"
                           << "El año debe ser un número de cuatro dígitos.";
}

void TestHistoricoVentas::yearChecks()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    Run<Window> run(historia());
    run.type("editano", year);
    const QStringList files = run.click("btn1");
    QVERIFY(files.isEmpty());
    QCOMPARE(run.suite.mensajes.texts(), QStringList{message});
    // A rejected year means no statement on any monthly summary view was sent.
    QVERIFY(run.over("resumen_mes").isEmpty());
}

void TestHistoricoVentas::limpiar()
{
    Run<Window> run(historia());
    run.type("editano", "2025");
    run.choose("rggrupo", 2);
    run.choose("rgtipo", 1);
    choose(run, Choice{"01", "D1", "G1"});
    // btn2 clears the three lookups but keeps the year and both radio choices, as the following
    // checks require.
    run.click("btn2");
    for (const char *list : {"dblcompania", "dbldivision", "dblgrupolocalidad"})
        QVERIFY2(!LookupChainTest::chosen(run.field<ui::LookupComboBox>(list)), list);
    QCOMPARE(run.field<QLineEdit>("editano")->text(), QStringLiteral("2025"));
    QCOMPARE(run.field<ui::RadioGroup>("rggrupo")->itemIndex(), 2);
    QCOMPARE(run.field<ui::RadioGroup>("rgtipo")->itemIndex(), 1);

    // Nothing chosen: every company's locations of 2025.
    run.click("btn1");
    // With nothing picked, level 2 of 2025 selects only FC 5, which is at company 01, location 01.
    const auto sales = run.over("viewfactura_resumen_mes_localidad");
    QCOMPARE(sales.value(0).sql.split('\n'),
             (QStringList{"select * from viewfactura_resumen_mes_localidad", "where ano = 2025",
                          "order by cia_codigo,div_codigo,upper(loc_descripcion)"}));
    QCOMPARE(run.rows(sales.value(0), {"cia_codigo", "loc_codigo"}), QStringList{"01|01"});
}

QTEST_MAIN(TestHistoricoVentas)
#include "tst_historicoventas.moc"
