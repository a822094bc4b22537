// The income budget window: preparing a month creates the missing location
// rows, proposing each one's cash sales from the sales budget of the same
// location and month (0 without one); existing rows keep their amounts; the
// total follows the four amounts on every save; changing the month empties
// the grid; the grid refuses insertions; the keys are checked first.

#include "login/suiteprueba.h"

#include "common/ui/datagrid.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "data/dataset.h"
#include "reports/budgets/upresupuestoingresos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace rbi;

namespace {

// SQLite writes whole REAL values as "700.0" when concatenating: "700".
QString sinDecimalesCero(QString texto)
{
    static const QRegularExpression cero(QStringLiteral("\\.0(?=[/=]|$)"));
    return texto.replace(cero, QString());
}

// Company 01: divisions D1 (locations 01, 02), D2 (location 03), D3 (no
// locations). Sales budget: location 01 has cash sales in March 2026 and in
// December 2026 / January 2027; location 02 has none; location 03 has an
// income row for March 2026 already.
const char *kSuite = R"(
INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01', 'Comercial Uno', 'DOP'), ('02', 'Comercial Dos', 'USD');
INSERT INTO divisiones VALUES ('01', 'D1', 'Norte'), ('01', 'D2', 'Sur'), ('01', 'D3', 'Vacia');
INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES
  ('01', '01', 'Santiago Centro', 'D1'), ('01', '02', 'Santiago Norte', 'D1'), ('01', '03', 'Bavaro', 'D2');
INSERT INTO presupuesto_venta_division_localidad VALUES
  ('01', 'D1', '01', 2026, 3, 300, 700, 1000, 'A'),
  ('01', 'D1', '01', 2026, 12, 100, 800, 900, 'A'),
  ('01', 'D1', '01', 2027, 1, 50, 900, 950, 'A'),
  ('01', 'D2', '03', 2026, 3, 0, 555, 555, 'A');
INSERT INTO presupuesto_ingreso_division_localidad VALUES
  ('01', 'D2', '03', 2026, 3, 10, 20, 30, 40, 100, 'A');
)";

// Each test builds one of these on the stack; the window is a direct member, so it lives and dies
// with the helper.
struct Ventana {
    // Turned off because the window is a member and not heap-allocated; with delete-on-close, the
    // close() in navigatorFollowsTheGrid would schedule deletion of an object the helper still
    // owns.
    Ventana() { w.setAttribute(Qt::WA_DeleteOnClose, false); }
    TFPresupuestoIngresos w;

    // Sets the keys in the order month, year, company, then runs the company exit handler, which
    // the tests show checks the keys and prepares the month. The combo index is mes - 1, so mes 3
    // selects index 2 and mes 0 gives -1, no month.
    void preparar(const QString &compania, int mes, const QString &ano = QStringLiteral("2026"))
    {
        w.cbbMes()->setCurrentIndex(mes - 1);
        w.editano()->setText(ano);
        w.dblcompania()->setKeyValue(compania);
        w.dblcompaniaExit();
    }
    // The dataset behind the grid, held by the window and returned by reference.
    data::DataSet &grid() { return *w.qrypresupuesto_localidad(); }
    // Finds the location's row, puts it in edit and sets each named column, but never posts, so
    // the caller chooses post or cancel. A failed QVERIFY here leaves only this helper.
    void teclear(const QString &loc, const QList<QPair<const char *, double>> &montos)
    {
        QVERIFY(grid().locate(QStringLiteral("LOC_CODIGO"), loc));
        grid().edit();
        for (const auto &m : montos)
            grid().setValue(QString::fromLatin1(m.first), m.second);
    }
};

// Joins one income row's amounts in the order cash/initial/collection/arrears/total. The filter
// has no company, which works because the fixture only stores income rows for company 01.
QString fila(const test::SuitePrueba &suite, const QString &loc, int ano, int mes)
{
    return sinDecimalesCero(
        suite.valor(QStringLiteral("select monto_contado_localidad || '/' || monto_inicial_localidad || '/' || "
                                   "monto_cobro_localidad || '/' || monto_mora_localidad || '/' || "
                                   "total_presupuesto_localidad from presupuesto_ingreso_division_localidad "
                                   "where loc_codigo = '%1' and ano = %2 and mes = %3")
                        .arg(loc)
                        .arg(ano)
                        .arg(mes)));
}

} // namespace

// Each slot builds its own SuitePrueba from kSuite, so no test sees another's writes.
class TestPresupuestoIngresos : public QObject {
    Q_OBJECT
private slots:
    void preparationProposesSalesCash();
    void proposalFollowsTheYearAcrossItsEnd();
    void secondPreparationKeepsAmounts();
    // Supplies the rows for the next slot; QtTest runs that slot once per row.
    void incompleteKeysWriteNothing_data();
    void incompleteKeysWriteNothing();
    void editSumsTheFourAmounts();
    void changingTheMonthEmptiesTheGrid();
    void gridInsertIsRefused();
    void navigatorFollowsTheGrid();
};

void TestPresupuestoIngresos::preparationProposesSalesCash()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    // The capture is created after the window, so the statements checked at the end are the ones
    // issued by the preparation.
    test::SqlCapture sql;
    v.preparar(QStringLiteral("01"), 3);
    // On failure, prints any message the window raised so the cause is visible.
    QVERIFY2(suite.mensajes.texts().isEmpty(), qPrintable(suite.mensajes.texts().join('\n')));
    // 01 has a sales budget: its cash sales and total; 02 has none: zeros;
    // 03 existed and keeps its amounts.
    QCOMPARE(fila(suite, QStringLiteral("01"), 2026, 3), QStringLiteral("700/0/0/0/700"));
    QCOMPARE(fila(suite, QStringLiteral("02"), 2026, 3), QStringLiteral("0/0/0/0/0"));
    // The fixture inserted 03's amounts as 10, 20, 30, 40, 100, yet fila reads cash first; the
    // table's column order puts initial before cash, hence "20/10/30/40/100".
    QCOMPARE(fila(suite, QStringLiteral("03"), 2026, 3), QStringLiteral("20/10/30/40/100"));
    // Each created row takes its location's division and state 'A'. D3 has no locations and so
    // gets no row.
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select group_concat(div_codigo || loc_codigo || estado_localidad) from (select * from presupuesto_ingreso_division_localidad order by loc_codigo)")),
        QStringLiteral("D101A,D102A,D203A"));
    QCOMPARE(v.grid().recordCount(), 3);
    // The cursor rests on the first row in loc_codigo order, location 01.
    QCOMPARE(v.grid().value(QStringLiteral("loc_descripcion")).toString(), QStringLiteral("Santiago Centro"));
    // Column 6 of the grid's model is expected to be headed "Total".
    QCOMPARE(v.w.dbg1()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Total"));
    // Preparing leaves no transaction open on the connection.
    QVERIFY(!dm().vizEziraruvav.inTransaction());

    // The proposal reads the sales budget with the statement as composed.
    const QString venta = QStringList{"select *",
                                      "from presupuesto_venta_division_localidad",
                                      "where cia_codigo =:cia_codigo",
                                      "and div_codigo =:div_codigo",
                                      "and loc_codigo =:loc_codigo",
                                      "and ano =:ano",
                                      "and mes =:mes"}
                              .join('\n');
    const QString grilla = QStringList{"select *",
                                       "from presupuesto_ingreso_division_localidad",
                                       "where cia_codigo =:cia_codigo",
                                       "and ano =:ano",
                                       "and mes =:mes",
                                       "order by loc_codigo"}
                               .join('\n');
    QVERIFY(sql.texts().contains(venta));
    QVERIFY(sql.texts().contains(grilla));
}

void TestPresupuestoIngresos::proposalFollowsTheYearAcrossItsEnd()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    // December 2026 and then January 2027 are prepared in turn; each proposal must come from its
    // own year's sales row (800, then 900).
    v.preparar(QStringLiteral("01"), 12, QStringLiteral("2026"));
    v.preparar(QStringLiteral("01"), 1, QStringLiteral("2027"));
    QCOMPARE(fila(suite, QStringLiteral("01"), 2026, 12), QStringLiteral("800/0/0/0/800"));
    QCOMPARE(fila(suite, QStringLiteral("01"), 2027, 1), QStringLiteral("900/0/0/0/900"));
    // After the second preparation the grid shows January's three locations.
    QCOMPARE(v.grid().recordCount(), 3);
    // loaded() reports the keys of the last preparation.
    QCOMPARE(v.w.loaded().year, 2027);
}

void TestPresupuestoIngresos::secondPreparationKeepsAmounts()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    // The sales budget changes and a location whose code begins with an
    // existing one's is added: only the new location gets a row.
    suite.ejecutar(QStringLiteral(
        "UPDATE presupuesto_venta_division_localidad SET monto_contado_localidad = 1 WHERE loc_codigo = '01';\n"
        "INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES ('01', '011', 'La Romana', 'D1');\n"
        "INSERT INTO presupuesto_venta_division_localidad VALUES ('01', 'D1', '011', 2026, 3, 0, 250, 250, 'A')"));
    // The second preparation sees the changed sales cash of 1 and the new location 011.
    v.preparar(QStringLiteral("01"), 3);
    // The existing row keeps 700, so existing rows are not re-proposed.
    QCOMPARE(fila(suite, QStringLiteral("01"), 2026, 3), QStringLiteral("700/0/0/0/700"));
    // 011 begins with 01's code but gets its own 250 proposal, so locations are matched on the
    // whole code.
    QCOMPARE(fila(suite, QStringLiteral("011"), 2026, 3), QStringLiteral("250/0/0/0/250"));
    // Four rows: the three from March plus 011.
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_ingreso_division_localidad")),
             QStringLiteral("4"));
    QCOMPARE(v.grid().recordCount(), 4);
}

void TestPresupuestoIngresos::incompleteKeysWriteNothing_data()
{
    QTest::addColumn<QString>("compania");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sin compañía") << QString() << 3 << "2026"
                                  << "Debe seleccionar una compañía.";
    QTest::newRow("sin mes") << "01" << 0 << "2026"
                             << "Debe seleccionar un mes.";
    QTest::newRow("año vacío") << "01" << 3 << ""
                               << "El año debe ser un número de cuatro dígitos.";
    // The year here has a letter among its digits, so it fails the four-digit check.
    QTest::newRow("año con texto") << "01" << 3 << "2O26"
                                   << "El año debe ser un número de cuatro dígitos.";
}

void TestPresupuestoIngresos::incompleteKeysWriteNothing()
{
    QFETCH(QString, compania);
    QFETCH(int, mes);
    QFETCH(QString, ano);
    QFETCH(QString, mensaje);
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    // A month of 0 sets index -1, leaving the combo with no selection.
    v.w.cbbMes()->setCurrentIndex(mes - 1);
    v.w.editano()->setText(ano);
    // An empty company becomes a null key, meaning nothing selected.
    v.w.dblcompania()->setKeyValue(compania.isEmpty() ? QVariant() : QVariant(compania));
    // Capture starts just before the check, so any statement the check lets through would show up.
    test::SqlCapture sql;
    v.w.dblcompaniaExit();
    QCOMPARE(suite.mensajes.texts(), QStringList{mensaje});
    QVERIFY(sql.texts().isEmpty());
    // Only the fixture's row for 03 remains.
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_ingreso_division_localidad")),
             QStringLiteral("1"));
}

void TestPresupuestoIngresos::editSumsTheFourAmounts()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    v.teclear(QStringLiteral("01"),
              {{"MONTO_INICIAL_LOCALIDAD", 100.25}, {"MONTO_COBRO_LOCALIDAD", 2000}, {"MONTO_MORA_LOCALIDAD", 35.5}});
    // Starting an edit opens a transaction, and posting closes it.
    QVERIFY(dm().vizEziraruvav.inTransaction());
    v.grid().post();
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    // The total is recomputed on save: 700 + 100.25 + 2000 + 35.5 = 2835.75.
    QCOMPARE(fila(suite, QStringLiteral("01"), 2026, 3), QStringLiteral("700/100.25/2000/35.5/2835.75"));
    QCOMPARE(v.grid().value(QStringLiteral("TOTAL_PRESUPUESTO_LOCALIDAD")).toDouble(), 2835.75);

    // An abandoned edit writes nothing.
    v.teclear(QStringLiteral("02"), {{"MONTO_COBRO_LOCALIDAD", 9}});
    // Cancel ends the edit's transaction without writing 9.
    v.grid().cancel();
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(fila(suite, QStringLiteral("02"), 2026, 3), QStringLiteral("0/0/0/0/0"));
}

void TestPresupuestoIngresos::changingTheMonthEmptiesTheGrid()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    QVERIFY(v.grid().isActive());
    // A pending edit is saved before the grid is emptied.
    v.teclear(QStringLiteral("02"), {{"MONTO_MORA_LOCALIDAD", 12}});
    // Index 3 is April (mes 4).
    v.w.cbbMes()->setCurrentIndex(3);
    // The month exit first saves the pending edit on 02, then closes the grid and clears the
    // loaded keys.
    v.w.cbbMesExit();
    QVERIFY(!v.grid().isActive());
    QVERIFY(!v.w.loaded().isValid());
    // The saved row's total follows its amounts: 0 + 0 + 0 + 12 = 12.
    QCOMPARE(fila(suite, QStringLiteral("02"), 2026, 3), QStringLiteral("0/0/0/12/12"));
    // Changing the month does not prepare April by itself.
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_ingreso_division_localidad where mes = 4")),
             QStringLiteral("0"));
    // Running the company exit again prepares April with the keys now on screen.
    v.w.dblcompaniaExit();
    QCOMPARE(v.grid().recordCount(), 3);
    QCOMPARE(v.w.loaded().month, 4);
}

void TestPresupuestoIngresos::gridInsertIsRefused()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    bool abortado = false;
    try {
        // Appending must throw Abort; the catch records that it did.
        v.grid().append();
    } catch (const Abort &) {
        abortado = true;
    }
    QVERIFY(abortado);
    QCOMPARE(suite.mensajes.texts(), QStringList{budget::BudgetEntryWindow::insertRefusedMessage()});
    // After the refusal the grid is back in Browse with the same three rows and no open
    // transaction.
    QCOMPARE(v.grid().state(), data::DataSet::State::Browse);
    QCOMPARE(v.grid().recordCount(), 3);
    QVERIFY(!dm().vizEziraruvav.inTransaction());
}

void TestPresupuestoIngresos::navigatorFollowsTheGrid()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    // Activating binds the shared navigator to the grid's dataset, and closing unbinds it. This
    // works only because delete-on-close is off.
    v.w.activate();
    QCOMPARE(navegador()->dataSet(), v.w.qrypresupuesto_localidad());
    v.w.close();
    QCOMPARE(navegador()->dataSet(), nullptr);
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(TestPresupuestoIngresos)
#include "tst_presupuestoingresos.moc"
