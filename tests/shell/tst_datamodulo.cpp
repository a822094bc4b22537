// The data module's session effects: the company and location after-scrolls,
// the start-up sequence from the connection files, the access checks with
// their usuarios_grupo switch and VerificarAcceso, and the module parameters.

#include "login/suiteprueba.h"
#include "testutil/testutil.h"

#include "common/datamodulo.h"
#include "common/parametros.h"
#include "common/session.h"
#include "data/error.h"
#include "data/scrambler.h"

#include <QtTest>

using namespace rbi;

namespace {

// Company 01 has two locations granted to ANA, company 02 none, company 03
// has access groups (usuarios_grupo) and grants ANA location 01 and
// warehouse A1 only.
const char *const Filas
    = "INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo, cia_itbis) VALUES"
      " ('01','Uno','DOP',18),('02','Dos','USD',16),('03','Tres','DOP',18);\n"
      "INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES"
      " ('01','01','Principal','D1'),('01','02','Santiago','D1'),('02','05','Sucursal','D1'),"
      " ('03','01','Central','D1'),('03','02','Norte','D1');\n"
      "INSERT INTO almacenes (cia_codigo, alm_codigo, alm_descripcion) VALUES ('03','A1','Uno'),('03','A2','Dos');\n"
      "INSERT INTO tipos_inventario VALUES ('01','A','Mercancía'),('02','B','Otro'),('02','C','Otro');\n"
      "INSERT INTO parametros_inv (cia_codigo, par_costo_utilizado) VALUES ('01','P'),('02','U');\n"
      "INSERT INTO usuarios_localidades VALUES ('01','ANA','01'),('01','ANA','02'),('03','ANA','01');\n"
      "INSERT INTO usuarios_almacenes VALUES ('03','ANA','A1');\n"
      "INSERT INTO usuarios_grupo (cia_codigo, ugr_codigo) VALUES ('03','G');\n";

// A QVERIFY failure here returns only from this helper, but the failure is still recorded. Moving
// the cursor with locate triggers the same after-scroll session updates as next().
void irACompania(const QString &codigo)
{
    QVERIFY(dm().qry_companias.locate(QStringLiteral("cia_codigo"), codigo));
}

} // namespace

class TestDataModulo : public QObject {
    Q_OBJECT
private slots:
    void companyAfterScroll();
    void companyWithoutLocations();
    void startUpFromConnectionFiles();
    void startUpWithoutVadorussl();
    void accessChecks_data();
    void accessChecks();
    void parametrosModulo();
};

// Opening the query lands on company 01. Given Filas, the session gets description "Uno", currency
// DOP, ANA's first granted location 01, inventory type A and cost method P.
void TestDataModulo::companyAfterScroll()
{
    test::SuitePrueba suite(QString::fromUtf8(Filas));
    session().UsuarioActual = QStringLiteral("ANA");
    dm().qry_companias.open();
    Session &s = session();
    QCOMPARE(s.CompaniaActual, QStringLiteral("01"));
    QCOMPARE(s.DescripcionCompaniaActual, QStringLiteral("Uno"));
    QCOMPARE(s.MonedaCompania, QStringLiteral("DOP"));
    QCOMPARE(s.LocalidadActual, QStringLiteral("01"));
    QCOMPARE(s.TipoInventarioActual, QStringLiteral("A"));
    QCOMPARE(s.CostoUtilizado, QStringLiteral("P"));

    // Company 02 has types B and C, so B is taken. Its parametros_inv row gives cost method U.
    dm().qry_companias.next();
    QCOMPARE(s.CompaniaActual, QStringLiteral("02"));
    QCOMPARE(s.PorcentajeItbis, 16.0);
    QCOMPARE(s.MonedaCompania, QStringLiteral("USD"));
    QCOMPARE(s.TipoInventarioActual, QStringLiteral("B")); // first type of the company
    QCOMPARE(s.CostoUtilizado, QStringLiteral("U"));

    // A company without parameters or inventory types: the cost method is
    // emptied, the inventory type stays.
    dm().qry_companias.next();
    // Company 03 has neither a parametros_inv row nor an inventory type: the cost method is
    // emptied, and type B is kept from company 02.
    QCOMPARE(s.CompaniaActual, QStringLiteral("03"));
    QCOMPARE(s.CostoUtilizado, QString());
    QCOMPARE(s.TipoInventarioActual, QStringLiteral("B"));
}

// Company 02 does have location 05, but usuarios_localidades grants ANA nothing there, so the
// locations list and the current location come out empty.
void TestDataModulo::companyWithoutLocations()
{
    test::SuitePrueba suite(QString::fromUtf8(Filas));
    session().UsuarioActual = QStringLiteral("ANA");
    dm().qry_companias.open();
    QCOMPARE(session().LocalidadActual, QStringLiteral("01"));
    irACompania(QStringLiteral("02"));
    QCOMPARE(session().LocalidadActual, QString());
    QVERIFY(dm().qryLocalidades.isEmpty());
    // Back to a company with locations: its first one is current again.
    irACompania(QStringLiteral("01"));
    QCOMPARE(session().LocalidadActual, QStringLiteral("01"));
}

// Writes the two start-up files into a temporary base: vadorussl.txt with five lines, each passed
// through CifrarTexto, and duvuvod.txt with a connection string to the suite's own database.
void TestDataModulo::startUpFromConnectionFiles()
{
    test::SuitePrueba suite(QString::fromUtf8(Filas));
    test::TempBase base;
    const QString db = dm().puntoventa.connectionString().section(QStringLiteral("Data Source="), 1);
    QVERIFY(!db.isEmpty());
    QStringList lineas;
    for (const char *l : {"", "", "suite", "", ""})
        lineas << CifrarTexto(QString::fromLatin1(l));
    base.writeFile(QStringLiteral("vadorussl.txt"), lineas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    base.writeFile(QStringLiteral("duvuvod.txt"),
                   QStringLiteral("Provider=SQLite;Data Source=") + db + QLatin1Char('\n'));
    session().reset();
    // Switched off first so the check below shows that start-up turns it back on.
    session().VerificarAcceso = false;

    dm().DataModuleCreate();
    const Session &s = session();
    QCOMPARE(s.RutaBase, base.path());
    QVERIFY(s.VerificarAcceso);
    QVERIFY(dm().puntoventa.isConnected());
    QVERIFY(dm().vizEziraruvav.isConnected());
    QVERIFY(!s.ControladorBaseDatos.isEmpty());
    QCOMPARE(s.CompaniaActual, QStringLiteral("01"));
    QCOMPARE(s.TipoInventarioActual, QStringLiteral("A"));
    QCOMPARE(s.CostoUtilizado, QStringLiteral("P"));
    // No user yet: the locations list is empty and so is the location.
    QVERIFY(dm().qryLocalidades.isEmpty());
    QCOMPARE(s.LocalidadActual, QString());
    QVERIFY(suite.mensajes.entries.isEmpty());
}

void TestDataModulo::startUpWithoutVadorussl()
{
    test::SuitePrueba suite(QString::fromUtf8(Filas));
    test::TempBase base;
    // The file error is not caught by the start-up: the caller shows it and
    // the rest of the sequence is skipped.
    QVERIFY_THROWS_EXCEPTION(Error, dm().DataModuleCreate());
    QCOMPARE(session().CompaniaActual, QString());
}

// Company 03 is the only one with usuarios_grupo rows, so refusals happen there alone; an empty
// user or VerificarAcceso off lets a code through that would otherwise be refused.
void TestDataModulo::accessChecks_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("compania");
    QTest::addColumn<bool>("verificar");
    QTest::addColumn<bool>("almacen"); // warehouse check instead of location
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("error");

    const QString loc = QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique.");
    const QString alm = QStringLiteral("Usted no tiene acceso a este Almacen. Por favor verifique.");
    QTest::newRow("location granted") << "ANA"
                                      << "03" << true << false << "01" << QString();
    QTest::newRow("location refused") << "ANA"
                                      << "03" << true << false << "02" << loc;
    QTest::newRow("no groups in company") << "ANA"
                                          << "01" << true << false << "01" << QString();
    QTest::newRow("no user") << ""
                             << "03" << true << false << "02" << QString();
    QTest::newRow("check switched off") << "ANA"
                                        << "03" << false << false << "02" << QString();
    QTest::newRow("warehouse granted") << "ANA"
                                       << "03" << true << true << "A1" << QString();
    QTest::newRow("warehouse refused") << "ANA"
                                       << "03" << true << true << "A2" << alm;
    QTest::newRow("warehouse check off") << "ANA"
                                         << "03" << false << true << "A2" << QString();
}

void TestDataModulo::accessChecks()
{
    QFETCH(QString, usuario);
    QFETCH(QString, compania);
    QFETCH(bool, verificar);
    QFETCH(bool, almacen);
    QFETCH(QString, codigo);
    QFETCH(QString, error);

    test::SuitePrueba suite(QString::fromUtf8(Filas));
    session().UsuarioActual = usuario;
    session().CompaniaActual = compania;
    session().VerificarAcceso = verificar;
    data::DataSet &q = almacen ? dm().qryAlmacenes : dm().qryLocalidad;
    // Closed first so the new parameters take effect on the open, which is what runs the access
    // check.
    q.close();
    q.setParam(QStringLiteral("cia_codigo"), compania);
    q.setParam(almacen ? QStringLiteral("alm_codigo") : QStringLiteral("loc_codigo"), codigo);
    QString raised;
    try {
        q.open();
    } catch (const Error &e) {
        raised = e.message();
    }
    // When nothing is thrown, raised stays empty and matches the empty expected message.
    QCOMPARE(raised, error);
    // The flag is on again after every check, refused or skipped.
    QVERIFY(session().VerificarAcceso);
}

// "INV" selects table parametros_inv, and the statement is built from the session company: with
// "02" the row read has cost method U, and the sqlLines check shows the exact statement.
void TestDataModulo::parametrosModulo()
{
    test::SuitePrueba suite(QString::fromUtf8(Filas));
    session().CompaniaActual = QStringLiteral("02");
    ParametrosModulo(QStringLiteral("INV"));
    QCOMPARE(dm().qryUtility.fieldByName(QStringLiteral("par_costo_utilizado")).asString(), QStringLiteral("U"));
    QCOMPARE(dm().qryUtility.sqlLines(),
             (QStringList{"select *", "  from ", "parametros_inv", "where cia_codigo = '02'"}));
    // An unknown module leaves the statement without a table: the engine refuses it.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ParametrosModulo(QStringLiteral("XYZ")));

    // The result follows the session company: company 02 has no usuarios_grupo rows and gives
    // false, company 03 has group G and gives true.
    QVERIFY(!GruposDelUsuario());
    session().CompaniaActual = QStringLiteral("03");
    QVERIFY(GruposDelUsuario());
}

QTEST_MAIN(TestDataModulo)
#include "tst_datamodulo.moc"
