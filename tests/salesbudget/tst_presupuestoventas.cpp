// The sales budget window: preparing a month creates exactly the missing
// company, division and location rows; editing the grid keeps every
// location's total and the division and company totals in step, committed
// with the row; an abandoned edit writes nothing; incomplete keys write
// nothing.

#include "app/cargademo.h"
#include "login/suiteprueba.h"

#include "common/datamodulo.h"
#include "common/ui/datagrid.h"
#include "common/ui/lookupcombo.h"
#include "data/dataset.h"
#include "data/paths.h"
#include "demo/demodatabase.h"
#include "reports/budgets/upresupuestoventas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

using namespace rbi;

namespace {

// Company 01 has divisions D1 (locations 01, 02), D2 (location 03) and D3
// (no locations); company 02 has no divisions.
const char *kSuite = R"(
INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01', 'Comercial Uno', 'DOP'), ('02', 'Comercial Dos', 'USD');
INSERT INTO divisiones VALUES ('01', 'D1', 'Norte'), ('01', 'D2', 'Sur'), ('01', 'D3', 'Vacia');
INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES
  ('01', '01', 'Santiago Centro', 'D1'), ('01', '02', 'Santiago Norte', 'D1'), ('01', '03', 'Bavaro', 'D2');
)";

// Holds one budget window for a test. WA_DeleteOnClose is off because the window is a member of
// this struct and must not be deleted when it closes.
struct Ventana {
    Ventana() { w.setAttribute(Qt::WA_DeleteOnClose, false); }
    TFPresupuestoVentas w;

    // Fills month, year and company as a user would, then calls dblcompaniaExit, which checks the
    // keys and creates the month's missing rows. mes is 1-based, so 3 selects index 2 and 0
    // selects -1 (no month).
    void preparar(const QString &compania, int mes, const QString &ano = QStringLiteral("2026"))
    {
        w.cbbMes()->setCurrentIndex(mes - 1);
        w.editano()->setText(ano);
        w.dblcompania()->setKeyValue(compania);
        w.dblcompaniaExit();
    }

    // The data set behind the grid: one row per location of the prepared company, year and month.
    data::DataSet &grid() { return *w.qrypresupuesto_localidad_compania(); }

    // Types cash and credit into the grid row of a location.
    void teclear(const QString &loc, double contado, double credito)
    {
        // Leaves the row in edit state without posting; the caller posts or cancels it. The edit
        // already opens a transaction, as abandonedEditWritesNothing checks.
        QVERIFY(grid().locate(QStringLiteral("LOC_CODIGO"), loc));
        grid().edit();
        grid().setValue(QStringLiteral("MONTO_CONTADO_LOCALIDAD"), contado);
        grid().setValue(QStringLiteral("MONTO_CREDITO_LOCALIDAD"), credito);
    }
};

} // namespace

class TestPresupuestoVentas : public QObject {
    Q_OBJECT
private slots:
    void preparationCreatesMissingRows();
    void secondPreparationAddsOnlyNewLocations();
    void companyWithoutDivisions();
    void incompleteKeysWriteNothing_data();
    void incompleteKeysWriteNothing();
    void editKeepsTotalsInStep();
    void abandonedEditWritesNothing();
    void deletionRewritesItsOwnDivision();
    void deletingADivisionsLastLocation();
    void failedTotalsUndoTheWholeSave();
    void amountsTypedAsNumbers_data();
    void amountsTypedAsNumbers();
    void totalsFollowTheMonthShown();
    void demoRun();
};

void TestPresupuestoVentas::preparationCreatesMissingRows()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    QVERIFY(suite.mensajes.texts().isEmpty());
    // A single company row is created in state A with total 0.0.
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select count(*) || '/' || max(estado) || '/' || sum(total_presupuesto) from presupuesto_venta where cia_codigo = '01' and ano = 2026 and mes = 3")),
        QStringLiteral("1/A/0.0"));
    // D3 gets a division row even though it has no locations.
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select group_concat(div_codigo) from (select div_codigo from presupuesto_venta_division where ano = 2026 and mes = 3 order by div_codigo)")),
        QStringLiteral("D1,D2,D3"));
    // Each key is division plus location, so D101, D102 and D203 are the three locations.
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select group_concat(div_codigo || loc_codigo) from (select * from presupuesto_venta_division_localidad where ano = 2026 and mes = 3 order by div_codigo, loc_codigo)")),
        QStringLiteral("D101,D102,D203"));
    // The grid shows the three locations, ordered by division and code, with their names.
    QCOMPARE(v.grid().recordCount(), 3);
    // After opening, the current record is the first one, location 01.
    QCOMPARE(v.grid().value(QStringLiteral("loc_descripcion")).toString(), QStringLiteral("Santiago Centro"));
    // Model column 3 is credit. Column 2, edited in amountsTypedAsNumbers, is cash.
    QCOMPARE(v.w.dbg1()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Ventas Créditos"));
}

void TestPresupuestoVentas::secondPreparationAddsOnlyNewLocations()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    // Location 01 gets 100 + 50 = 150 before the second preparation, which must keep that figure.
    v.teclear(QStringLiteral("01"), 100, 50);
    v.grid().post();
    // A location whose code begins with an existing one's still gets its row.
    suite.ejecutar(QStringLiteral(
        "INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES ('01', '011', 'La Romana', 'D1')"));
    // Preparing the same month again adds only the missing 011 row, giving four, and leaves
    // existing figures alone.
    v.preparar(QStringLiteral("01"), 3);
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_venta_division_localidad where mes = 3")),
             QStringLiteral("4"));
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select total_presupuesto_localidad from presupuesto_venta_division_localidad where loc_codigo = '01' and mes = 3")),
        QStringLiteral("150"));
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select total_presupuesto_localidad from presupuesto_venta_division_localidad where loc_codigo = '011'")),
        QStringLiteral("0"));
    // The company total stays 150 because the new row adds 0.
    QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta where mes = 3")),
             QStringLiteral("150"));
    // The grid is reopened and now lists 011 as well.
    QCOMPARE(v.grid().recordCount(), 4);
}

void TestPresupuestoVentas::companyWithoutDivisions()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    // Company 02 has no divisions. Its company row is still created, but no division or location
    // rows are, so the grid is empty.
    v.preparar(QStringLiteral("02"), 1);
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_venta where cia_codigo = '02'")),
             QStringLiteral("1"));
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_venta_division")), QStringLiteral("0"));
    QVERIFY(v.grid().isEmpty());
}

void TestPresupuestoVentas::incompleteKeysWriteNothing_data()
{
    // Each row leaves one key bad. The window must show the given message and write nothing.
    QTest::addColumn<QString>("compania");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sin compañía") << QString() << 3 << "2026"
                                  << "Debe seleccionar una compañía.";
    QTest::newRow("sin mes") << "01" << 0 << "2026"
                             << "Debe seleccionar un mes.";
    QTest::newRow("año corto") << "01" << 3 << "26"
                               << "El año debe ser un número de cuatro dígitos.";
    QTest::newRow("año con texto") << "01" << 3 << "20a6"
                                   << "El año debe ser un número de cuatro dígitos.";
    // 0000 passes the four-digit check, so the range check gives its own message. 1900 and 2999
    // are the accepted bounds.
    QTest::newRow("año cero") << "01" << 3 << "0000"
                              << "El año debe estar entre 1900 y 2999.";
    QTest::newRow("año uno") << "01" << 3 << "0001"
                             << "El año debe estar entre 1900 y 2999.";
    QTest::newRow("año 1899") << "01" << 3 << "1899"
                              << "El año debe estar entre 1900 y 2999.";
    QTest::newRow("año 3000") << "01" << 3 << "3000"
                              << "El año debe estar entre 1900 y 2999.";
}

void TestPresupuestoVentas::incompleteKeysWriteNothing()
{
    QFETCH(QString, compania);
    QFETCH(int, mes);
    QFETCH(QString, ano);
    QFETCH(QString, mensaje);
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.w.cbbMes()->setCurrentIndex(mes - 1);
    v.w.editano()->setText(ano);
    // An empty company becomes a null key rather than an empty string.
    v.w.dblcompania()->setKeyValue(compania.isEmpty() ? QVariant() : QVariant(compania));
    // Capture starts after the fields are set, so it sees only what dblcompaniaExit sends.
    test::SqlCapture sql;
    v.w.dblcompaniaExit();
    QCOMPARE(suite.mensajes.texts(), QStringList{mensaje});
    // No statement at all may be sent for a refused key, not merely no row stored.
    QVERIFY(sql.texts().isEmpty());
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_venta")), QStringLiteral("0"));
}

void TestPresupuestoVentas::editKeepsTotalsInStep()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    test::SqlCapture sql;
    // Location 02 (D1) gets 1000.50 cash and 250.25 credit; 03 (D2) gets 10 and 20. Expected sums:
    // D1 1250.75, D2 30, company 1010.5, 270.25 and 1280.75.
    v.teclear(QStringLiteral("02"), 1000.50, 250.25);
    v.grid().post();
    v.teclear(QStringLiteral("03"), 10, 20);
    v.grid().post();

    QCOMPARE(
        suite.valor(QStringLiteral(
            "select total_presupuesto_localidad from presupuesto_venta_division_localidad where loc_codigo = '02'")),
        QStringLiteral("1250.75"));
    QCOMPARE(
        suite.valor(QStringLiteral(
            "select monto_contado_division || '/' || monto_credito_division || '/' || total_presupuesto_division from presupuesto_venta_division where div_codigo = 'D1'")),
        QStringLiteral("1000.5/250.25/1250.75"));
    QCOMPARE(suite.valor(QStringLiteral(
                 "select total_presupuesto_division from presupuesto_venta_division where div_codigo = 'D2'")),
             QStringLiteral("30"));
    QCOMPARE(suite.valor(QStringLiteral(
                 "select monto_contado || '/' || monto_credito || '/' || total_presupuesto from presupuesto_venta")),
             QStringLiteral("1010.5/270.25/1280.75"));
    // Each post commits its own work, so dm().vizEziraruvav must have no transaction left open.
    QVERIFY(!dm().vizEziraruvav.inTransaction());

    // The company statement as composed, with the company and month of the grid.
    const QStringList texts = sql.texts();
    // Each company column is set from the sum over all location rows of the grid's company, year
    // and month. isnull turns a sum over no rows into 0.
    const QString esperado = QStringList{"update presupuesto_venta",
                                         "set monto_credito = (",
                                         "select isnull(sum(monto_credito_localidad),0)",
                                         "from presupuesto_venta_division_localidad",
                                         "where cia_codigo = '01'",
                                         "and ano = 2026",
                                         "and mes = 3",
                                         "),",
                                         "monto_contado = (",
                                         "select isnull(sum(monto_contado_localidad),0)",
                                         "from presupuesto_venta_division_localidad",
                                         "where cia_codigo = '01'",
                                         "and ano = 2026",
                                         "and mes = 3",
                                         "),",
                                         "total_presupuesto = (",
                                         "select isnull(sum(total_presupuesto_localidad),0)",
                                         "from presupuesto_venta_division_localidad",
                                         "where cia_codigo = '01'",
                                         "and ano = 2026",
                                         "and mes = 3",
                                         ")",
                                         "where cia_codigo = '01'",
                                         "and ano = 2026",
                                         "and mes = 3"}
                                 .join(QLatin1Char('\n'));
    // The statement must match one captured text exactly; on failure every captured text is
    // printed.
    QVERIFY2(texts.contains(esperado), qPrintable(texts.join(QStringLiteral("\n----\n"))));
}

void TestPresupuestoVentas::abandonedEditWritesNothing()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    v.teclear(QStringLiteral("01"), 500, 500);
    // Putting a row in edit state is enough to open the transaction.
    QVERIFY(dm().vizEziraruvav.inTransaction());
    // Cancel must roll it back: the location totals stay 0 and the row shows its old cash of 0.
    v.grid().cancel();
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(suite.valor(
                 QStringLiteral("select sum(total_presupuesto_localidad) from presupuesto_venta_division_localidad")),
             QStringLiteral("0"));
    QCOMPARE(v.grid().value(QStringLiteral("MONTO_CONTADO_LOCALIDAD")).toDouble(), 0.0);
}

void TestPresupuestoVentas::deletionRewritesItsOwnDivision()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    // D1's 02 gets 100 and D2's 03 gets 7. After 02 is deleted the sums must be D1 0, D2 7 and
    // company 7.
    v.teclear(QStringLiteral("02"), 100, 0);
    v.grid().post();
    v.teclear(QStringLiteral("03"), 7, 0);
    v.grid().post();
    // Deleting the last location of D1 moves the grid to D2's row; D1's
    // totals must still lose the deleted amounts.
    QVERIFY(v.grid().locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("02")));
    v.grid().deleteRecord();
    QCOMPARE(suite.valor(QStringLiteral(
                 "select total_presupuesto_division from presupuesto_venta_division where div_codigo = 'D1'")),
             QStringLiteral("0"));
    QCOMPARE(suite.valor(QStringLiteral(
                 "select total_presupuesto_division from presupuesto_venta_division where div_codigo = 'D2'")),
             QStringLiteral("7"));
    QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta")), QStringLiteral("7"));
    QVERIFY(!dm().vizEziraruvav.inTransaction());
}

void TestPresupuestoVentas::deletingADivisionsLastLocation()
{
    // With no location left the division's totals are zero (not an empty
    // sum the table refuses), and the deletion is stored with them.
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    v.teclear(QStringLiteral("01"), 5, 1);
    v.grid().post();
    v.teclear(QStringLiteral("02"), 100, 0);
    v.grid().post();
    v.teclear(QStringLiteral("03"), 7, 0);
    v.grid().post();
    // 01 and 02 are D1's only locations. Each delete must succeed and must close its transaction.
    for (const char *loc : {"01", "02"}) {
        QVERIFY(v.grid().locate(QStringLiteral("LOC_CODIGO"), QLatin1String(loc)));
        QVERIFY(guarded([&] { v.grid().deleteRecord(); }));
        QVERIFY(!dm().vizEziraruvav.inTransaction());
    }
    // Neither deletion may show an error.
    QVERIFY(suite.mensajes.errors().isEmpty());
    // Each total zero (a NULL one would make the row's sum NULL).
    QCOMPARE(
        suite.valor(QStringLiteral("select monto_contado_division + monto_credito_division + total_presupuesto_division"
                                   " from presupuesto_venta_division where div_codigo = 'D1'")),
        QStringLiteral("0"));
    // Both D1 location rows are gone, while the D1 division row read above remains with zeros.
    QCOMPARE(suite.valor(
                 QStringLiteral("select count(*) from presupuesto_venta_division_localidad where div_codigo = 'D1'")),
             QStringLiteral("0"));
    // The company total is D2's 7 alone; D1's 5 + 1 and 100 are gone.
    QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta")), QStringLiteral("7"));

    // The company's last location too.
    QVERIFY(v.grid().locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("03")));
    // Deleting 03 leaves the company with no location rows, so the sum of its three totals must be
    // 0.
    QVERIFY(guarded([&] { v.grid().deleteRecord(); }));
    QCOMPARE(
        suite.valor(QStringLiteral("select monto_contado + monto_credito + total_presupuesto from presupuesto_venta")),
        QStringLiteral("0"));
    QVERIFY(!dm().vizEziraruvav.inTransaction());
}

void TestPresupuestoVentas::failedTotalsUndoTheWholeSave()
{
    // The totals cannot be written: the deletion is undone with them and
    // the user is told; a later save does not store it either.
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    v.teclear(QStringLiteral("02"), 100, 0);
    v.grid().post();
    // The trigger aborts any update of D1's division row with "totales rechazados". Deleting 02,
    // which is in D1, therefore cannot write its division totals.
    suite.ejecutar(QStringLiteral("create trigger falla before update on presupuesto_venta_division"
                                  " when new.div_codigo = 'D1' begin select raise(abort, 'totales rechazados'); end"));
    QVERIFY(v.grid().locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("02")));
    // guarded returns false here because the save fails. One error is shown, naming the location
    // and carrying the database's message.
    QVERIFY(!guarded([&] { v.grid().deleteRecord(); }));
    QCOMPARE(suite.mensajes.errors().size(), 1);
    QVERIFY2(suite.mensajes.errors().constFirst().startsWith(QStringLiteral("No se eliminó la localidad")),
             qPrintable(suite.mensajes.errors().constFirst()));
    QVERIFY(suite.mensajes.errors().constFirst().contains(QStringLiteral("totales rechazados")));
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    // The 02 row is still stored, because the delete was undone together with the totals.
    QCOMPARE(suite.valor(
                 QStringLiteral("select count(*) from presupuesto_venta_division_localidad where loc_codigo = '02'")),
             QStringLiteral("1"));

    // A save of another division afterwards stores only itself.
    v.teclear(QStringLiteral("03"), 7, 0);
    // Saving 03 writes only D2 and the company, which the trigger leaves alone, so the save
    // succeeds.
    QVERIFY(guarded([&] { v.grid().post(); }));
    QCOMPARE(suite.valor(
                 QStringLiteral("select count(*) from presupuesto_venta_division_localidad where loc_codigo = '02'")),
             QStringLiteral("1"));
    // 107 is 02's 100, still counted, plus 03's 7. This shows the later save did not store the
    // undone delete.
    QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta")), QStringLiteral("107"));
}

void TestPresupuestoVentas::amountsTypedAsNumbers_data()
{
    // What is typed into a cash cell, and what is stored (empty: refused,
    // the cell keeps its value and the user is told).
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado");
    // Accepted inputs are plain or dotted decimals, commas only as thousands groups, and blanks
    // around the number, which are dropped.
    QTest::newRow("whole") << "1500"
                           << "1500";
    QTest::newRow("decimal point") << "1500.75"
                                   << "1500.75";
    QTest::newRow("thousands comma") << "1,234,567.5"
                                     << "1234567.5";
    QTest::newRow("blanks around") << " 12.5 "
                                   << "12.5";
    QTest::newRow("zero") << "0"
                          << "0";
    // Refused inputs are a decimal comma, exponents, negatives, words, misplaced commas and values
    // too large. 1e309 is beyond the range of a double.
    QTest::newRow("decimal comma") << "1,5" << QString();
    QTest::newRow("exponent") << "1e309" << QString();
    QTest::newRow("negative") << "-100" << QString();
    QTest::newRow("letters") << "mil" << QString();
    QTest::newRow("misplaced comma") << "12,34.5" << QString();
    // An emptied cell stores 0 rather than being refused.
    QTest::newRow("empty is zero") << ""
                                   << "0";
    QTest::newRow("too large") << "99999999999999999999" << QString();
}

void TestPresupuestoVentas::amountsTypedAsNumbers()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    v.preparar(QStringLiteral("01"), 3);
    // Cash 40 is stored first, so a refused input must leave 40 in the table.
    v.teclear(QStringLiteral("01"), 40, 2);
    v.grid().post();

    // The cell is edited as a person does: the editor, the text, Enter.
    auto *grid = v.w.findChild<ui::DataGrid *>(QStringLiteral("dbg1"));
    QVERIFY(grid);
    v.w.show();
    QVERIFY(v.grid().locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("01")));
    // The model row is the data set's current record, and column 2 is the cash cell.
    const QModelIndex celda = grid->model()->index(v.grid().recNo(), 2);
    grid->setCurrentIndex(celda);
    grid->edit(celda);
    // The editor is looked for in the viewport first, then anywhere under the grid.
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    if (!editor)
        editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The editor opens showing the stored 40.
    QCOMPARE(editor->text(), QStringLiteral("40"));
    // Selecting all makes the typed text replace 40, and Delete on the selection empties the cell.
    editor->selectAll();
    if (tecleado.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, tecleado);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits a closing editor's data queued
    // If Enter left the row in edit state, it is posted here so the value reaches the table.
    if (v.grid().state() != data::DataSet::State::Browse)
        v.grid().post();

    const QString contado = suite.valor(QStringLiteral(
        "select monto_contado_localidad from presupuesto_venta_division_localidad where loc_codigo = '01'"));
    // A refused value keeps 40 and produces exactly one non-empty message.
    if (guardado.isEmpty()) {
        QCOMPARE(contado, QStringLiteral("40"));
        QCOMPARE(suite.mensajes.texts().size(), 1);
        QVERIFY(!suite.mensajes.texts().constFirst().isEmpty());
    } else {
        QCOMPARE(contado, guardado);
        QVERIFY2(suite.mensajes.texts().isEmpty(), qPrintable(suite.mensajes.texts().join(QLatin1Char('|'))));
    }
    QVERIFY(!dm().vizEziraruvav.inTransaction());
}

void TestPresupuestoVentas::totalsFollowTheMonthShown()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v;
    // March is prepared, then April, then March again, so the grid shows March while an April row
    // exists.
    v.preparar(QStringLiteral("01"), 3);
    v.preparar(QStringLiteral("01"), 4);
    v.preparar(QStringLiteral("01"), 3);
    // The month field now says May, but the grid still shows March.
    v.w.cbbMes()->setCurrentIndex(4);
    // Leaving the month field with May selected neither prepares May nor reloads the grid; no May
    // row exists afterwards.
    v.w.cbbMesExit();
    v.teclear(QStringLiteral("01"), 40, 2);
    // The post writes totals for March, the grid's month (40 + 2 = 42), not for the month now in
    // the field.
    v.grid().post();
    QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta where mes = 3")),
             QStringLiteral("42"));
    QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta where mes = 4")),
             QStringLiteral("0"));
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from presupuesto_venta where mes = 5")), QStringLiteral("0"));
}

// The automation mode prepares a month of the demo database that has no
// budget yet and exits 0; the company row ends up equal to its locations.
void TestPresupuestoVentas::demoRun()
{
    test::TempBase base;
    // The demo database is created first with 300 invoice lines, and crearDemo must return 0.
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
    // The year is three past the current one; the checks below count only July rows of that year.
    const QString ano = QString::number(QDate::currentDate().year() + 3);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DUVUVOD_HOME points the program at the temporary base. The offscreen platform lets it run
    // with no display.
    env.insert(QStringLiteral("DUVUVOD_HOME"), base.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Batch mode logs in, opens the budget window from its menu item, and sets month, year and
    // company by their shown text.
    p.start(test::programPath(),
            {"--batch", "--user", "ADMIN", "--password", "ADMIN", "--open", "mniPresupuestodeVentas1", "--set",
             "cbbMes=Julio", "--set", "editano=" + ano, "--set", "dblcompania=Comercial del Caribe, S.R.L."});
    // Waits up to 120000 ms (two minutes). On a non-zero exit, the failure shows both output
    // streams.
    QVERIFY(p.waitForFinished(120000));
    const QString salida = rbi::test::programText(p.readAllStandardOutput());
    QVERIFY2(p.exitCode() == 0, qPrintable(salida + rbi::test::programText(p.readAllStandardError())));

    // A separate connection opens the demo database the program wrote.
    data::Connection conexion(QStringLiteral("comprobacion"));
    test::openSqlite(conexion, paths::demoDatabase());
    data::DataSet q(QStringLiteral("qryComprobacion"), &conexion);
    // One query returns three counts: company rows for July, location rows for July, and the
    // company's locations.
    q.setSql(
        {QStringLiteral("select (select count(*) from presupuesto_venta where cia_codigo = '01' and mes = 7 and ano = ")
             + ano + QStringLiteral("),"),
         QStringLiteral(
             "(select count(*) from presupuesto_venta_division_localidad where cia_codigo = '01' and mes = 7 and ano = ")
             + ano + QStringLiteral("),"),
         QStringLiteral("(select count(*) from localidades where cia_codigo = '01')")});
    q.open();
    // Exactly one company row is expected, with one location row per location of company 01.
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(q.value(1).toInt() > 0);
    QCOMPARE(q.value(1).toInt(), q.value(2).toInt());
}

QTEST_MAIN(TestPresupuestoVentas)
#include "tst_presupuestoventas.moc"
