// Menu permissions: entries shown or hidden from the user's option groups,
// the whole menu hidden after a cancelled login, and the menu paths.

#include "login/suiteprueba.h"
#include "permissions/menuprueba.h"

#include "common/permisosmenu.h"

#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// Company 01 has one "BI" group: ANA and LUIS (inactive) are members. Its
// rows predate the entry mniReportedePresupuestodeVentas1 and hide the
// top menu mniDefinicin2, whose entry mniPresupuestodeVentas1 says "S".
// Company 02 has a group of another module only.
const char *const kFilas
    = "INSERT INTO usuarios (usr_codigo, usuarioid, usr_nombre, usr_estado) VALUES"
      " ('ANA',1,'Ana','A'),('LUIS',2,'Luis','I'),('PEDRO',3,'Pedro','a'),('O''X',4,'Equis','A');\n"
      "INSERT INTO usuario_compania VALUES ('ANA','01'),('ANA','02'),('LUIS','01'),('PEDRO','02'),('O''X','01');\n"
      "INSERT INTO grupo_opciones VALUES (1, 1, 'BI', 'ADM', 'Administración'), (2, 2, 'CXC', 'COB', 'Cobros');\n"
      "INSERT INTO grupo_opciones_detalle (id_grupo_opciones, id_opcion, opcion_visible, item) VALUES"
      " (1,'Definicin1','S',1),(1,'GruposdeUsuarios1','S',2),(1,'mniDasHabiles1','N',3),"
      " (1,'mniDefinicin2','N',4),(1,'mniPresupuestodeVentas1','S',5),(1,'mniN1','S',6),"
      " (1,'mniOtros1','S',7),(1,'mniDetalle1','S',8),(1,'mniMercadeo1','S',9),(1,'Salir1','S',10),"
      " (2,'mniDasHabiles1','S',1);\n"
      "INSERT INTO GRUPO_OPCIONES_USUARIO VALUES (1,1),(1,2),(2,3);\n";

// Names of the actions OpcionVisible reports as shown, in the depth-first order of accionesDe, so
// a result can be compared whole with an ordered list such as kTodas.
QStringList visibles(QMenuBar *menu)
{
    QStringList out;
    for (QAction *a : test::accionesDe(menu->actions()))
        if (OpcionVisible(a))
            out << a->objectName();
    return out;
}

// Every action of menuDePrueba in depth-first order, the separator mniN1 included;
// mniReportedePresupuestodeVentas1 comes before mniOtros1 because it is added to Presupuestos
// first.
const QStringList kTodas{"Definicin1",
                         "GruposdeUsuarios1",
                         "mniDasHabiles1",
                         "mniDefinicin2",
                         "mniPresupuestodeVentas1",
                         "mniN1",
                         "mniReportedePresupuestodeVentas1",
                         "mniOtros1",
                         "mniDetalle1",
                         "mniMercadeo1",
                         "Salir1"};

} // namespace

// Each slot builds its own menu with menuDePrueba and owns it through unique_ptr, so no slot sees
// the visibility another one left.
class TestPermisosMenu : public QObject {
    Q_OBJECT
private slots:
    void cargarPermisos_data();
    void cargarPermisos();
    void companyWithoutGroupsShowsAgain();
    void unreadablePermissionsHideTheMenu();
    void deshabilitarTwice();
    void deshabilitarKeepsTag99();
    void rutaMenu();
    void listaOpciones();
};

void TestPermisosMenu::cargarPermisos_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("compania");
    QTest::addColumn<QStringList>("esperadas");

    // ANA in 01, traced: Definicin1, GruposdeUsuarios1, mniMercadeo1 and Salir1 say S;
    // mniDasHabiles1 says N; mniDefinicin2 says N and hides its whole subtree despite the S rows
    // of its entries; mniReportedePresupuestodeVentas1 has no row and stays hidden.
    QTest::newRow("member: rows decide, hidden top hides its entries, new entry hidden")
        << "ANA"
        << "01" << QStringList{"Definicin1", "GruposdeUsuarios1", "mniMercadeo1", "Salir1"};
    // Company 02's only group is of module CXC, so with no BI group there every entry is shown.
    QTest::newRow("company without a BI group: everything") << "ANA"
                                                            << "02" << kTodas;
    // LUIS is a member of group 1 but has state I.
    QTest::newRow("inactive user: empty menu") << "LUIS"
                                               << "01" << QStringList{};
    // PEDRO is linked only to 02 and belongs only to group 2.
    QTest::newRow("user not linked to the company: empty menu") << "PEDRO"
                                                                << "01" << QStringList{};
    // O'X, usuarioid 4, is linked to 01 but has no GRUPO_OPCIONES_USUARIO row; the quote in the
    // code must not make the load fail.
    QTest::newRow("linked but in no group: empty menu") << "O'X"
                                                        << "01" << QStringList{};
}

void TestPermisosMenu::cargarPermisos()
{
    QFETCH(QString, usuario);
    QFETCH(QString, compania);
    QFETCH(QStringList, esperadas);

    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    // CargarPermisosMenu takes the user and the company from session(), so both are set before it
    // runs.
    session().UsuarioActual = usuario;
    session().CompaniaActual = compania;
    CargarPermisosMenu(menu.get());
    QCOMPARE(visibles(menu.get()), esperadas);
}

void TestPermisosMenu::companyWithoutGroupsShowsAgain()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    session().UsuarioActual = QStringLiteral("ANA");
    session().CompaniaActual = QStringLiteral("01");
    CargarPermisosMenu(menu.get());
    // DeshabilitarMenu hides everything first, so the load below must make entries visible again,
    // not only hide them.
    DeshabilitarMenu(menu.get());
    QCOMPARE(visibles(menu.get()), QStringList{});

    // Moving to a company without groups shows the whole menu again.
    session().CompaniaActual = QStringLiteral("02");
    CargarPermisosMenu(menu.get());
    QCOMPARE(visibles(menu.get()), kTodas);
}

void TestPermisosMenu::unreadablePermissionsHideTheMenu()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    session().UsuarioActual = QStringLiteral("ANA");
    // A company code that is not a number: the load must throw Error, and the menu must end with
    // nothing visible rather than stay as built.
    session().CompaniaActual = QStringLiteral("1 or 1=1");
    QVERIFY_THROWS_EXCEPTION(Error, CargarPermisosMenu(menu.get()));
    QCOMPARE(visibles(menu.get()), QStringList{});
}

void TestPermisosMenu::deshabilitarTwice()
{
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    const QStringList rutas{"0[Parametrización]S",
                            "0.0[Perfiles de Usuarios]S",
                            "0.1[Días Habiles]S",
                            "1[Presupuestos]S",
                            "1.0[Presupuesto de Ventas]S",
                            "1.1[-]S",
                            "1.2[Reporte de Presupuesto de Ventas]S",
                            "1.3[Otros]S",
                            "1.3.0[Detalle]S",
                            "2[TeleMercadeo]S",
                            "3[Salir]S"};
    // The second DeshabilitarMenu on the same menu must give the same paths and again leave every
    // action hidden; each path is zero-based indices, the caption without & in brackets, then S,
    // with a separator shown as -.
    for (int vez = 0; vez < 2; ++vez) {
        DeshabilitarMenu(menu.get());
        QCOMPARE(ListaRutasMenu(), rutas);
        for (QAction *a : test::accionesDe(menu->actions()))
            QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
    }
}

void TestPermisosMenu::deshabilitarKeepsTag99()
{
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    QAction *salir = menu->findChild<QAction *>(QStringLiteral("Salir1"));
    // An action whose tag property is 99 is left visible by DeshabilitarMenu while every other
    // action is hidden.
    salir->setProperty("tag", 99);
    DeshabilitarMenu(menu.get());
    QCOMPARE(visibles(menu.get()), QStringList{"Salir1"});
}

void TestPermisosMenu::rutaMenu()
{
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    auto accion = [&](const char *nombre) { return menu->findChild<QAction *>(QLatin1String(nombre)); };
    // Indices are zero-based and joined by dots: Presupuestos is top item 1, Otros its item 3 with
    // the separator counted, Detalle item 0 of Otros.
    QCOMPARE(RutaMenu(menu.get(), accion("mniDetalle1")), QStringLiteral("1.3.0"));
    QCOMPARE(RutaMenu(menu.get(), accion("Salir1")), QStringLiteral("3"));
    // A third argument is appended as one more level: Días Habiles is 0.1, so 4 gives 0.1.4.
    QCOMPARE(RutaMenu(menu.get(), accion("mniDasHabiles1"), QStringLiteral("4")), QStringLiteral("0.1.4"));
}

void TestPermisosMenu::listaOpciones()
{
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    QStringList descripciones;
    QStringList nombres;
    for (const OpcionMenu &o : ListaOpcionesMenu(menu.get())) {
        descripciones << o.descripcion;
        nombres << o.nombre;
    }
    // Descriptions are indented eight spaces per level below the top; unlike the paths, the & of
    // Sa&lir is kept, and the separator appears as -.
    const QString n1(8, QLatin1Char(' '));
    const QString n2(16, QLatin1Char(' '));
    QCOMPARE(descripciones,
             (QStringList{"Parametrización", n1 + "Perfiles de Usuarios", n1 + "Días Habiles", "Presupuestos",
                          n1 + "Presupuesto de Ventas", n1 + "-", n1 + "Reporte de Presupuesto de Ventas", n1 + "Otros",
                          n2 + "Detalle", "TeleMercadeo", "Sa&lir"}));
    QCOMPARE(nombres, kTodas);
}

QTEST_MAIN(TestPermisosMenu)
#include "tst_permisosmenu.moc"
