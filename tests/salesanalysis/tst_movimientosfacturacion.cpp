// The billing movements windows (plain and by location group) driven
// through their widgets on a small suite database: which invoice and return
// lines each set of filters selects and in which order, the financing
// columns, the statement as sent, quoting of typed codes, the field checks,
// "Limpiar" and the written workbook.

#include "salesfixture.h"
#include "testutil/testutil.h"

#include "reports/sales/urepmovimientosfacturacion.h"

// The cases give only the filters they set; the others stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace rbi;
using namespace sales_fixture;

namespace {

// Company 01, March 2026 unless noted (lines carry their id_detalle):
//  location 01 "Santo Domingo" (G1): FC 1 on 01/03 (no financing, line 11);
//    its return DV 1 the same day (line 501); FC 3 on 31/03 with two equal
//    lines (31, 32); FC 4 on 28/02 and FC 5 on 01/04 (outside March);
//    FC 6 voided; return DV 3 voided.
//  location 02 "Santiago" (G2): FR 2 on 15/03 with financing (6 instalments
//    of 300, advance 50, initial 100, line 21); its return DV 2 on 20/03.
//  location 03 "Bodega" (G1, not in statistics): FC 7 on 10/03.
// Company 03 location 01 (G1): FC 8 on 05/03.
QString movimientos()
{
    // desglose adds the financing of FR 2: 6 instalments, an advance of 50, an initial payment of
    // 100 and an instalment of 300. DV 3 is voided through its last argument "R".
    return factura("01", "01", "FC", 1, "2026-03-01", "V1", {200})
        + factura("01", "02", "FR", 2, "2026-03-15", "V2", {1000}) + desglose("02", "FR", 2, 6, 50, 100, 300)
        + factura("01", "01", "FC", 3, "2026-03-31", "V1", {50, 50})
        + factura("01", "01", "FC", 4, "2026-02-28", "V1", {10})
        + factura("01", "01", "FC", 5, "2026-04-01", "V1", {20})
        + factura("01", "01", "FC", 6, "2026-03-10", "V1", {30}, "R")
        + factura("01", "03", "FC", 7, "2026-03-10", "V1", {40})
        + factura("03", "01", "FC", 8, "2026-03-05", "V1", {70}) + devolucion("01", "01", 1, "2026-03-01", "FC", 1, 200)
        + devolucion("01", "02", 2, "2026-03-20", "FR", 2, 400)
        + devolucion("01", "01", 3, "2026-03-12", "FC", 3, 50, "R");
}

// The order of these key columns matches the fields of the expected line strings below.
const QStringList kKeys{"cia_codigo", "loc_codigo", "tipo", "tdo_codigo", "fac_codigo", "id_detalle"};

// Lines of the result as "cia|loc|tipo|tdo|number|line".
const QString F1 = "01|01|0|FC|1|11", F2 = "01|02|0|FR|2|21", F3a = "01|01|0|FC|3|31", F3b = "01|01|0|FC|3|32",
              F4 = "01|01|0|FC|4|41", F5 = "01|01|0|FC|5|51", F8 = "03|01|0|FC|8|81", D1 = "01|01|1|DV|1|501",
              D2 = "01|02|1|DV|2|502";

// This is the single file name that both windows write.
const QString kFile = QStringLiteral("Reporte de Movimientos de Facturación.xlsx");

struct Filters {
    // Empty fields impose no filter. The dates default to March 2026 so most cases need not give
    // them.
    QString compania, localidades, documento, desde = "01/03/2026", hasta = "31/03/2026", grupo;
};

} // namespace

// Registration lets Filters serve as a QTest data column.
Q_DECLARE_METATYPE(Filters)

namespace {

// Types every field, empty ones too, so the dates the window fills on opening are overwritten. The
// group is typed only when set, because the plain window has no editglo_codigo.
template<typename Window> void fill(Run<Window> &run, const Filters &f)
{
    run.type("editcia_codigo", f.compania);
    run.type("mmoLocalidad", f.localidades);
    run.type("edittdo_codigo", f.documento);
    run.type("editfac_fechad", f.desde);
    run.type("editfac_fechah", f.hasta);
    if (!f.grupo.isEmpty())
        run.type("editglo_codigo", f.grupo);
}

} // namespace

class TestMovimientosFacturacion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python); }
    void identity();
    void selection_data();
    void selection();
    void financingColumns();
    void statementAsSent();
    void typedQuotesStayLiterals();
    void fieldChecks();
    void limpiarAndActivation();
    void writtenWorkbook();
};

void TestMovimientosFacturacion::identity()
{
    Run<Tfrepmovimientosfacturacion> plain(movimientos());
    QCOMPARE(plain.window->objectName(), QStringLiteral("frepmovimientosfacturacion"));
    QCOMPARE(plain.window->windowTitle(), QStringLiteral("Reporte de Movimientos de Facturación"));
    QVERIFY(!plain.window->findChild<QLineEdit *>("editglo_codigo"));
    // In the plain window the order choice is disabled and fixed at its first item.
    QVERIFY(!plain.field<ui::RadioGroup>("rgOrden")->isEnabled());
    QCOMPARE(plain.field<ui::RadioGroup>("rgOrden")->itemIndex(), 0);

    Run<TfrepmovimientosfacturacionGL> gl(movimientos());
    QCOMPARE(gl.window->objectName(), QStringLiteral("frepmovimientosfacturacionGL"));
    QCOMPARE(gl.window->windowTitle(), QStringLiteral("Reporte de Movimientos de Facturación (GL)"));
    QVERIFY(gl.window->findChild<QLineEdit *>("editglo_codigo"));
    QVERIFY(gl.window->findChild<QLineEdit *>("editgrupo"));
}

void TestMovimientosFacturacion::selection_data()
{
    QTest::addColumn<bool>("porGrupo");
    QTest::addColumn<Filters>("filters");
    QTest::addColumn<QStringList>("expected"); // empty: "No se encontraron registros."

    // Santiago sorts before Santo Domingo; an invoice line comes before the
    // return line of the same day; both ends of the range are included.
    const QStringList marzo{F2, D2, F1, D1, F3a, F3b, F8};
    // Santiago sorts before Santo Domingo. D2 (20/03) follows F2 (15/03). F1 and D1 share 01/03,
    // and the invoice comes first. F3 on 31/03 shows the upper bound is included. Company 03 comes
    // last.
    QTest::newRow("March, every company") << false << Filters{} << marzo;
    QTest::newRow("one company") << false << Filters{"01"} << QStringList{F2, D2, F1, D1, F3a, F3b};
    // The blank first line of the list is ignored, and "02" alone restricts the list to Santiago.
    QTest::newRow("location list with a blank first line") << false << Filters{"", "\n02\n"} << QStringList{F2, D2};
    QTest::newRow("location list of two") << false << Filters{"01", "01\n02"} << QStringList{F2, D2, F1, D1, F3a, F3b};
    QTest::newRow("only blank lines restrict nothing") << false << Filters{"", "\n  \n"} << marzo;
    // The document type selects invoices of that type and returns whose referenced document is of
    // that type.
    QTest::newRow("document type: invoices of it and returns referring to it")
        << false << Filters{"", "", "FR"} << QStringList{F2, D2};
    // With no dates, F4 (28/02) and F5 (01/04) enter and take their places by date order.
    QTest::newRow("no dates: no bounds") << false << Filters{"01", "01", "", "", ""}
                                         << QStringList{F4, F1, D1, F3a, F3b, F5};
    // A lower bound alone still admits later dates, such as F5 in April.
    QTest::newRow("from date only") << false << Filters{"01", "01", "", "31/03/2026", ""} << QStringList{F3a, F3b, F5};
    QTest::newRow("nothing in range") << false << Filters{"", "", "", "01/01/2020", "31/01/2020"} << QStringList{};

    // Location 03 is in G1 but outside statistics, so G1 across every company yields Santo
    // Domingo's lines and company 03's F8.
    QTest::newRow("group G1 of every company")
        << true << Filters{"", "", "", "01/03/2026", "31/03/2026", "G1"} << QStringList{F1, D1, F3a, F3b, F8};
    QTest::newRow("group G1 and company 01")
        << true << Filters{"01", "", "", "01/03/2026", "31/03/2026", "G1"} << QStringList{F1, D1, F3a, F3b};
    QTest::newRow("group and location both apply")
        << true << Filters{"", "02", "", "01/03/2026", "31/03/2026", "G2"} << QStringList{F2, D2};
    // Location 02 belongs to G2, so combining it with G1 leaves nothing.
    QTest::newRow("location outside the group: nothing")
        << true << Filters{"", "02", "", "01/03/2026", "31/03/2026", "G1"} << QStringList{};
    // An empty group in the group window gives the same lines as the plain window.
    QTest::newRow("group window without a group") << true << Filters{"01"} << QStringList{F2, D2, F1, D1, F3a, F3b};
}

void TestMovimientosFacturacion::selection()
{
    QFETCH(bool, porGrupo);
    QFETCH(Filters, filters);
    QFETCH(QStringList, expected);

    // The generic lambda runs the same checks on either window type.
    auto check = [&](auto &run) {
        fill(run, filters);
        const QStringList files = run.click(QStringLiteral("btnImprimir"));
        // Invoices and returns arrive together in exactly one statement on the detail view.
        const auto statements = run.over(QStringLiteral("vwfacturas_detalle"));
        QCOMPARE(statements.size(), 1);
        QCOMPARE(run.rows(statements.first(), kKeys), expected);
        QVERIFY2(run.suite.mensajes.errors().isEmpty(), qPrintable(run.suite.mensajes.errors().join('\n')));
        // An empty result must give exactly the one notice and write no file. Errors are never
        // allowed.
        if (expected.isEmpty()) {
            QCOMPARE(run.suite.mensajes.messages(), QStringList{"No se encontraron registros."});
            QVERIFY(files.isEmpty());
        } else {
            QVERIFY(run.suite.mensajes.messages().isEmpty());
            QCOMPARE(files.size(), 1);
            QVERIFY(files.first().endsWith(kFile));
            QCOMPARE(run.window->aReportName, files.first());
        }
    };
    if (porGrupo) {
        Run<TfrepmovimientosfacturacionGL> run(movimientos());
        check(run);
    } else {
        Run<Tfrepmovimientosfacturacion> run(movimientos());
        check(run);
    }
}

void TestMovimientosFacturacion::financingColumns()
{
    Run<Tfrepmovimientosfacturacion> run(movimientos());
    fill(run, Filters{"01"});
    run.click(QStringLiteral("btnImprimir"));
    // The rows come out in the selection order: F2, D2, F1, D1, F3a, F3b.
    const auto statement = run.over(QStringLiteral("vwfacturas_detalle")).value(0);
    // An invoice without financing counts 0 instalments and 0 initial, with
    // no instalment amount; the initial adds advance and initial payment;
    // return lines carry zeros. Day, month and year follow the document date.
    QCOMPARE(run.rows(statement,
                      {"fac_codigo", "tipo", "fac_cuotas", "fac_inicial", "fac_monto_cuotas", "dia", "mes", "ano",
                       "dfa_subtotal"}),
             (QStringList{"2|0|6|150|300|15|3|2026|1000", "2|1|0|0|0|20|3|2026|400", "1|0|0|0|null|1|3|2026|200",
                          "1|1|0|0|0|1|3|2026|200", "3|0|0|0|null|31|3|2026|50", "3|0|0|0|null|31|3|2026|50"}));
}

void TestMovimientosFacturacion::statementAsSent()
{
    Run<TfrepmovimientosfacturacionGL> run(movimientos());
    // The location text "\n01\n02" must become in ('01','02'), with the blank line dropped.
    fill(run, Filters{"01", "\n01\n02", "FC", "01/03/2026", "31/03/2026", "G1"});
    run.click(QStringLiteral("btnImprimir"));
    const auto statement = run.over(QStringLiteral("vwfacturas_detalle")).value(0);
    const QStringList lines = statement.sql.split('\n');

    // Leading spaces are compared exactly. Codes are spliced as quoted literals, while the dates
    // appear only as bound names.
    const QStringList invoiceFilters{
        "where fac.fac_estado <> 'R'",
        "and fac.cia_codigo = '01'",
        "and fac.glo_codigo = 'G1'",
        "and fac.loc_codigo in ('01','02')",
        " and fac.tdo_codigo = 'FC'",
        " and fac.fac_fecha >= :fac_fechad",
        " and fac.fac_fecha <= :fac_fechah",
        "and fac.loc_indicador_estadisticas = 'S'",
        "union",
    };
    const int w = lines.indexOf(invoiceFilters.first());
    QVERIFY(w > 0);
    QCOMPARE(lines.mid(w, invoiceFilters.size()), invoiceFilters);
    QCOMPARE(lines.first(), QStringLiteral("select"));
    QCOMPARE(
        lines.at(1).trimmed(),
        QStringLiteral(
            "fac.cia_codigo,fac.cia_descripcion,fac.loc_codigo,fac.loc_descripcion,fac.cgr_codigo,fac.cgr_descripcion,"));

    // The return part runs to the end of the statement and carries the order clause. It filters on
    // tdo_codigo_referencia instead of tdo_codigo.
    const QStringList returnFilters{
        "from viewdevoluciones_ventas_detalle",
        "where dev_estado <> 'R'",
        "and cia_codigo = '01'",
        "and glo_codigo = 'G1'",
        "and loc_codigo in ('01','02')",
        " and tdo_codigo_referencia = 'FC'",
        " and dev_fecha >= :dev_fechad",
        " and dev_fecha <= :dev_fechah",
        "and loc_indicador_estadisticas = 'S'",
        " order by cia_codigo,",
        "loc_descripcion,fac_fecha,tipo,tdo_codigo,fac_codigo,art_codigo",
    };
    const int r = lines.indexOf(returnFilters.first());
    QVERIFY(r > w);
    QCOMPARE(lines.mid(r), returnFilters);
    // Three lines above the return part's FROM is its line of constant columns, which gives
    // returns zero financing and type 1.
    QCOMPARE(lines.at(r - 3),
             QStringLiteral("0 inicial, 0 cuotas,1 tipo,alm_codigo,alm_descripcion,0 fac_monto_cuotas,"));

    QMap<QString, QVariant> params;
    // The bound parameters come as name/value pairs and are copied into a map for lookup by name.
    for (const auto &[name, value] : statement.params)
        params.insert(name, value);
    QCOMPARE(params.value("fac_fechad").toDate(), QDate(2026, 3, 1));
    QCOMPARE(params.value("fac_fechah").toDate(), QDate(2026, 3, 31));
    QCOMPARE(params.value("dev_fechad").toDate(), QDate(2026, 3, 1));
    QCOMPARE(params.value("dev_fechah").toDate(), QDate(2026, 3, 31));
}

void TestMovimientosFacturacion::typedQuotesStayLiterals()
{
    // Codes with a quote are spliced with the quote doubled: the statement
    // runs and finds nothing instead of failing or running what was typed.
    Run<TfrepmovimientosfacturacionGL> run(movimientos());
    run.type("editfac_fechad", "01/03/2026");
    run.type("editfac_fechah", "31/03/2026");
    // setText is used instead of type because typing a group code that is not found clears it, as
    // fieldChecks shows. These quoted codes must reach the statement unchanged.
    run.field<QLineEdit>("editcia_codigo")->setText("01' or '1'='1");
    run.field<QLineEdit>("edittdo_codigo")->setText("F'C");
    run.field<QPlainTextEdit>("mmoLocalidad")->setPlainText("0'1");
    run.field<QLineEdit>("editglo_codigo")->setText("G'1");
    const QStringList files = run.click(QStringLiteral("btnImprimir"));
    QVERIFY(files.isEmpty());
    QVERIFY2(run.suite.mensajes.errors().isEmpty(), qPrintable(run.suite.mensajes.errors().join('\n')));
    QCOMPARE(run.suite.mensajes.messages(), QStringList{"No se encontraron registros."});
    const QStringList lines = run.over(QStringLiteral("vwfacturas_detalle")).value(0).sql.split('\n');
    // Each quote must appear doubled in both the invoice part and the return part.
    for (const QString &line :
         QStringList{"and fac.cia_codigo = '01'' or ''1''=''1'", "and fac.glo_codigo = 'G''1'",
                     "and fac.loc_codigo in ('0''1')", " and fac.tdo_codigo = 'F''C'",
                     "and cia_codigo = '01'' or ''1''=''1'", " and tdo_codigo_referencia = 'F''C'"})
        QVERIFY2(lines.contains(line), qPrintable(line));
}

void TestMovimientosFacturacion::fieldChecks()
{
    Run<TfrepmovimientosfacturacionGL> run(movimientos());
    run.type("editcia_codigo", "01");
    // A company found by code fills its description.
    QCOMPARE(run.field<QLineEdit>("editcompania")->text(), QStringLiteral("Comercial Uno"));
    run.suite.mensajes.clear();
    run.type("editcia_codigo", "99");
    // An unknown company gives a notice but keeps the typed code, while its description is
    // emptied.
    QCOMPARE(run.suite.mensajes.texts(), QStringList{"Compañía no encontrada."});
    QCOMPARE(run.field<QLineEdit>("editcia_codigo")->text(), QStringLiteral("99"));
    QVERIFY(run.field<QLineEdit>("editcompania")->text().isEmpty());

    run.type("edittdo_codigo", "FR");
    QCOMPARE(run.field<QLineEdit>("editdocumento")->text(), QStringLiteral("Factura Credito"));
    run.suite.mensajes.clear();
    run.type("edittdo_codigo", "ZZ");
    // An unknown document type empties the description without any message.
    QVERIFY(run.field<QLineEdit>("editdocumento")->text().isEmpty());
    QVERIFY(run.suite.mensajes.texts().isEmpty());

    run.type("editglo_codigo", "G2");
    QCOMPARE(run.field<QLineEdit>("editgrupo")->text(), QStringLiteral("Cibao"));
    // A group is looked up in the session's company (01), not the typed
    // one: 03's group G3 is not found; a group that is not found is removed.
    for (const QString &code : {QStringLiteral("G3"), QStringLiteral("G9")}) {
        // Company 03 is typed again in each round, so the group lookup runs with a different typed
        // company than the session's.
        run.type("editcia_codigo", "03");
        run.suite.mensajes.clear();
        run.type("editglo_codigo", code);
        QCOMPARE(run.suite.mensajes.texts(), QStringList{"Grupo de localidad no encontrado."});
        QVERIFY(run.field<QLineEdit>("editglo_codigo")->text().isEmpty());
        QVERIFY(run.field<QLineEdit>("editgrupo")->text().isEmpty());
    }

    // A date that is no date stops the run before any SQL.
    run.type("editcia_codigo", "01");
    // 32/03/2026 is not a valid date, so the run stops with this error before any statement is
    // sent.
    run.type("editfac_fechad", "32/03/2026");
    const QStringList files = run.click(QStringLiteral("btnImprimir"));
    QVERIFY(files.isEmpty());
    QCOMPARE(run.suite.mensajes.errors(), QStringList{"'32/03/2026' no es una fecha válida."});
    QVERIFY(run.over(QStringLiteral("vwfacturas_detalle")).isEmpty());
}

void TestMovimientosFacturacion::limpiarAndActivation()
{
    Run<TfrepmovimientosfacturacionGL> run(movimientos());
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    // A fresh window already holds today's date.
    QCOMPARE(run.field<QLineEdit>("editfac_fechad")->text(), hoy);
    fill(run, Filters{"01", "01", "FC", "01/03/2026", "31/03/2026", "G1"});
    run.click(QStringLiteral("btnLimpiar"));
    // Limpiar empties every code, every description and both dates.
    for (const char *name : {"editcia_codigo", "editcompania", "edittdo_codigo", "editdocumento", "editglo_codigo",
                             "editgrupo", "editfac_fechad", "editfac_fechah"})
        QVERIFY2(run.field<QLineEdit>(name)->text().isEmpty(), name);
    QVERIFY(run.field<QPlainTextEdit>("mmoLocalidad")->toPlainText().isEmpty());

    // Run now: no bounds, "fecha" is the two fixed parts alone.
    run.click(QStringLiteral("btnImprimir"));
    const auto statement = run.over(QStringLiteral("vwfacturas_detalle")).value(0);
    QVERIFY(!statement.sql.contains(":fac_fechad"));
    // With no bounds and no filters, the 7 invoice lines (F1, F2, F3a, F3b, F4, F5, F8) plus the 2
    // return lines give 9.
    QCOMPARE(run.rows(statement, {"fac_codigo"}).size(), 9);
    aging_sheet::Sheet sheet = aging_sheet::read(run.window->aReportName);
    // With both dates empty, the caption keeps two spaces where the first date would go.
    QVERIFY(sheet.findRow(QStringLiteral("DESDE EL  HASTA EL ")) >= 0);

    // The next activation fills the empty dates with today.
    run.window->activate();
    // Activation refills the dates only because they are empty.
    QCOMPARE(run.field<QLineEdit>("editfac_fechad")->text(), hoy);
    QCOMPARE(run.field<QLineEdit>("editfac_fechah")->text(), hoy);
}

void TestMovimientosFacturacion::writtenWorkbook()
{
    Run<Tfrepmovimientosfacturacion> run(movimientos());
    // Default filters select March 2026 across every company.
    fill(run, Filters{});
    const QStringList files = run.click(QStringLiteral("btnImprimir"));
    QCOMPARE(files.size(), 1);
    const aging_sheet::Sheet sheet = aging_sheet::read(files.first());
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.orientation, QStringLiteral("landscape"));
    QVERIFY(!sheet.frozenAt.isEmpty());
    QVERIFY(sheet.findRow(QStringLiteral("DESDE EL 01/03/2026 HASTA EL 31/03/2026")) >= 0);

    // One subtotal per company, none over both (pesos and dollars).
    int companyTotals = 0;
    // Every cell is scanned. Companies 01 and 03 must each have one subtotal, and the sheet must
    // have no grand total anywhere.
    for (const auto &row : sheet.rows)
        for (const QVariant &cell : row) {
            const QString text = cell.toString();
            if (text.startsWith(QStringLiteral("Total compañía")))
                ++companyTotals;
            QVERIFY2(!text.contains(QStringLiteral("Total general")), qPrintable(text));
        }
    QCOMPARE(companyTotals, 2);

    // Seven lines: each with its number and document type, returns marked.
    const int header = sheet.findRow(QStringLiteral("Tipo Doc."));
    // Rows below the header with a document type are detail lines, seven of them, matching marzo.
    // The two returns are the DV lines whose Movimiento cell holds a formula beginning "=IF(".
    QVERIFY(header > 0);
    const int tdo = sheet.findColumn(header, QStringLiteral("Tipo Doc."));
    const int mov = sheet.findColumn(header, QStringLiteral("Movimiento"));
    QStringList docs;
    for (int r = header + 1; r < sheet.rows.size(); ++r) {
        const QString t = sheet.cell(r, tdo).toString();
        if (!t.isEmpty())
            docs << t + QLatin1Char(' ') + sheet.cell(r, mov).toString();
    }
    QCOMPARE(docs.size(), 7);
    QCOMPARE(docs.filter(QStringLiteral("DV =IF(")).size(), 2);
}

// A full application is created because the windows need widgets.
QTEST_MAIN(TestMovimientosFacturacion)
#include "tst_movimientosfacturacion.moc"
