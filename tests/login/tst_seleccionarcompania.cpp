// The company and location choice: the user's companies, the location
// access check, and the session following the grids.

#include "login/suiteprueba.h"

#include "app/useleccionarcompania.h"
#include "common/datamodulo.h"

#include <QtTest>

using namespace rbi;

namespace {

// PEDRO works in both companies but has location "01" only in company 02;
// company 01 also has a location "01". O'NEIL has company 02 only.
const char *const kFilas
    = "INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01','Uno','DOP'),('02','Dos','USD'),('03','Tres','DOP');\n"
      "INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES"
      " ('01','01','Principal','D1'),('01','02','Santiago','D1'),('02','01','Sucursal','D1');\n"
      "INSERT INTO parametros_inv (cia_codigo, par_costo_utilizado) VALUES ('01','P'),('02','U');\n"
      "INSERT INTO usuarios (usr_codigo, usuarioid, usr_nombre) VALUES ('ANA',1,'Ana'),('PEDRO',2,'Pedro'),('O''NEIL',3,'Neil');\n"
      "INSERT INTO usuario_compania VALUES ('ANA','01'),('PEDRO','01'),('PEDRO','02'),('O''NEIL','02');\n"
      "INSERT INTO usuarios_localidades VALUES ('01','ANA','01'),('01','ANA','02'),('02','PEDRO','01'),('02','O''NEIL','01');\n";

// codigos reads cia_codigo from each row by index, without moving the data set's current record;
// an empty set gives an empty list.
QStringList codigos(data::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, ds.columnIndex(QStringLiteral("cia_codigo"))).toString();
    return out;
}

} // namespace

// Each test sets session().UsuarioActual before building the dialog, because the user's companies
// are loaded when the dialog is constructed.
class TestSeleccionarCompania : public QObject {
    Q_OBJECT
private slots:
    void userCompanies_data();
    void userCompanies();
    void locationAccess();
    void okRefusesForbiddenLocation();
    void noUserNoCheck();
    void cancelKeepsTheMove();
};

void TestSeleccionarCompania::userCompanies_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QStringList>("companias");
    // actual is the company that becomes current once the dialog is built.
    QTest::addColumn<QString>("actual");

    QTest::newRow("one company") << "ANA" << QStringList{"01"} << "01";
    // PEDRO has two companies, and the first one listed, 01, becomes current.
    QTest::newRow("two companies, first current") << "PEDRO" << QStringList{"01", "02"} << "01";
    QTest::newRow("quote in the user code") << "O'NEIL" << QStringList{"02"} << "02";
    // With no user logged in, no company is listed and none becomes current.
    QTest::newRow("no login: no company") << "" << QStringList{} << "";
}

void TestSeleccionarCompania::userCompanies()
{
    QFETCH(QString, usuario);
    QFETCH(QStringList, companias);
    QFETCH(QString, actual);

    test::SuitePrueba suite(kFilas);
    session().UsuarioActual = usuario;
    TFSeleccionarCompania dlg;
    QCOMPARE(codigos(dm().qry_companias), companias);
    QCOMPARE(session().CompaniaActual, actual);
    // The locations query is open even when no company was found.
    QVERIFY(dm().qryLocalidades.isActive());
    QVERIFY(suite.mensajes.texts().isEmpty());
}

void TestSeleccionarCompania::locationAccess()
{
    test::SuitePrueba suite(kFilas);
    session().UsuarioActual = QStringLiteral("PEDRO");
    TFSeleccionarCompania dlg;

    // Company 02: its location 01 is granted.
    QVERIFY(dlg.seleccionarCompania(QStringLiteral("02")));
    QCOMPARE(session().LocalidadActual, QStringLiteral("01"));
    // Leaving the locations grid on a granted location raises nothing; an exception here would
    // fail the test.
    dlg.DBGrid2Exit();

    // Company 01 lists its own location 01 (same code), which is not granted.
    QVERIFY(dlg.seleccionarCompania(QStringLiteral("01")));
    QCOMPARE(session().CompaniaActual, QStringLiteral("01"));
    QCOMPARE(session().LocalidadActual, QStringLiteral("01"));
    // The check runs when focus leaves the locations grid, and it refuses with the access error.
    QVERIFY(!guarded([&] { dlg.DBGrid2Exit(); }));
    QCOMPARE(suite.mensajes.errors(),
             QStringList{QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique.")});
}

void TestSeleccionarCompania::okRefusesForbiddenLocation()
{
    test::SuitePrueba suite(kFilas);
    session().UsuarioActual = QStringLiteral("PEDRO");
    TFSeleccionarCompania dlg;
    QVERIFY(dlg.seleccionarCompania(QStringLiteral("01")));
    QVERIFY(dlg.seleccionarLocalidad(QStringLiteral("01")));
    // Accept repeats the same check, so a forbidden location cannot be confirmed without first
    // leaving the grid.
    QVERIFY(!guarded([&] { dlg.btnAceptarClick(); }));
    QVERIFY(dlg.result() != QDialog::Accepted);

    // After moving to company 02, location 01 is granted there and Accept succeeds.
    QVERIFY(dlg.seleccionarCompania(QStringLiteral("02")));
    QVERIFY(guarded([&] { dlg.btnAceptarClick(); }));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(session().CompaniaActual, QStringLiteral("02"));
}

void TestSeleccionarCompania::noUserNoCheck()
{
    test::SuitePrueba suite(kFilas);
    TFSeleccionarCompania dlg;
    // With no user, the companies query is empty, and both the grid exit and Accept skip the
    // access check without any message.
    QVERIFY(dm().qry_companias.isEmpty());
    QVERIFY(guarded([&] { dlg.DBGrid2Exit(); }));
    QVERIFY(guarded([&] { dlg.btnAceptarClick(); }));
    QVERIFY(suite.mensajes.texts().isEmpty());
}

void TestSeleccionarCompania::cancelKeepsTheMove()
{
    test::SuitePrueba suite(kFilas);
    session().UsuarioActual = QStringLiteral("PEDRO");
    TFSeleccionarCompania dlg;
    QVERIFY(dlg.seleccionarCompania(QStringLiteral("02")));
    // Cancel rejects the dialog but does not undo the move: the session keeps company 02 and that
    // company's currency, USD.
    dlg.btnCancelarClick();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(session().CompaniaActual, QStringLiteral("02"));
    QCOMPARE(session().MonedaCompania, QStringLiteral("USD"));
}

QTEST_MAIN(TestSeleccionarCompania)
#include "tst_seleccionarcompania.moc"
