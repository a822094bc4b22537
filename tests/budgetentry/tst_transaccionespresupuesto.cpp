// The budget windows' own transactions: a window ends only the transaction it
// began; a save that fails (the row's or the totals' statement) rolls its
// transaction back and says so, leaving the stored budget as it was and the
// totals equal to their locations; closing the window with an edit pending
// rolls back and says so.

#include "budgetentry/ventanapresupuesto.h"
#include "login/suiteprueba.h"

#include "common/ui/lookupcombo.h"
#include "data/dataset.h"
#include "data/transactionguard.h"
#include "reports/budgets/upresupuestoingresos.h"
#include "reports/budgets/upresupuestoventas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// SQLite writes whole REAL values as "700.0" when concatenating: "700".
QString sinDecimalesCero(QString texto)
{
    static const QRegularExpression cero(QStringLiteral("\\.0(?=[/=]|$)"));
    return texto.replace(cero, QString());
}

const char *kSuite = R"(
INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01', 'Comercial Uno', 'DOP');
INSERT INTO divisiones VALUES ('01', 'D1', 'Norte'), ('01', 'D2', 'Sur');
INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES
  ('01', '01', 'Santiago Centro', 'D1'), ('01', '02', 'Santiago Norte', 'D1'), ('01', '03', 'Bavaro', 'D2');
)";

// The company and division totals of March 2026 against the sums of their
// locations: "company/D1/D2", each "stored=sum".
QString totales(const test::SuitePrueba &suite)
{
    const QString suma = QStringLiteral(
        "(select coalesce(sum(total_presupuesto_localidad), 0) from presupuesto_venta_division_localidad l "
        "where l.cia_codigo = '01' and l.ano = 2026 and l.mes = 3%1)");
    return sinDecimalesCero(suite.valor(
        QStringLiteral("select (select total_presupuesto from presupuesto_venta where mes = 3) || '=' || ")
        + suma.arg(QString())
        + QStringLiteral(
            " || '/' || (select total_presupuesto_division from presupuesto_venta_division where div_codigo = 'D1' and mes = 3) || '=' || ")
        + suma.arg(QStringLiteral(" and l.div_codigo = 'D1'"))
        + QStringLiteral(
            " || '/' || (select total_presupuesto_division from presupuesto_venta_division where div_codigo = 'D2' and mes = 3) || '=' || ")
        + suma.arg(QStringLiteral(" and l.div_codigo = 'D2'"))));
}

using Ventana = test::VentanaPresupuesto;

QString contado(const test::SuitePrueba &suite, bool ingresos, const QString &loc)
{
    return sinDecimalesCero(suite.valor(
        QStringLiteral(
            "select monto_contado_localidad || '/' || total_presupuesto_localidad from %1 where loc_codigo = '%2' and mes = 3")
            .arg(ingresos ? QStringLiteral("presupuesto_ingreso_division_localidad")
                          : QStringLiteral("presupuesto_venta_division_localidad"),
                 loc)));
}

QString falloDe(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestTransaccionesPresupuesto : public QObject {
    Q_OBJECT
private slots:
    void transactionGuardEndsOnlyItsOwn();
    void failedTotalsRollBackTheRow();
    void failedRowSaveRollsBackAndCanBeRetried_data();
    void failedRowSaveRollsBackAndCanBeRetried();
    void anotherWindowsTransactionIsNotEnded_data();
    void anotherWindowsTransactionIsNotEnded();
    void closingWithAPendingEditRollsBack_data();
    void closingWithAPendingEditRollsBack();
};

void TestTransaccionesPresupuesto::transactionGuardEndsOnlyItsOwn()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    data::Connection &c = dm().vizEziraruvav;
    {
        data::TransactionGuard propia(c);
        QVERIFY(propia.begin());
        QVERIFY(propia.owns());
        data::TransactionGuard ajena(c);
        QVERIFY(!ajena.begin()); // one is open already: not its own
        ajena.commit();
        ajena.rollback();
        QVERIFY(c.inTransaction());
        propia.commit();
        QVERIFY(!c.inTransaction());
    }
    {
        data::TransactionGuard olvidada(c);
        olvidada.begin();
        c.execute(QStringLiteral("insert into divisiones values ('01', 'D9', 'Temporal')"));
    }
    // Destroyed while holding its transaction: rolled back.
    QVERIFY(!c.inTransaction());
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from divisiones where div_codigo = 'D9'")),
             QStringLiteral("0"));
}

void TestTransaccionesPresupuesto::failedTotalsRollBackTheRow()
{
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v(false);
    v.teclear(QStringLiteral("01"), 500);
    v.grid->post();
    QCOMPARE(totales(suite), QStringLiteral("500=500/500=500/0=0"));

    // The division total cannot be written: the row's change goes back too.
    suite.ejecutar(QStringLiteral(
        "CREATE TRIGGER bloqueo BEFORE UPDATE ON presupuesto_venta_division BEGIN SELECT RAISE(ABORT, 'division bloqueada'); END"));
    v.teclear(QStringLiteral("02"), 70);
    const QString fallo = falloDe([&] { v.grid->post(); });
    QVERIFY2(fallo.contains(QStringLiteral("division bloqueada"))
                 && fallo.contains(QStringLiteral("Se deshizo la transacción")),
             qPrintable(fallo));
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(contado(suite, false, QStringLiteral("02")), QStringLiteral("0/0"));
    QCOMPARE(totales(suite), QStringLiteral("500=500/500=500/0=0"));
    // The grid shows what is stored.
    QVERIFY(v.grid->locate(QStringLiteral("LOC_CODIGO"), QStringLiteral("02")));
    QCOMPARE(v.grid->value(QStringLiteral("MONTO_CONTADO_LOCALIDAD")).toDouble(), 0.0);
    QCOMPARE(v.grid->state(), data::DataSet::State::Browse);
}

void TestTransaccionesPresupuesto::failedRowSaveRollsBackAndCanBeRetried_data()
{
    QTest::addColumn<bool>("ingresos");
    QTest::addColumn<QString>("tabla");
    QTest::newRow("ventas") << false << "presupuesto_venta_division_localidad";
    QTest::newRow("ingresos") << true << "presupuesto_ingreso_division_localidad";
}

void TestTransaccionesPresupuesto::failedRowSaveRollsBackAndCanBeRetried()
{
    QFETCH(bool, ingresos);
    QFETCH(QString, tabla);
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v(ingresos);
    suite.ejecutar(
        QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END")
            .arg(tabla));
    v.teclear(QStringLiteral("03"), 42);
    const QString fallo = falloDe([&] { v.grid->post(); });
    QVERIFY2(fallo.contains(QStringLiteral("fila bloqueada"))
                 && fallo.contains(QStringLiteral("Se deshizo la transacción")),
             qPrintable(fallo));
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    // The typed value stays in the grid to be corrected or abandoned.
    QCOMPARE(v.grid->state(), data::DataSet::State::Edit);
    QCOMPARE(contado(suite, ingresos, QStringLiteral("03")), QStringLiteral("0/0"));

    // Saved again once the row can be written: in a transaction of its own,
    // committed with the totals.
    suite.ejecutar(QStringLiteral("DROP TRIGGER bloqueo"));
    v.grid->post();
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(contado(suite, ingresos, QStringLiteral("03")), QStringLiteral("42/42"));
    if (!ingresos)
        QCOMPARE(totales(suite), QStringLiteral("42=42/0=0/42=42"));
}

void TestTransaccionesPresupuesto::anotherWindowsTransactionIsNotEnded_data()
{
    failedRowSaveRollsBackAndCanBeRetried_data();
}

void TestTransaccionesPresupuesto::anotherWindowsTransactionIsNotEnded()
{
    QFETCH(bool, ingresos);
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v(ingresos);
    data::Connection &c = dm().vizEziraruvav;
    c.beginTrans(); // another window's work in progress
    v.teclear(QStringLiteral("01"), 10);
    v.grid->post();
    QVERIFY(c.inTransaction());
    v.teclear(QStringLiteral("02"), 20);
    v.grid->cancel();
    QVERIFY(c.inTransaction());
    // Its owner decides: undone, the window's save goes with it.
    c.rollbackTrans();
    QCOMPARE(contado(suite, ingresos, QStringLiteral("01")), ingresos ? QStringLiteral("0/0") : QStringLiteral("0/0"));
}

void TestTransaccionesPresupuesto::closingWithAPendingEditRollsBack_data()
{
    failedRowSaveRollsBackAndCanBeRetried_data();
}

void TestTransaccionesPresupuesto::closingWithAPendingEditRollsBack()
{
    QFETCH(bool, ingresos);
    test::SuitePrueba suite(QString::fromUtf8(kSuite));
    Ventana v(ingresos);
    v.teclear(QStringLiteral("02"), 99);
    QVERIFY(dm().vizEziraruvav.inTransaction());
    // Asked, and answered No: the edit is abandoned and its transaction undone.
    suite.mensajes.threeWayAnswer = Answer::No;
    v.w->close();
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(suite.mensajes.texts(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    QCOMPARE(contado(suite, ingresos, QStringLiteral("02")), QStringLiteral("0/0"));
}

QTEST_MAIN(TestTransaccionesPresupuesto)
#include "tst_transaccionespresupuesto.moc"
