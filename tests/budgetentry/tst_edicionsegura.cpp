// Data entry that never loses a figure, in the planning windows (sales and
// income budget, business days):
//  - two users on one database: a row saved by B after A read it is not
//    overwritten by A's save; A is told and sees B's values, and every
//    stored total equals the sum of its parts;
//  - a value typed and not yet saved is saved or asked about when the window
//    closes, when the month is changed, or when ✓ is pressed with the cell
//    editor still open;
//  - amounts go through one rule whatever the way they are typed, pasted
//    from a spreadsheet included; an amount another program stored is not
//    the user's typing and does not stop a save.

#include "budgetentry/ventanapresupuesto.h"
#include "login/suiteprueba.h"

#include "common/udiashabilesmes.h"
#include "common/ui/datagrid.h"
#include "common/ui/gridclipboard.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "common/ui/numberdelegate.h"
#include "data/dataset.h"
#include "data/error.h"
#include "reports/budgets/upresupuestoingresos.h"
#include "reports/budgets/upresupuestoventas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace rbi;

namespace {

// The test database. Company 01 has three locations (two in division D1, one in D2) and company 02
// has one. There are business days for all twelve months; April's 22 is the value that
// businessDaysOfTwoUsers changes.
const char *kSuite = R"(
INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01', 'Comercial Uno', 'DOP'), ('02', 'Comercial Dos', 'DOP');
INSERT INTO divisiones VALUES ('01', 'D1', 'Norte'), ('01', 'D2', 'Sur'), ('02', 'D1', 'Norte');
INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES
  ('01', '01', 'Santiago Centro', 'D1'), ('01', '02', 'Santiago Norte', 'D1'), ('01', '03', 'Bavaro', 'D2'),
  ('02', '01', 'Capital', 'D1');
INSERT INTO dias_habiles_mes (mes, dias) VALUES (1, 22), (2, 20), (3, 21), (4, 22), (5, 21), (6, 22), (7, 23), (8, 21),
  (9, 22), (10, 23), (11, 20), (12, 22);
)";

// Chooses the window. Ingresos is passed on as true to VentanaPresupuesto.
enum class Ventana { Ventas, Ingresos };

// The per-location tables of the two windows. guardaOtroUsuario compares the table name against
// kVentasLoc to decide which totals it rebuilds.
const QString kVentasLoc = QStringLiteral("presupuesto_venta_division_localidad");
const QString kIngresosLoc = QStringLiteral("presupuesto_ingreso_division_localidad");

// A budget window prepared for company 01, March 2026.
struct Presupuesto : test::VentanaPresupuesto {
    explicit Presupuesto(Ventana cual)
        : test::VentanaPresupuesto(cual == Ventana::Ingresos)
    { }
    // Takes the column before the amount and passes them on in the base class's order, (location,
    // amount, column).
    void teclear(const QString &loc, const QString &campo, double monto)
    {
        VentanaPresupuesto::teclear(loc, monto, campo);
    }
};

// Another user, another connection to the same database: B's save of a
// location's amounts as the program commits it (row, total, division and
// company totals in one transaction).
void guardaOtroUsuario(const QString &ruta, const QString &tabla, const QString &loc, const QString &asignacion)
{
    // A separately named connection to the same SQLite file. Its commit is independent of the
    // window's connection.
    data::Connection b(QStringLiteral("usuarioB"));
    test::openSqlite(b, ruta);
    b.beginTrans();
    // Every row update is keyed on company 01, year 2026, month 3, the month the Presupuesto
    // windows load.
    const QString clave
        = QStringLiteral(" where cia_codigo = '01' and loc_codigo = '%1' and ano = 2026 and mes = 3").arg(loc);
    // asignacion is a raw SQL set clause, such as "monto_contado_localidad = 100".
    b.execute(QStringLiteral("update %1 set %2").arg(tabla, asignacion) + clave);
    // Sales rows roll up to division and company totals, so those are rebuilt here. Income rows
    // only get their own location total.
    if (tabla == kVentasLoc) {
        b.execute(QStringLiteral(
                      "update %1 set total_presupuesto_localidad = monto_credito_localidad + monto_contado_localidad")
                      .arg(tabla)
                  + clave);
        // %1 becomes "credito" and then "contado", giving columns such as monto_credito_division
        // and monto_contado_localidad.
        for (const QString &col : {QStringLiteral("credito"), QStringLiteral("contado")}) {
            b.execute(
                QStringLiteral(
                    "update presupuesto_venta_division set monto_%1_division = (select sum(monto_%1_localidad) from %2 l "
                    "where l.cia_codigo = presupuesto_venta_division.cia_codigo and l.div_codigo = presupuesto_venta_division.div_codigo "
                    "and l.ano = 2026 and l.mes = 3) where ano = 2026 and mes = 3")
                    .arg(col, tabla));
            b.execute(
                QStringLiteral(
                    "update presupuesto_venta set monto_%1 = (select sum(monto_%1_localidad) from %2 l "
                    "where l.cia_codigo = presupuesto_venta.cia_codigo and l.ano = 2026 and l.mes = 3) where ano = 2026 and mes = 3")
                    .arg(col, tabla));
        }
        // These two updates have no where clause, so every row of both tables gets its total set
        // to the sum of its two parts.
        b.execute(QStringLiteral(
            "update presupuesto_venta_division set total_presupuesto_division = monto_credito_division + monto_contado_division"));
        b.execute(QStringLiteral("update presupuesto_venta set total_presupuesto = monto_credito + monto_contado"));
    } else {
        b.execute(QStringLiteral(
                      "update %1 set total_presupuesto_localidad = monto_contado_localidad + monto_cobro_localidad + "
                      "monto_mora_localidad + monto_inicial_localidad")
                      .arg(tabla)
                  + clave);
    }
    // One commit, so A's connection sees either none of B's save or all of it.
    b.commitTrans();
}

// Rows of the month whose stored total is not the sum of their parts, at
// every level: "" when every total holds.
QString totalesQueNoCuadran(const test::SuitePrueba &suite)
{
    // Each row that fails is labelled by its level and code ("loc02", "ing01", "divD1", "cia01"),
    // with a tolerance of 0.001. Division and company totals are compared against sums of location
    // totals. coalesce makes a division or company with no locations count as 0.
    return suite.valor(QStringLiteral(
        "select group_concat(que, ' ') from ("
        " select 'loc' || loc_codigo as que from presupuesto_venta_division_localidad"
        "  where abs(total_presupuesto_localidad - monto_credito_localidad - monto_contado_localidad) > 0.001"
        " union all select 'ing' || loc_codigo from presupuesto_ingreso_division_localidad"
        "  where abs(total_presupuesto_localidad - monto_contado_localidad - monto_cobro_localidad - monto_mora_localidad"
        "            - monto_inicial_localidad) > 0.001"
        " union all select 'div' || d.div_codigo from presupuesto_venta_division d"
        "  where abs(d.total_presupuesto_division - (select coalesce(sum(total_presupuesto_localidad), 0) from presupuesto_venta_division_localidad l"
        "   where l.cia_codigo = d.cia_codigo and l.div_codigo = d.div_codigo and l.ano = d.ano and l.mes = d.mes)) > 0.001"
        "   or abs(d.monto_contado_division - (select coalesce(sum(monto_contado_localidad), 0) from presupuesto_venta_division_localidad l"
        "   where l.cia_codigo = d.cia_codigo and l.div_codigo = d.div_codigo and l.ano = d.ano and l.mes = d.mes)) > 0.001"
        " union all select 'cia' || c.cia_codigo from presupuesto_venta c"
        "  where abs(c.total_presupuesto - (select coalesce(sum(total_presupuesto_localidad), 0) from presupuesto_venta_division_localidad l"
        "   where l.cia_codigo = c.cia_codigo and l.ano = c.ano and l.mes = c.mes)) > 0.001"
        "   or abs(c.monto_credito - (select coalesce(sum(monto_credito_localidad), 0) from presupuesto_venta_division_localidad l"
        "   where l.cia_codigo = c.cia_codigo and l.ano = c.ano and l.mes = c.mes)) > 0.001)"));
}

QString fila(const test::SuitePrueba &suite, const QString &tabla, const QString &columnas, const QString &loc)
{
    // Reads the chosen columns of company 01's location row for month 3. The regular expression
    // drops ".0" before a "/" or at the end, so "100.0/100.0" reads "100/100" while "12.34" is
    // unchanged.
    return suite
        .valor(QStringLiteral("select %1 from %2 where cia_codigo = '01' and loc_codigo = '%3' and mes = 3")
                   .arg(columnas, tabla, loc))
        .replace(QRegularExpression(QStringLiteral("\\.0(?=/|$)")), QString());
}

QString rutaDe(const test::SuitePrueba &suite)
{
    // SQLite's database list gives the file path of the main database, so B opens the very file A
    // uses.
    return suite.valor(QStringLiteral("select file from pragma_database_list where name = 'main'"));
}

// The cell of a grid column, shown and made current.
QModelIndex celda(ui::DataGrid *grid, data::DataSet *ds, const QString &loc, int columna)
{
    // The window is shown so the grid can open editors. A location that is not found gives an
    // invalid index, which the callers check.
    grid->window()->show();
    if (!ds->locate(QStringLiteral("LOC_CODIGO"), loc))
        return {};
    // Uses the data set's record number as the model row, then makes that cell current.
    const QModelIndex i = grid->model()->index(ds->recNo(), columna);
    grid->setCurrentIndex(i);
    return i;
}

// Opens the cell's editor and types text into it, without Enter.
QLineEdit *teclearEnCelda(ui::DataGrid *grid, const QModelIndex &i, const QString &texto)
{
    // The editor is looked up as the first QLineEdit under the viewport. A null result means no
    // editor opened.
    grid->edit(i);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return nullptr;
    // Selecting everything first makes the typed text replace the value shown. Without Enter, the
    // text stays in the editor and is not committed to the row.
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    return editor;
}

} // namespace

class TestEdicionSegura : public QObject {
    Q_OBJECT
private slots:
    void secondSaveOfARowIsRefused_data();
    void secondSaveOfARowIsRefused();
    void businessDaysOfTwoUsers();
    void typedValueIsSavedOrAsked_data();
    void typedValueIsSavedOrAsked();
    void saveButtonTakesTheOpenEditor();
    void refusedTextKeepsTheCell();
    void amountsByEveryPath_data();
    void amountsByEveryPath();
    void pasteBlock_data();
    void pasteBlock();
    void pasteByKeyAndMenu();
    void storedAmountIsNotTyping_data();
    void storedAmountIsNotTyping();
};

void TestEdicionSegura::secondSaveOfARowIsRefused_data()
{
    QTest::addColumn<int>("ventana");
    QTest::addColumn<QString>("columnaA"); // the column A changes
    // Covers both B's cell and another column of the same row; the second save of the row must be
    // refused in both cases.
    QTest::newRow("sales, same cell") << int(Ventana::Ventas) << "MONTO_CONTADO_LOCALIDAD";
    QTest::newRow("sales, other column") << int(Ventana::Ventas) << "MONTO_CREDITO_LOCALIDAD";
    QTest::newRow("income, same cell") << int(Ventana::Ingresos) << "MONTO_CONTADO_LOCALIDAD";
    QTest::newRow("income, other column") << int(Ventana::Ingresos) << "MONTO_COBRO_LOCALIDAD";
}

void TestEdicionSegura::secondSaveOfARowIsRefused()
{
    QFETCH(int, ventana);
    QFETCH(QString, columnaA);
    const Ventana cual = Ventana(ventana);
    const QString tabla = cual == Ventana::Ventas ? kVentasLoc : kIngresosLoc;
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    // Built before B's save, so A's data predates B's change.
    Presupuesto a(cual); // A has the month loaded

    guardaOtroUsuario(rutaDe(suite), tabla, QStringLiteral("02"), QStringLiteral("monto_contado_localidad = 100"));

    a.teclear(QStringLiteral("02"), columnaA, 200);
    QString fallo;
    try {
        // A's save must throw the concurrency message. If it saves without throwing, fallo stays
        // empty and the comparison fails.
        a.grid->post();
    } catch (const Error &e) {
        fallo = e.message();
    }
    QCOMPARE(fallo, ConcurrencyError::message());
    // The refusal must leave no transaction open.
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    // B's value stays; A's grid shows it, out of editing.
    QCOMPARE(fila(suite, tabla, QStringLiteral("monto_contado_localidad || '/' || total_presupuesto_localidad"),
                  QStringLiteral("02")),
             QStringLiteral("100/100"));
    QCOMPARE(a.grid->state(), data::DataSet::State::Browse);
    QVERIFY(a.grid->locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("02")));
    QCOMPARE(a.grid->value(QStringLiteral("MONTO_CONTADO_LOCALIDAD")).toDouble(), 100.0);

    // Typed again over what is now shown, A's change is saved with B's.
    a.teclear(QStringLiteral("02"), columnaA, 200);
    a.grid->post();
    // In the same cell, A's 200 replaces B's 100, giving a total of 200. In another column it adds
    // to B's cash of 100, giving 300.
    const double esperado = columnaA == QLatin1String("MONTO_CONTADO_LOCALIDAD") ? 200 : 300;
    QCOMPARE(fila(suite, tabla, QStringLiteral("total_presupuesto_localidad"), QStringLiteral("02")).toDouble(),
             esperado);
    QCOMPARE(totalesQueNoCuadran(suite), QString());
}

void TestEdicionSegura::businessDaysOfTwoUsers()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    // The window lives on the stack, so deleting it on close is turned off.
    Tfdiashabilesmes a;
    a.setAttribute(Qt::WA_DeleteOnClose, false);
    data::DataSet *dias = a.qrydias();

    data::Connection b(QStringLiteral("usuarioB"));
    test::openSqlite(b, rutaDe(suite));
    // B writes with no transaction, after A has loaded the months. April changes from 22 to 20.
    b.execute(QStringLiteral("update dias_habiles_mes set dias = 20 where mes = 4"));

    QVERIFY(dias->locate(QStringLiteral("mes"), 4));
    dias->edit();
    dias->setValue(QStringLiteral("dias"), 22);
    // guarded must return false here, with the concurrency message recorded as the only error.
    QVERIFY(!guarded([&] { dias->post(); }));
    QCOMPARE(suite.mensajes.errors(), QStringList{ConcurrencyError::message()});
    QCOMPARE(suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = 4")), QStringLiteral("20"));
    // After the refusal the data set holds B's 20, not A's 22.
    QVERIFY(dias->locate(QStringLiteral("mes"), 4));
    QCOMPARE(dias->value(QStringLiteral("dias")).toInt(), 20);

    // Another month, untouched by B, is saved as usual.
    QVERIFY(dias->locate(QStringLiteral("mes"), 5));
    dias->edit();
    dias->setValue(QStringLiteral("dias"), 19);
    dias->post();
    QCOMPARE(suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = 5")), QStringLiteral("19"));
}

void TestEdicionSegura::typedValueIsSavedOrAsked_data()
{
    QTest::addColumn<int>("ventana");
    QTest::addColumn<QString>("accion"); // close, company, month
    QTest::addColumn<int>("respuesta"); // Answer
    QTest::addColumn<QString>("guardado"); // cash stored for location 02 afterwards
    QTest::addColumn<bool>("abierta"); // the window is still open with its edit

    for (int v : {int(Ventana::Ventas), int(Ventana::Ingresos)}) {
        const char *n = v == int(Ventana::Ventas) ? "sales" : "income";
        // Yes stores the typed 5000, No drops it and leaves 0, and Cancel keeps the window open
        // with the edit intact. The company rows test only Yes and Cancel.
        QTest::addRow("%s close: yes", n) << v << "close" << int(Answer::Yes) << "5000" << false;
        QTest::addRow("%s close: no", n) << v << "close" << int(Answer::No) << "0" << false;
        QTest::addRow("%s close: cancel", n) << v << "close" << int(Answer::Cancel) << "0" << true;
        QTest::addRow("%s company: yes", n) << v << "company" << int(Answer::Yes) << "5000" << false;
        QTest::addRow("%s company: cancel", n) << v << "company" << int(Answer::Cancel) << "0" << true;
    }
    // Asked at the month change itself, not later at the company field.
    for (int v : {int(Ventana::Ventas), int(Ventana::Ingresos)}) {
        const char *n = v == int(Ventana::Ventas) ? "sales" : "income";
        QTest::addRow("%s month: yes", n) << v << "month" << int(Answer::Yes) << "5000" << false;
        QTest::addRow("%s month: no", n) << v << "month" << int(Answer::No) << "0" << false;
        QTest::addRow("%s month: cancel", n) << v << "month" << int(Answer::Cancel) << "0" << true;
        QTest::addRow("%s year: cancel", n) << v << "year" << int(Answer::Cancel) << "0" << true;
    }
}

void TestEdicionSegura::typedValueIsSavedOrAsked()
{
    QFETCH(int, ventana);
    QFETCH(QString, accion);
    QFETCH(int, respuesta);
    QFETCH(QString, guardado);
    QFETCH(bool, abierta);
    const QString tabla = Ventana(ventana) == Ventana::Ventas ? kVentasLoc : kIngresosLoc;
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    // Sets the answer that the three-way question ("save changes?") will receive.
    suite.mensajes.threeWayAnswer = Answer(respuesta);
    Presupuesto p{Ventana(ventana)};
    auto *grid = p.w->dbg1();

    // Typed into the cell, Enter not pressed.
    QVERIFY(teclearEnCelda(grid, celda(grid, p.grid, QStringLiteral("02"), 2), QStringLiteral("5000")));

    if (accion == QLatin1String("close")) {
        // close returns false only when Cancel keeps the window open.
        QCOMPARE(p.w->close(), !abierta);
    } else if (accion == QLatin1String("company")) {
        p.w->dblcompania()->setKeyValue(QStringLiteral("02"));
        p.w->dblcompaniaExit();
    } else if (accion == QLatin1String("month")) {
        // Month indices start at January = 0, so March, the loaded month, is 2 and index 3 moves
        // to April.
        p.w->cbbMes()->setCurrentIndex(3);
        p.w->cbbMesExit();
    } else {
        p.w->editano()->setText(QStringLiteral("2027"));
        p.w->editanoExit();
    }
    // Exactly one question is asked, whatever the action, so a month change must not ask again
    // later at the company field.
    QCOMPARE(suite.mensajes.texts(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    QCOMPARE(fila(suite, tabla, QStringLiteral("monto_contado_localidad"), QStringLiteral("02")), guardado);
    QCOMPARE(totalesQueNoCuadran(suite), QString());
    if (abierta) {
        // Kept as it was: the same month, the typed value still to be saved.
        QCOMPARE(p.w->dblcompania()->keyValue().toString(), QStringLiteral("01"));
        QCOMPARE(p.w->cbbMes()->currentIndex(), 2);
        QCOMPARE(p.w->editano()->text(), QStringLiteral("2026"));
        // After Cancel the typed value must still be pending, and saving it stores 5000.
        QVERIFY(p.grid->isModified());
        p.grid->post();
        QCOMPARE(fila(suite, tabla, QStringLiteral("monto_contado_localidad"), QStringLiteral("02")),
                 QStringLiteral("5000"));
    } else {
        QVERIFY(!dm().vizEziraruvav.inTransaction());
    }
}

void TestEdicionSegura::saveButtonTakesTheOpenEditor()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Presupuesto p(Ventana::Ventas);
    // Attaches the shared navigator to this data set so its Post action follows the data set's
    // state. It is detached at the end, before p is destroyed.
    navegador()->setDataSet(p.grid);
    auto *grid = p.w->dbg1();
    // Column 3 is the credit amount in the sales window. The value is left in the open editor.
    QVERIFY(teclearEnCelda(grid, celda(grid, p.grid, QStringLiteral("03"), 3), QStringLiteral("750.25")));
    // The open editor is an edit in progress: ✓ is offered and saves it.
    QVERIFY(navegador()->action(ui::Navigator::Post)->isEnabled());
    navegador()->button(ui::Navigator::Post)->click();
    // Credit 750.25 and cash 0 give a total of 750.25.
    QCOMPARE(fila(suite, kVentasLoc, QStringLiteral("monto_credito_localidad || '/' || total_presupuesto_localidad"),
                  QStringLiteral("03")),
             QStringLiteral("750.25/750.25"));
    QCOMPARE(totalesQueNoCuadran(suite), QString());
    QVERIFY(suite.mensajes.texts().isEmpty());
    navegador()->setDataSet(nullptr);
}

void TestEdicionSegura::refusedTextKeepsTheCell()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Presupuesto p(Ventana::Ingresos);
    auto *grid = p.w->dbg1();
    // Column 4 is Cobros in the income window. "1,5" uses a decimal comma, which is refused.
    const QModelIndex i = celda(grid, p.grid, QStringLiteral("01"), 4);
    QLineEdit *editor = teclearEnCelda(grid, i, QStringLiteral("1,5"));
    QVERIFY(editor);
    // Return, Tab and Down are each refused. The cell stays current and the editor stays open with
    // the text selected, ready to be retyped.
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down}) {
        QTest::keyClick(editor, tecla);
        QCoreApplication::processEvents();
        QCOMPARE(grid->currentIndex(), i);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), QStringLiteral("1,5"));
    }
    // One refusal, one message, naming the column.
    QCOMPARE(suite.mensajes.texts().size(), 1);
    QVERIFY2(suite.mensajes.texts().constFirst().startsWith(QStringLiteral("Cobros: ")),
             qPrintable(suite.mensajes.texts().constFirst()));
    // Corrected, it is taken.
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    p.grid->post();
    QCOMPARE(fila(suite, kIngresosLoc, QStringLiteral("monto_cobro_localidad"), QStringLiteral("01")),
             QStringLiteral("1.5"));
}

void TestEdicionSegura::amountsByEveryPath_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado"); // empty: refused with a message
    // A negative value, infinity, NaN, a decimal comma, an overflowing value and more than two
    // decimals are all refused. Empty is stored as 0, trailing zero decimals are dropped, and
    // commas between thousands are accepted.
    QTest::newRow("negative") << "-5" << QString();
    QTest::newRow("infinity") << "inf" << QString();
    QTest::newRow("not a number") << "nan" << QString();
    QTest::newRow("decimal comma") << "1,5" << QString();
    QTest::newRow("overflow") << "1e309" << QString();
    QTest::newRow("three decimals") << "12.345" << QString();
    QTest::newRow("empty is zero") << ""
                                   << "0";
    QTest::newRow("trailing zero decimals") << "12.340"
                                            << "12.34";
    QTest::newRow("thousands") << "1,234.50"
                               << "1234.5";
}

void TestEdicionSegura::amountsByEveryPath()
{
    QFETCH(QString, texto);
    QFETCH(QString, guardado);
    // Every row is checked both ways, each with a fresh database and a fresh window.
    for (const QString &via : {QStringLiteral("grid"), QStringLiteral("editor")}) {
        test::SuitePrueba suite(QString::fromUtf8(kSuite));
        Presupuesto p(Ventana::Ventas);
        // Credit 7 is saved first, so a refusal must leave 7 stored.
        p.teclear(QStringLiteral("01"), QStringLiteral("MONTO_CREDITO_LOCALIDAD"), 7);
        p.grid->post();
        auto *grid = p.w->dbg1();
        QString mensaje;
        if (via == QLatin1String("grid")) {
            // The way the automation mode types a value.
            QVERIFY(p.grid->locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("01")));
            try {
                // On this path a refusal arrives as an exception. Cancelling afterwards drops the
                // refused edit.
                grid->typeText(QStringLiteral("MONTO_CREDITO_LOCALIDAD"), texto);
                p.grid->post();
            } catch (const Error &e) {
                mensaje = e.message();
                p.grid->cancel();
            }
        } else {
            QLineEdit *editor = teclearEnCelda(grid, celda(grid, p.grid, QStringLiteral("01"), 3), texto);
            QVERIFY(editor);
            // keyClicks of "" types nothing, which would leave the old value selected, so Delete
            // clears it.
            if (texto.isEmpty())
                QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            // On the editor path a refusal arrives as a message rather than an exception. The
            // editor and the row edit are both discarded.
            if (!suite.mensajes.texts().isEmpty()) {
                mensaje = suite.mensajes.texts().constFirst();
                grid->discardEditor();
                p.grid->cancel();
            } else {
                p.grid->post();
            }
        }
        const QString credito = fila(suite, kVentasLoc, QStringLiteral("monto_credito_localidad"),
                                     QStringLiteral("01"));
        if (guardado.isEmpty()) {
            // A refusal must name the column's caption, "Ventas Créditos", at the start of the
            // message.
            QVERIFY2(mensaje.startsWith(QStringLiteral("Ventas Créditos: ")),
                     qPrintable(via + QLatin1Char(' ') + mensaje));
            QCOMPARE(credito, QStringLiteral("7"));
        } else {
            QVERIFY2(mensaje.isEmpty(), qPrintable(via + QLatin1Char(' ') + mensaje));
            QCOMPARE(credito, guardado);
        }
        QCOMPARE(totalesQueNoCuadran(suite), QString());
    }

    // A value that reached the row by another way (a paste, a program) is
    // checked again before it is stored.
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Presupuesto p(Ventana::Ventas);
    // These values are set directly as numbers, with no text: -5, NaN, HUGE_VAL (infinity) and
    // 12.345. Saving must refuse each one.
    for (const double malo : {-5.0, std::nan(""), HUGE_VAL, 12.345}) {
        p.teclear(QStringLiteral("01"), QStringLiteral("MONTO_CONTADO_LOCALIDAD"), malo);
        QVERIFY(!guarded([&] { p.grid->post(); }));
        p.grid->cancel();
    }
    // Four refused values give four errors.
    QCOMPARE(suite.mensajes.errors().size(), 4);
    for (const QString &e : suite.mensajes.errors())
        QVERIFY2(e.contains(QStringLiteral("Ventas Contado: ")), qPrintable(e));
    QCOMPARE(fila(suite, kVentasLoc, QStringLiteral("monto_contado_localidad"), QStringLiteral("01")),
             QStringLiteral("0"));
}

void TestEdicionSegura::pasteBlock_data()
{
    // A block copied from a spreadsheet, pasted with its corner on location
    // 01's first amount column; empty refusal: stored.
    QTest::addColumn<int>("ventana");
    QTest::addColumn<QString>("bloque");
    QTest::addColumn<QString>("rechazo"); // the start of the one message
    // Each expected item reads "loc:amount/amount/.../total", with the amounts in the grid's
    // column order (cash, initial, collections, arrears for income).
    QTest::addColumn<QString>("guardado"); // loc:amounts in grid order/total, for each row of the block
    const int ingresos = int(Ventana::Ingresos);
    const int ventas = int(Ventana::Ventas);
    // The first value is read with its thousands comma as 1000.5, and an empty field becomes 0.
    // Row 03's total is 0.25 + 0 + 1 + 2 = 3.25.
    QTest::newRow("income 3x4") << ingresos << "1,000.50\t20\t30\t40\r\n5\t6\t7\t8\r\n0.25\t\t1\t2\r\n"
                                << QString() << "01:1000.5/20/30/40/1090.5 02:5/6/7/8/26 03:0.25/0/1/2/3.25";
    // -7 is in row 2, column 3 (Cobros); "cinco" is in row 2, column 2 (Iniciales); 12.345 is in
    // row 3, column 4 (Mora). The message must name that cell.
    QTest::newRow("income 3x4, one value negative") << ingresos << "1\t2\t3\t4\n5\t6\t-7\t8\n9\t10\t11\t12"
                                                    << "No se pegó ningún valor: fila 2 (02), Cobros: " << QString();
    QTest::newRow("income 3x4, three decimals") << ingresos << "1\t2\t3\t4\n5\t6\t7\t8\n9\t10\t11\t12.345"
                                                << "No se pegó ningún valor: fila 3 (03), Mora: " << QString();
    QTest::newRow("income 3x4, a word") << ingresos << "1\t2\t3\t4\n5\tcinco\t7\t8\n9\t10\t11\t12"
                                        << "No se pegó ningún valor: fila 2 (02), Iniciales: " << QString();
    // The fifth value would land on the Total column, which takes no paste.
    QTest::newRow("income, one column too many")
        << ingresos << "1\t2\t3\t4\t5"
        << "No se pegó ningún valor: fila 1 (01), la columna «Total»" << QString();
    // Company 01 has only three locations, so four rows are too many.
    QTest::newRow("income, four rows") << ingresos << "1\n2\n3\n4"
                                       << "No se pegó ningún valor: lo copiado tiene 4 filas" << QString();
    // The quoted "1,500.75" is read as 1500.75. In the grid's order each row is cash then credit,
    // and the company total is 300 + 1500.75 + 700.1 = 2500.85.
    QTest::newRow("sales 3x2") << ventas << "100\t200\n\"1,500.75\"\t0\n300.10\t400" << QString()
                               << "01:100/200/300 02:1500.75/0/1500.75 03:300.1/400/700.1";
    QTest::newRow("sales 3x2, one value negative")
        << ventas << "100\t200\n1\t0\n-3\t400"
        << "No se pegó ningún valor: fila 3 (03), Ventas Contado: " << QString();
}

// Every value of the block through the rule of typing; one refused value
// refuses the whole block with one message naming its cell; a block taken is
// saved with every total equal to its parts.
void TestEdicionSegura::pasteBlock()
{
    QFETCH(int, ventana);
    QFETCH(QString, bloque);
    QFETCH(QString, rechazo);
    QFETCH(QString, guardado);
    const Ventana cual = Ventana(ventana);
    const QString tabla = cual == Ventana::Ventas ? kVentasLoc : kIngresosLoc;
    const QString montos = cual == Ventana::Ventas
        ? QStringLiteral("monto_contado_localidad || '/' || monto_credito_localidad")
        : QStringLiteral("monto_contado_localidad || '/' || monto_inicial_localidad || '/' || monto_cobro_localidad "
                         "|| '/' || monto_mora_localidad");
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Presupuesto p(cual);
    auto *grid = p.w->dbg1();
    auto *portapapeles = grid->findChild<ui::GridClipboard *>();
    QVERIFY(portapapeles);
    // Every row is compared with location 01's amounts before the paste, since all three rows
    // start with the same amounts.
    const QString antes = fila(suite, tabla, montos, QStringLiteral("01"));
    QVERIFY(celda(grid, p.grid, QStringLiteral("01"), 2).isValid());

    // paste returns true only when it takes the whole block.
    const bool pegado = portapapeles->paste(bloque);
    QCOMPARE(pegado, rechazo.isEmpty());
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(totalesQueNoCuadran(suite), QString());
    if (!rechazo.isEmpty()) {
        QCOMPARE(suite.mensajes.texts().size(), 1);
        QVERIFY2(suite.mensajes.texts().constFirst().startsWith(rechazo), qPrintable(suite.mensajes.texts().join('|')));
        for (const QString &loc : {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")})
            QCOMPARE(fila(suite, tabla, montos, loc), antes);
        // A refused block must leave the data set in browse state, with no edit left open.
        QCOMPARE(p.grid->state(), data::DataSet::State::Browse);
        return;
    }
    QVERIFY2(suite.mensajes.texts().isEmpty(), qPrintable(suite.mensajes.texts().join('|')));
    for (const QString &esperado : guardado.split(QLatin1Char(' '))) {
        const QString loc = esperado.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(fila(suite, tabla, montos + QStringLiteral(" || '/' || total_presupuesto_localidad"), loc),
                 esperado.section(QLatin1Char(':'), 1));
        // The grid shows what is stored.
        QVERIFY(p.grid->locate(QStringLiteral("LOC_CODIGO"), loc));
        // The last "/" section of each expected item is the total the grid must show.
        QCOMPARE(p.grid->value(QStringLiteral("TOTAL_PRESUPUESTO_LOCALIDAD")).toDouble(),
                 esperado.section(QLatin1Char('/'), -1).toDouble());
    }
    if (cual == Ventana::Ventas)
        QCOMPARE(suite.valor(QStringLiteral("select total_presupuesto from presupuesto_venta where cia_codigo = '01' "
                                            "and ano = 2026 and mes = 3")),
                 QStringLiteral("2500.85"));
}

// Ctrl+V in the grid and "Pegar" of its context menu take the clipboard's
// block; Ctrl+V in an open cell editor pastes into the editor's text.
void TestEdicionSegura::pasteByKeyAndMenu()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Presupuesto p(Ventana::Ventas);
    auto *grid = p.w->dbg1();
    auto *portapapeles = grid->findChild<ui::GridClipboard *>();
    QVERIFY(portapapeles);
    // The "&" of the mnemonic is removed before comparing the text.
    QCOMPARE(portapapeles->pasteAction()->text().remove(QLatin1Char('&')), QStringLiteral("Pegar"));
    QCOMPARE(portapapeles->copyAction()->text().remove(QLatin1Char('&')), QStringLiteral("Copiar"));
    // With this policy the grid's actions, Pegar included, form its context menu.
    QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(grid->actions().contains(portapapeles->pasteAction()));

    QVERIFY(celda(grid, p.grid, QStringLiteral("02"), 3).isValid());
    // Activation and focus let the Ctrl+V key click reach the grid.
    QApplication::setActiveWindow(p.w.get());
    grid->setFocus();
    // A single spreadsheet cell, ending in a line break, pastes as one value.
    QApplication::clipboard()->setText(QStringLiteral("12.5\r\n"));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fila(suite, kVentasLoc, QStringLiteral("monto_credito_localidad"), QStringLiteral("02")),
             QStringLiteral("12.5"));

    QApplication::clipboard()->setText(QStringLiteral("7"));
    portapapeles->pasteAction()->trigger();
    QCOMPARE(fila(suite, kVentasLoc, QStringLiteral("monto_credito_localidad"), QStringLiteral("02")),
             QStringLiteral("7"));

    // Copied as shown, pasted back into another row.
    portapapeles->copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("7.00\r\n"));
    QVERIFY(celda(grid, p.grid, QStringLiteral("03"), 3).isValid());
    QVERIFY(portapapeles->paste());
    QCOMPARE(fila(suite, kVentasLoc, QStringLiteral("monto_credito_localidad"), QStringLiteral("03")),
             QStringLiteral("7"));
    QCOMPARE(totalesQueNoCuadran(suite), QString());
    QVERIFY(suite.mensajes.texts().isEmpty());
}

void TestEdicionSegura::storedAmountIsNotTyping_data()
{
    QTest::addColumn<int>("ventana");
    // 100.004 has three decimals, more than typing allows.
    QTest::addColumn<QString>("otra"); // the column another program stored 100.004 in
    QTest::newRow("sales") << int(Ventana::Ventas) << "monto_credito_localidad";
    QTest::newRow("income") << int(Ventana::Ingresos) << "monto_mora_localidad";
}

// An amount of three decimals stored by another program does not stop the
// user from saving another column of its row, and stays as stored; what the
// user types into it is checked as always, in one sentence.
void TestEdicionSegura::storedAmountIsNotTyping()
{
    QFETCH(int, ventana);
    QFETCH(QString, otra);
    const Ventana cual = Ventana(ventana);
    const QString tabla = cual == Ventana::Ventas ? kVentasLoc : kIngresosLoc;
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Presupuesto p(cual);
    // Written by another connection, so the window's data is refreshed afterwards.
    suite.ejecutar(QStringLiteral("update %1 set %2 = 100.004 where loc_codigo = '01'").arg(tabla, otra));
    p.grid->refresh();

    p.teclear(QStringLiteral("01"), QStringLiteral("MONTO_CONTADO_LOCALIDAD"), 50);
    QVERIFY(guarded([&] { p.grid->post(); }));
    QVERIFY2(suite.mensajes.texts().isEmpty(), qPrintable(suite.mensajes.texts().join('|')));
    QCOMPARE(fila(suite, tabla, otra + QStringLiteral(" || '/' || monto_contado_localidad"), QStringLiteral("01")),
             QStringLiteral("100.004/50"));
    // The stored 100.004 plus the typed 50 gives 150.004.
    QCOMPARE(fila(suite, tabla, QStringLiteral("total_presupuesto_localidad"), QStringLiteral("01")).toDouble(),
             150.004);
    QCOMPARE(totalesQueNoCuadran(suite), QString());

    // Typing three decimals into that same column is refused.
    p.teclear(QStringLiteral("01"), otra, 100.005);
    QVERIFY(!guarded([&] { p.grid->post(); }));
    p.grid->cancel();
    QCOMPARE(suite.mensajes.errors().size(), 1);
    const QString error = suite.mensajes.errors().constFirst();
    // The message must state the two-decimal rule as one sentence, with no doubled full stop.
    QVERIFY2(error.contains(QStringLiteral("más de dos decimales")) && !error.contains(QStringLiteral("..")),
             qPrintable(error));
    QCOMPARE(fila(suite, tabla, otra, QStringLiteral("01")), QStringLiteral("100.004"));
}

QTEST_MAIN(TestEdicionSegura)
#include "tst_edicionsegura.moc"
