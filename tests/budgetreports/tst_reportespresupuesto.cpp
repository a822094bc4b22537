// The yearly budget reports: per level the statement over the level's view
// with only the filters the level uses, the checked year, the order line
// (at "Grupo Localidad" each group's locations together), the template and
// file of the level and format; the year is checked before any SQL;
// "Limpiar" clears the lists only; the detailed sheets guard their shares
// against a zero budget and total per company only.

#include "aging/sheetreader.h"
#include "login/suiteprueba.h"
#include "testutil/testutil.h"

#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
#include "data/paths.h"
#include "output/outputservices.h"
#include "reports/budgets/ureportepresupuestoventas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

using namespace rbi;

namespace {

// Company 01 (DOP): D1 holds 'Zeta' (group G2) and 'Alfa' (G1); D2 holds
// 'Beta' (G1) and 'Gama' (G2), whose budget is all zero. Company 02 (USD).
const char *kSuite = R"(
INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01', 'Comercial Uno', 'DOP'), ('02', 'Comercial Dos', 'USD');
INSERT INTO divisiones VALUES ('01', 'D1', 'Norte'), ('01', 'D2', 'Sur'), ('02', 'D1', 'Unica');
INSERT INTO grupo_localidad VALUES ('01', 'G1', 'Tiendas'), ('01', 'G2', 'Depósitos');
INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo, glo_codigo) VALUES
  ('01', '01', 'Zeta', 'D1', 'G2'), ('01', '02', 'Alfa', 'D1', 'G1'), ('01', '03', 'Beta', 'D2', 'G1'),
  ('01', '04', 'Gama', 'D2', 'G2'), ('02', '01', 'Dolar', 'D1', NULL);
INSERT INTO presupuesto_venta_division_localidad VALUES
  ('01', 'D1', '01', 2026, 1, 100, 300, 400, 'A'), ('01', 'D1', '02', 2026, 12, 50, 50, 100, 'A'),
  ('01', 'D2', '03', 2026, 6, 0, 10, 10, 'A'), ('01', 'D2', '04', 2026, 3, 0, 0, 0, 'A'),
  ('02', 'D1', '01', 2026, 1, 7, 3, 10, 'A'), ('01', 'D1', '01', 2025, 12, 1, 1, 2, 'A');
INSERT INTO presupuesto_venta VALUES
  ('01', 2026, 1, '', 100, 300, 400, 'A'), ('01', 2026, 3, '', 0, 0, 0, 'A'), ('01', 2026, 6, '', 0, 10, 10, 'A'),
  ('01', 2026, 12, '', 50, 50, 100, 'A'), ('02', 2026, 1, '', 7, 3, 10, 'A'), ('01', 2025, 12, '', 1, 1, 2, 'A');
INSERT INTO presupuesto_ingreso_division_localidad VALUES
  ('01', 'D1', '01', 2026, 1, 1, 2, 3, 4, 10, 'A'), ('01', 'D2', '04', 2026, 2, 0, 0, 0, 0, 0, 'A'),
  ('01', 'D2', '03', 2026, 1, 0, 5, 0, 0, 5, 'A'), ('01', 'D1', '02', 2026, 1, 0, 5, 0, 0, 5, 'A');
)";

// The suite plus a documents folder; written files are recorded, not opened.
struct Entorno {
    // The temporary home exists for the life of one Entorno and is removed with it, so each test
    // writes its documents into a fresh, empty folder.
    QTemporaryDir home;
    // Members are initialised in declaration order, so the suite with the kSuite rows is in place
    // before the constructor body runs.
    test::SuitePrueba suite{QString::fromUtf8(kSuite)};
    // Paths handed to the spreadsheet launcher, in call order; a test expects exactly one entry,
    // the file it wrote.
    QStringList abiertos;
    Entorno()
    {
        // The documents folder is created only after the variable is set, so that it is computed
        // under the temporary home.
        qputenv("DUVUVOD_HOME", home.path().toUtf8());
        QDir().mkpath(paths::documentsFolder());
        // The launcher records the path instead of opening a spreadsheet and reports success; it
        // captures this, which ties it to this Entorno's lifetime.
        output::setSpreadsheetLauncher([this](const QString &path) {
            abiertos << path;
            return true;
        });
    }
    ~Entorno()
    {
        // The launcher is cleared before abiertos is destroyed, so no later call reaches a dead
        // list; the variable is then removed for the next test.
        output::setSpreadsheetLauncher({});
        qunsetenv("DUVUVOD_HOME");
    }
};

// WA_DeleteOnClose is switched off because the unique_ptr owns the window; a close must not delete
// it a second time.
std::unique_ptr<budget::BudgetReportWindow> ventana(bool ingresos)
{
    std::unique_ptr<budget::BudgetReportWindow> w;
    if (ingresos)
        w = std::make_unique<TFReportePresupuestoIngresos>();
    else
        w = std::make_unique<TFReportePresupuestoVentas>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// An empty string leaves that lookup untouched, so a data row can leave the company, division or
// group unchosen; the keys are set in company, division, group order.
void elegir(budget::BudgetReportWindow &w, const QString &cia, const QString &div, const QString &grupo)
{
    if (!cia.isEmpty())
        w.chain.dblcompania->setKeyValue(cia);
    if (!div.isEmpty())
        w.chain.dbldivision->setKeyValue(div);
    if (!grupo.isEmpty())
        w.chain.dblgrupolocalidad->setKeyValue(grupo);
}

// Keeps the last captured statement that starts with the view select, so a later run overwrites an
// earlier one; returns an empty string when none ran, which the year test relies on.
QString sentenciaDeVista(const test::SqlCapture &sql)
{
    QString ultima;
    for (const QString &t : sql.texts())
        if (t.startsWith(QStringLiteral("select * from viewpresupuesto")))
            ultima = t;
    return ultima;
}

} // namespace

class TestReportesPresupuesto : public QObject {
    Q_OBJECT
private slots:
    // Every test in the class is skipped when the Python tool is unavailable.
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python); }
    void statementAndFilePerLevel_data();
    void statementAndFilePerLevel();
    void groupLevelKeepsGroupsTogether();
    void companySheetHoldsEachMonthsBudget();
    void yearIsCheckedBeforeAnySql_data();
    void yearIsCheckedBeforeAnySql();
    void limpiarClearsOnlyTheLists();
    void detailedSheetGuardsSharesAndTotalsPerCompany();
};

// nivel is the level radio index, 0 company to 3 location group, as the view names of the rows
// show; formato is rgtipo's index, 0 plain and 1 detailed or credit and cash by level; sentencia
// is the exact text expected, newlines included.
void TestReportesPresupuesto::statementAndFilePerLevel_data()
{
    QTest::addColumn<bool>("ingresos");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("cia");
    QTest::addColumn<QString>("div");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("archivo");
    // Division and group are chosen but the company level keeps only the year and company lines in
    // the where clause.
    QTest::newRow("compañía ignora división y grupo")
        << false << 0 << 0 << "01"
        << "D1"
        << "G1"
        << "select * from viewpresupuesto_venta\nwhere ano = 2026\nand cia_codigo = '01'\norder by cia_codigo"
        << "Presupuesto de Ventas Compania.xlsx";
    // Nothing chosen, so no company line: every company of the year is read, ordered by company.
    QTest::newRow("todas las compañías")
        << true << 0 << 1 << ""
        << ""
        << ""
        << "select * from viewpresupuesto_ingreso\nwhere ano = 2026\norder by cia_codigo"
        << "Presupuesto de Ingresos Compania - Detallado.xlsx";
    // At division level the group G1 is dropped and the order adds div_codigo.
    QTest::newRow("división ignora el grupo")
        << false << 1 << 1 << "01"
        << "D1"
        << "G1"
        << "select * from viewpresupuesto_venta_division\nwhere ano = 2026\nand cia_codigo = '01'\nand div_codigo = 'D1'\norder by cia_codigo,div_codigo"
        << "Presupuesto de Ventas Division - Credito y Contado.xlsx";
    // Level 2 with no division: the group filter stays, and locations sort by
    // upper(loc_descripcion) within company and division.
    QTest::newRow("localidad")
        << false << 2 << 1 << "01"
        << ""
        << "G1"
        << "select * from viewpresupuesto_venta_division_localidad\nwhere ano = 2026\nand cia_codigo = '01'\nand glo_codigo = 'G1'\norder by cia_codigo,div_codigo,upper(loc_descripcion)"
        << "Presupuesto de Ventas Localidad - Credito y Contado.xlsx";
    QTest::newRow("grupo de localidad sin elegir")
        << true << 3 << 1 << ""
        << ""
        << ""
        << "select * from viewpresupuesto_ingreso_division_localidad\nwhere ano = 2026\norder by cia_codigo,glo_codigo,upper(loc_descripcion)"
        << "Presupuesto de Ingresos por Grupo de Localidad - Detallado.xlsx";
    // At group level all three filters apply, and the order is by group before description instead
    // of by division.
    QTest::newRow("grupo de localidad resumido")
        << false << 3 << 0 << "01"
        << "D2"
        << "G2"
        << "select * from viewpresupuesto_venta_division_localidad\nwhere ano = 2026\nand cia_codigo = '01'\nand div_codigo = 'D2'\nand glo_codigo = 'G2'\norder by cia_codigo,glo_codigo,upper(loc_descripcion)"
        << "Presupuesto de Ventas por Grupo de Localidad.xlsx";
}

void TestReportesPresupuesto::statementAndFilePerLevel()
{
    QFETCH(bool, ingresos);
    QFETCH(int, nivel);
    QFETCH(int, formato);
    QFETCH(QString, cia);
    QFETCH(QString, div);
    QFETCH(QString, grupo);
    QFETCH(QString, sentencia);
    QFETCH(QString, archivo);
    Entorno e;
    auto w = ventana(ingresos);
    w->ano.edit()->setText(QStringLiteral("2026"));
    w->levels.radio()->setItemIndex(nivel);
    w->rgtipo->setItemIndex(formato);
    elegir(*w, cia, div, grupo);
    // The capture starts after the window is set up, so it sees only the statements of the print
    // run.
    test::SqlCapture sql;
    w->btnImprimirClick();
    // Any message means the run was refused; the joined texts are shown on failure.
    QVERIFY2(e.suite.mensajes.texts().isEmpty(), qPrintable(e.suite.mensajes.texts().join('\n')));
    QCOMPARE(sentenciaDeVista(sql), sentencia);
    const QString ruta = paths::documentsFolder() + archivo;
    QVERIFY2(QFile::exists(ruta), qPrintable(ruta));
    // aReportName holds the full path of the file written, and the launcher was called once with
    // that same path.
    QCOMPARE(w->aReportName, ruta);
    QCOMPARE(e.abiertos, QStringList{ruta});
}

// Company 01 at group level: the order by glo_codigo, then upper description, gives Alfa, Beta,
// Gama, Zeta; division order would have given Alfa, Zeta, Beta, Gama.
void TestReportesPresupuesto::groupLevelKeepsGroupsTogether()
{
    Entorno e;
    auto w = ventana(false);
    w->ano.edit()->setText(QStringLiteral("2026"));
    w->levels.radio()->setItemIndex(3);
    w->chain.dblcompania->setKeyValue(QStringLiteral("01"));
    w->btnImprimirClick();
    QStringList orden;
    // Company 02's location Dolar has no group, and the company filter leaves it out anyway.
    data::DataSet &ds = w->qryRepLocalidad;
    for (ds.first(); !ds.eof(); ds.next())
        orden << ds.value(QStringLiteral("glo_codigo")).toString() + QLatin1Char(':')
                + ds.value(QStringLiteral("loc_descripcion")).toString();
    QCOMPARE(orden, (QStringList{"G1:Alfa", "G1:Beta", "G2:Gama", "G2:Zeta"}));
    // The sheet names the groups chosen: none, so all of them.
    const auto hoja = aging_sheet::read(w->aReportName);
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    QVERIFY(hoja.findRow(QStringLiteral("Grupo de localidades: TODAS")) >= 0);
    QVERIFY(hoja.findRow(QStringLiteral("Año 2026")) >= 0);
}

// Only the year is set, so the window's default level and format produce the company sheet with
// both companies, 01 above 02, below the month header.
void TestReportesPresupuesto::companySheetHoldsEachMonthsBudget()
{
    Entorno e;
    auto w = ventana(false);
    w->ano.edit()->setText(QStringLiteral("2026"));
    w->btnImprimirClick();
    const auto hoja = aging_sheet::read(w->aReportName);
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    const int cabecera = hoja.findRow(QStringLiteral("Enero"));
    const int uno = hoja.findRow(QStringLiteral("Comercial Uno"));
    const int dos = hoja.findRow(QStringLiteral("Comercial Dos"));
    // Rows are flattened with '|' only for the failure message.
    QStringList filas;
    for (const auto &fila : hoja.rows) {
        QStringList celdas;
        for (const QVariant &c : fila)
            celdas << c.toString();
        filas << celdas.join(QLatin1Char('|'));
    }
    QVERIFY2(cabecera >= 0 && uno > cabecera && dos > uno, qPrintable(filas.join(QLatin1Char('\n'))));
    const auto mes = [&](int fila, const char *nombre) {
        return hoja.cell(fila, hoja.findColumn(cabecera, QString::fromUtf8(nombre))).toDouble();
    };
    // Company 01: January 400, March 0, June 10, December 100 (2025 left out).
    QCOMPARE(mes(uno, "Enero"), 400.0);
    QCOMPARE(mes(uno, "Marzo"), 0.0);
    QCOMPARE(mes(uno, "Junio"), 10.0);
    QCOMPARE(mes(uno, "Diciembre"), 100.0);
    QCOMPARE(mes(dos, "Enero"), 10.0);
    // findRow counts from 0 and the sheet from 1, so the formula names row uno + 1; for uno = 5 it
    // must read =SUM(C6:N6).
    QCOMPARE(hoja.cell(uno, hoja.findColumn(cabecera, QStringLiteral("Total Año"))).toString(),
             QStringLiteral("=SUM(C%1:N%1)").arg(uno + 1));
}

// Blanks, letters and a quote each yield exactly one message and stop the run.
void TestReportesPresupuesto::yearIsCheckedBeforeAnySql_data()
{
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("vacío") << "  "
                           << "STOP!!! Debe digiar un año.";
    QTest::newRow("con letras") << "20a6"
                                << "El año debe ser un número de cuatro dígitos.";
    QTest::newRow("con comilla") << "26'"
                                 << "El año debe ser un número de cuatro dígitos.";
}

// The check must come before any view select runs and before any file is written to the documents
// folder.
void TestReportesPresupuesto::yearIsCheckedBeforeAnySql()
{
    QFETCH(QString, ano);
    QFETCH(QString, mensaje);
    Entorno e;
    auto w = ventana(true);
    w->ano.edit()->setText(ano);
    test::SqlCapture sql;
    w->btnImprimirClick();
    QCOMPARE(e.suite.mensajes.texts(), QStringList{mensaje});
    QVERIFY(sentenciaDeVista(sql).isEmpty());
    QVERIFY(QDir(paths::documentsFolder()).entryList(QDir::Files).isEmpty());
}

// Level 2, detailed format and the year 2025 are set, then all three lookups are chosen before
// Limpiar.
void TestReportesPresupuesto::limpiarClearsOnlyTheLists()
{
    Entorno e;
    auto w = ventana(false);
    w->ano.edit()->setText(QStringLiteral("2025"));
    w->levels.radio()->setItemIndex(2);
    w->rgtipo->setItemIndex(1);
    elegir(*w, QStringLiteral("01"), QStringLiteral("D1"), QStringLiteral("G1"));
    w->btnLimpiarClick();
    // An unchosen company reads back as key -1.
    QVERIFY(!w->chain.companyChosen() && !w->chain.divisionChosen() && !w->chain.groupChosen());
    QCOMPARE(w->chain.dblcompania->keyValue().toInt(), -1);
    QCOMPARE(w->ano.text(), QStringLiteral("2025"));
    QCOMPARE(w->levels.radio()->itemIndex(), 2);
    QCOMPARE(w->rgtipo->itemIndex(), 1);
    // The next run covers every company of that year.
    test::SqlCapture sql;
    w->btnImprimirClick();
    QCOMPARE(
        sentenciaDeVista(sql),
        QStringLiteral(
            "select * from viewpresupuesto_venta_division_localidad\nwhere ano = 2025\norder by cia_codigo,div_codigo,upper(loc_descripcion)"));
    QCOMPARE(w->qryRepLocalidad.recordCount(), 1);
}

// The detailed location sheet over all companies of 2026.
void TestReportesPresupuesto::detailedSheetGuardsSharesAndTotalsPerCompany()
{
    Entorno e;
    auto w = ventana(false);
    w->ano.edit()->setText(QStringLiteral("2026"));
    w->levels.radio()->setItemIndex(2);
    w->rgtipo->setItemIndex(1);
    w->btnImprimirClick();
    const auto hoja = aging_sheet::read(w->aReportName);
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    // The header row is found by its "% del Total" text, and the same text gives the column.
    const int cabecera = hoja.findRow(QStringLiteral("% del Total"));
    QVERIFY(cabecera >= 0);
    const int columna = hoja.findColumn(cabecera, QStringLiteral("% del Total"));
    int formulas = 0;
    for (int r = cabecera + 1; r < hoja.rows.size(); ++r) {
        const QString celda = hoja.cell(r, columna).toString();
        if (!celda.startsWith(QLatin1Char('=')))
            continue;
        ++formulas;
        // Every share formula must be wrapped as IF(N(...)=0,"",...), so a zero budget such as
        // Gama's gives a blank cell instead of a division by zero.
        QVERIFY2(celda.startsWith(QStringLiteral("=IF(N(")) && celda.contains(QStringLiteral(")=0,\"\",")),
                 qPrintable(celda));
    }
    // Three lines for each of the five locations and for each of the three
    // division and two company footers.
    QCOMPARE(formulas, 3 * (5 + 3 + 2));
    // One total per company, none across them.
    QVERIFY(hoja.findRow(QStringLiteral("Total compañía Comercial Uno")) >= 0);
    QVERIFY(hoja.findRow(QStringLiteral("Total compañía Comercial Dos")) >= 0);
    // No footer adds the companies together.
    QCOMPARE(hoja.findRow(QStringLiteral("Total general")), -1);
}

QTEST_MAIN(TestReportesPresupuesto)
#include "tst_reportespresupuesto.moc"
