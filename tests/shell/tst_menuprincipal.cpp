// The main window: its menu and tool bar, the start of the session (login,
// company choice, caption and status bar), focus tracking with the search
// marker, Enter as Tab, and the exit question with its marker file.

#include "login/suiteprueba.h"
#include "testutil/testutil.h"

#include "app/menuprincipal.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/busqueda.h"
#include "common/permisosmenu.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/navigator.h"
#include "data/dataset.h"
#include "data/scrambler.h"
#include "output/outputservices.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

using namespace rbi;

namespace {

// Builds one INSERT row for the usuarios table. The password is stored as CifrarTexto returns it,
// not in plain text. A null cia is written as SQL NULL, meaning no default company; any other code
// is quoted. For example, usuario("LUIS", 2, "CLAVE", nullptr) ends with NULL where ANA's row has
// '02'.
QString usuario(const QString &codigo, int id, const QString &clave, const char *cia)
{
    // %1 appears twice, so the first arg fills both the login code and the name "Nombre %1". The
    // last call fills %3 and %4 in one pass, so any % markers inside the encrypted text are not
    // expanded again.
    return QStringLiteral("INSERT INTO usuarios VALUES ('%1', %2, 'Nombre %1', '%3', 'A', %4, NULL, NULL);\n")
        .arg(codigo)
        .arg(id)
        .arg(CifrarTexto(clave), cia ? QStringLiteral("'%1'").arg(QLatin1String(cia)) : QStringLiteral("NULL"));
}

// Two companies; ANA works in both (default 02), LUIS in both without a
// default company.
QString filas(bool conGrupos)
{
    // Both companies have a location 01 with different descriptions ("Principal", "Sucursal"). The
    // location panel shows these, so a test can tell which company is current.
    QString sql = QStringLiteral(
        "INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01','Uno','DOP'),('02','Dos','USD');\n"
        "INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES"
        " ('01','01','Principal','D1'),('02','01','Sucursal','D1');\n"
        "INSERT INTO usuario_compania VALUES ('ANA','01'),('ANA','02'),('LUIS','01'),('LUIS','02');\n"
        "INSERT INTO usuarios_localidades VALUES ('01','ANA','01'),('02','ANA','01'),('01','LUIS','01'),('02','LUIS','01');\n");
    // ANA has default company 02, which differs from the first company 01. The start-up tests rely
    // on that difference.
    sql += usuario(QStringLiteral("ANA"), 1, QStringLiteral("CLAVE"), "02");
    // nullptr makes LUIS's default company NULL, so the session start has no company to take for
    // him and offers the choice.
    sql += usuario(QStringLiteral("LUIS"), 2, QStringLiteral("CLAVE"), nullptr);
    // The option group row is what the tests treat as "the module needs a login".
    // startWithoutGroups expects no login dialog when filas(false) leaves it out.
    if (conGrupos)
        sql += QStringLiteral(
            "INSERT INTO grupo_opciones (companiaid, modulo, codigo, descripcion) VALUES (1,'BI','G','Grupo');\n");
    return sql;
}

// A child window with a searchable code field, a plain one, a data-aware
// edit and a date.
class VentanaCampos : public ui::ChildWindow {
public:
    // Widgets are created in the order the focus chain follows. enterAsTab relies on Enter in
    // editcia_codigo landing on editotro.
    explicit VentanaCampos(QWidget *parent)
        : ui::ChildWindow(parent)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *nombre : {"editcia_codigo", "editotro", "editdatos"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QLatin1String(nombre));
            layout->addWidget(e);
        }
        // Only editcia_codigo carries the search marker. focusTrackingAndSearchButton expects the
        // search button on there and off in editotro.
        ui::setSearchMarker(field<QLineEdit>(QStringLiteral("editcia_codigo")));
        // Binding editdatos to the data field CODIGO makes it data-aware. enterAsTab expects Enter
        // to leave the focus in such a field.
        ui::setDataField(field<QLineEdit>(QStringLiteral("editdatos")), QStringLiteral("CODIGO"));
        auto *fecha = new QDateEdit(this);
        fecha->setObjectName(QStringLiteral("dtpfecha"));
        layout->addWidget(fecha);
        auto *ultimo = new QLineEdit(this);
        ultimo->setObjectName(QStringLiteral("editultimo"));
        layout->addWidget(ultimo);
        // A one-row, three-column dataset (a, b, c) gives the grid somewhere to move.
        // enterInDataGrid goes from column 0 to column 1, named "b".
        auto *filas = new data::DataSet(QStringLiteral("qryfilas"), &dm().vizEziraruvav, this);
        filas->setSql({QStringLiteral("select 1 as a, 2 as b, 3 as c")});
        filas->open();
        auto *grid = new ui::DataGrid(this);
        grid->setObjectName(QStringLiteral("dbgrid"));
        grid->setDataSet(filas);
        layout->addWidget(grid);
    }
};

// Lets the tests open a VentanaCampos through AbrirVentana("mniVentasporMes1"). initTestCase calls
// it after registerAllWindows.
void registrarVentanaCampos()
{
    WindowRegistry::add({QStringLiteral("mniVentasporMes1"), QStringLiteral("TFCampos"), QStringLiteral("FCampos"),
                         QStringLiteral("Campos"), [](QWidget *p) -> QWidget * { return new VentanaCampos(p); }});
}

// The login driven as a person would: name, leave the field, password, OK.
TFMenuPrincipal::Ejecutores entrarComo(const QString &nombre, const QString &clave, int *seleccionesVistas,
                                       int resultadoSeleccion = QDialog::Accepted)
{
    // The login callback drives the real password dialog and returns its result code. The
    // seleccion callback only counts and answers, without touching the company dialog.
    TFMenuPrincipal::Ejecutores e;
    // Captures by value, so the name, password and counter pointer outlive this call. The int
    // behind seleccionesVistas must live as long as the window may call back.
    e.login = [=](TFPassWord &dlg) {
        // An empty name means the user cancels: the dialog's cancel runs and Rejected is returned
        // without filling any field.
        if (nombre.isEmpty()) {
            dlg.btnCancelBtnClick();
            return int(QDialog::Rejected);
        }
        dlg.userName()->setText(nombre);
        // Runs what leaving the name field runs, before the password is typed, in the order a
        // person would act.
        dlg.UserNameExit();
        dlg.password()->setText(clave);
        // btnOKClick runs inside guarded. The dialog's own result() is what the login callback
        // then reports.
        guarded([&] { dlg.btnOKClick(); });
        return dlg.result();
    };
    // Each offer of the company choice is counted. The fixed resultadoSeleccion is returned
    // whatever the dialog holds.
    e.seleccion = [=](TFSeleccionarCompania &) {
        ++*seleccionesVistas;
        return resultadoSeleccion;
    };
    return e;
}

// The visible options of the menu (the program's own commands, which the
// permissions do not govern, left out).
QList<QAction *> accionesVisibles(QMenuBar *menu)
{
    // Keeps only actions that are visible and not flagged kFueraDePermisos. An empty list
    // therefore means the permissions granted nothing, not that the exit entry is hidden.
    QList<QAction *> out;
    for (QAction *a : menu->actions())
        if (a->isVisible() && !a->property(kFueraDePermisos).toBool())
            out << a;
    return out;
}

// Focus changes only reach the session while the window is active, so the focus tests call this
// first. A QVERIFY failure here returns from activar only; it is still recorded against the
// running test.
void activar(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w->window());
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

// A started session without groups or user, its window active.
void iniciarSinUsuario(TFMenuPrincipal &w)
{
    // The companies query is opened before FormCreate, as every test that starts a session does.
    dm().qry_companias.open();
    // Static because the login callback keeps a pointer to it. A local would be gone once
    // iniciarSinUsuario returns while the window may still ask for a choice.
    static int selecciones = 0;
    // An empty name cancels any login. With filas(false) there are no groups, so no login is shown
    // and the session has no user.
    w.setEjecutores(entrarComo(QString(), QString(), &selecciones));
    w.FormCreate();
    activar(&w);
}

} // namespace

class TestMenuPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menuAndToolBar();
    void startWithoutGroups();
    void loginCancelled();
    void defaultCompanyStartsOnFirstRows();
    void permissionsOfTheCompanyShown();
    void companyChoice_data();
    void companyChoice();
    void writtenFileBesideThePanels();
    void emptyMenuSaysWhy_data();
    void emptyMenuSaysWhy();
    void focusTrackingAndSearchButton();
    void enterAsTab_data();
    void enterAsTab();
    void enterInDataGrid();
    void searchButtonField_data();
    void searchButtonField();
    void ctrlF4ClosesActiveWindow();
    void destroyedWithChildWindowsOpen();
    void exitQuestion();
    void exitFileNotWritable();
};

void TestMenuPrincipal::initTestCase()
{
    // All real windows first, then the test window under its menu item.
    registerAllWindows();
    registrarVentanaCampos();
}

void TestMenuPrincipal::menuAndToolBar()
{
    // The window is only constructed here, without FormCreate, so the menu is checked before any
    // permissions are applied.
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Reporteria (BI)"));
    QCOMPARE(w.MainMenu1()->objectName(), QStringLiteral("MainMenu1"));
    // Top items (menus and the two top entries) in menu order.
    QStringList tops;
    // Object names of the top-level actions, in menu order, menus and plain entries alike.
    for (QAction *a : w.MainMenu1()->actions())
        tops << a->objectName();
    QCOMPARE(tops,
             (QStringList{"Definicin1", "mniDefinicin2", "mniInventario1", "mniFacturacin1", "mniIngresos1",
                          "mniCuentasporCobrar1", "mniMercadeo1", "mniCuentasporPagar1", "mniNmina1",
                          "mniMayorGeneral1", "mnuAcciones", "Salir1"}));
    // entradaMenu finds an entry by object name at any depth of the menu, not only among the top
    // items.
    QAction *perfiles = w.entradaMenu(QStringLiteral("GruposdeUsuarios1"));
    QVERIFY(perfiles);
    QCOMPARE(perfiles->text().remove(QLatin1Char('&')), QStringLiteral("Perfiles de Usuarios"));
    QCOMPARE(perfiles->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    QVERIFY(perfiles->isEnabled()); // its window is registered
    QVERIFY(w.entradaMenu(QStringLiteral("mniN1"))->isSeparator());
    QCOMPARE(w.entradaMenu(QStringLiteral("Salir1"))->text(), QStringLiteral("Sa&lir"));
    QVERIFY(w.entradaMenu(QStringLiteral("Salir1"))->isEnabled());
    // Each listed entry must be enabled exactly when WindowRegistry holds a window for that name,
    // whichever way each one goes.
    for (const char *nombre : {"mniAntiguedaddeSaldos1", "mniResumenTransaccionesporEmpleados1",
                               "DCAuxiliarGrupoLocalidad1", "MovimientosFacturacinGL1", "mniransacciones1"}) {
        QAction *a = w.entradaMenu(QLatin1String(nombre));
        QVERIFY2(a, nombre);
        QCOMPARE(a->isEnabled(), WindowRegistry::find(QLatin1String(nombre)) != nullptr);
    }

    // Tool bar and status bar.
    QCOMPARE(w.gbl_Toolbar()->objectName(), QStringLiteral("gbl_Toolbar"));
    // The global navegador() must return this same tool bar, and areaVentanas() the window's own
    // area.
    QCOMPARE(navegador(), w.gbl_Toolbar());
    QCOMPARE(w.gbl_Toolbar()->action(ui::Navigator::Cancel)->toolTip(), QStringLiteral("Cancelar Edición"));
    // Before the session starts, the company button and the search button are both off.
    QVERIFY(!w.spCiaLoc()->isEnabled());
    QCOMPARE(w.spCiaLoc()->toolTip(), QStringLiteral("Companias/Localidades"));
    QVERIFY(!w.spBuscar()->isEnabled());
    QCOMPARE(w.Btn_Salir()->toolTip(), QStringLiteral("Salir (Ctrl F4)"));
    QCOMPARE(w.lblVersion()->text(), QStringLiteral("12.2"));
    QCOMPARE(w.panel(2)->minimumWidth(), 400);
    QCOMPARE(areaVentanas(), w.areaVentanas());
}

// No groups in the data: the login callback is replaced by one that only records being called. The
// test checks that it never is.
void TestMenuPrincipal::startWithoutGroups()
{
    test::SuitePrueba suite(filas(false));
    dm().qry_companias.open();
    int selecciones = 0;
    bool loginVisto = false;
    TFMenuPrincipal w;
    auto e = entrarComo(QStringLiteral("ANA"), QStringLiteral("CLAVE"), &selecciones, QDialog::Accepted);
    e.login = [&](TFPassWord &) {
        loginVisto = true;
        return int(QDialog::Rejected);
    };
    w.setEjecutores(e);
    w.FormCreate();
    QVERIFY(!loginVisto); // no option groups: no login
    QCOMPARE(session().ModuloActual, QStringLiteral("BI"));
    // With no login the session has an empty user, so panel 0 stays empty.
    QCOMPARE(session().UsuarioActual, QString());
    // Two companies: the choice is offered.
    QCOMPARE(selecciones, 1);
    QVERIFY(w.spCiaLoc()->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("BI  [ Uno ]"));
    QCOMPARE(w.panel(0)->text(), QString());
    // Panel 1 holds today's date in the Spanish (Dominican Republic) locale with the full month
    // name.
    QCOMPARE(w.panel(1)->text(),
             QLocale(QLocale::Spanish, QLocale::DominicanRepublic)
                 .toString(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")));
    QVERIFY(w.panel(1)->text().contains(QLatin1Char('-')));
    QVERIFY(!accionesVisibles(w.MainMenu1()).isEmpty());
}

void TestMenuPrincipal::loginCancelled()
{
    // With groups present a login is needed. The empty name makes entrarComo cancel it.
    test::SuitePrueba suite(filas(true));
    dm().qry_companias.open();
    int selecciones = 0;
    TFMenuPrincipal w;
    w.setEjecutores(entrarComo(QString(), QString(), &selecciones));
    w.FormCreate();
    // After a cancelled login every option is hidden, the exit entry included, and the caption
    // keeps its pre-session text.
    QVERIFY(accionesVisibles(w.MainMenu1()).isEmpty()); // "Sa&lir" included
    QCOMPARE(w.windowTitle(), QStringLiteral("Reporteria (BI)"));
    // Panels 0 to 3 are all empty, and no company choice was offered.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.panel(i)->text(), QString());
    QCOMPARE(selecciones, 0);
    // The exit button still works and terminar() reports false after the cancelled start.
    QVERIFY(w.Btn_Salir()->isEnabled());
    QVERIFY(!w.terminar());
}

void TestMenuPrincipal::defaultCompanyStartsOnFirstRows()
{
    // ANA's default company 02 is made current by the login, then the start
    // removes the filters: the session ends on the first company.
    test::SuitePrueba suite(filas(true));
    // ANA belongs to no group of company 01: she is told her menu is empty
    // there and declines to choose another company.
    suite.mensajes.answer = false;
    // suite.mensajes.answer is false, so ANA declines the offer to choose another company.
    dm().qry_companias.open();
    int selecciones = 0;
    TFMenuPrincipal w;
    w.setEjecutores(entrarComo(QStringLiteral("ANA"), QStringLiteral("CLAVE"), &selecciones));
    w.FormCreate();
    // The empty-menu notice is a question, so no error is recorded even though ANA's menu is empty
    // in 01.
    QVERIFY(suite.mensajes.errors().isEmpty());
    QCOMPARE(session().UsuarioActual, QStringLiteral("ANA"));
    QCOMPARE(session().CompaniaActual, QStringLiteral("01"));
    // No choice is offered to ANA at start even though she has two companies.
    QCOMPARE(selecciones, 0);
    QVERIFY(w.spCiaLoc()->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("BI  [ Uno ]"));
    QCOMPARE(w.panel(0)->text(), QStringLiteral("ANA"));
}

// ANA (user id 1) is in both groups. The 'S' rows are the entries the test expects visible and the
// 'N' rows the hidden ones: group 1 shows mniDasHabiles1, group 2 shows GruposdeUsuarios1.
void TestMenuPrincipal::permissionsOfTheCompanyShown()
{
    // ANA's default company (02) is not her first one (01). Her group in 01
    // grants only the parameters menu; her group in 02 grants the profiles
    // too. The menu must always be that of the company in the status bar.
    test::SuitePrueba suite(
        filas(true)
        + QStringLiteral(
            "DELETE FROM grupo_opciones;\n"
            "INSERT INTO grupo_opciones (id_grupo_opciones, companiaid, modulo, codigo, descripcion) VALUES"
            " (1,1,'BI','G1','Uno'),(2,2,'BI','G2','Dos');\n"
            "INSERT INTO grupo_opciones_detalle VALUES (1,'Definicin1','x','S',1),(1,'GruposdeUsuarios1','x','N',2),"
            " (1,'mniDasHabiles1','x','S',3),"
            " (2,'Definicin1','x','S',1),(2,'GruposdeUsuarios1','x','S',2),(2,'mniDasHabiles1','x','N',3);\n"
            "INSERT INTO grupo_opciones_usuario VALUES (1,1),(2,1);\n"));
    dm().qry_companias.open();
    int selecciones = 0;
    TFMenuPrincipal w;
    auto e = entrarComo(QStringLiteral("ANA"), QStringLiteral("CLAVE"), &selecciones);
    QString elegida;
    // The dialog is asked to select the code held in elegida at the moment of the call. If that
    // fails, the choice counts as rejected.
    e.seleccion = [&](TFSeleccionarCompania &dlg) {
        ++selecciones;
        return dlg.seleccionarCompania(elegida) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.setEjecutores(e);
    w.FormCreate();
    QVERIFY(suite.mensajes.errors().isEmpty());
    // The session starts on 01 with 01's menu, even though the login made 02 current.
    QCOMPARE(session().CompaniaActual, QStringLiteral("01"));
    QCOMPARE(w.windowTitle(), QStringLiteral("BI  [ Uno ]"));
    QCOMPARE(w.panel(2)->text(), QStringLiteral("Principal"));
    QVERIFY(w.entradaMenu(QStringLiteral("Definicin1"))->isVisible());
    QVERIFY(!w.entradaMenu(QStringLiteral("GruposdeUsuarios1"))->isVisible());
    QVERIFY(w.entradaMenu(QStringLiteral("mniDasHabiles1"))->isVisible());

    // Changing to 02 gives 02's menu, and back to 01 gives 01's again.
    elegida = QStringLiteral("02");
    // spCiaLocClick reruns the choice with elegida set to "02". The location panel and the visible
    // entries must follow the new company.
    w.spCiaLocClick();
    QCOMPARE(session().CompaniaActual, QStringLiteral("02"));
    QCOMPARE(w.panel(2)->text(), QStringLiteral("Sucursal"));
    QVERIFY(w.entradaMenu(QStringLiteral("GruposdeUsuarios1"))->isVisible());
    QVERIFY(!w.entradaMenu(QStringLiteral("mniDasHabiles1"))->isVisible());
    // Switching back checks that 01's permissions are reapplied rather than added to 02's.
    elegida = QStringLiteral("01");
    w.spCiaLocClick();
    QCOMPARE(session().CompaniaActual, QStringLiteral("01"));
    QVERIFY(!w.entradaMenu(QStringLiteral("GruposdeUsuarios1"))->isVisible());
    QVERIFY(w.entradaMenu(QStringLiteral("mniDasHabiles1"))->isVisible());
}

void TestMenuPrincipal::companyChoice_data()
{
    // Each row gives the dialog's result and whether any permitted option should then show.
    QTest::addColumn<int>("resultado");
    QTest::addColumn<bool>("menuVisible");
    QTest::newRow("accepted") << int(QDialog::Accepted) << true;
    QTest::newRow("cancelled") << int(QDialog::Rejected) << false;
}

void TestMenuPrincipal::companyChoice()
{
    QFETCH(int, resultado);
    QFETCH(bool, menuVisible);
    // LUIS has no default company and two companies: the choice is shown;
    // the company has a group but LUIS is in none, so even an accepted
    // choice leaves only what the permissions give him (nothing).
    test::SuitePrueba suite(filas(true)
                            + QStringLiteral("INSERT INTO grupo_opciones_detalle VALUES (1,'Definicin1','x','S',1);"));
    // Emptying grupo_opciones after loading removes the login. The detail row stays, so the menu
    // is still governed by permissions.
    suite.ejecutar(QStringLiteral("DELETE FROM grupo_opciones;")); // module without groups: no login
    dm().qry_companias.open();
    // Set by hand because no login runs to set the user.
    session().UsuarioActual = QStringLiteral("LUIS");
    int selecciones = 0;
    TFMenuPrincipal w;
    w.setEjecutores(entrarComo(QStringLiteral("LUIS"), QStringLiteral("CLAVE"), &selecciones, resultado));
    w.FormCreate();
    // LUIS has no default company, so the choice is offered once at start.
    QCOMPARE(selecciones, 1);
    // An accepted choice shows options; a cancelled one leaves the menu with no permitted option.
    QCOMPARE(!accionesVisibles(w.MainMenu1()).isEmpty(), menuVisible);

    // The tool button offers the choice again and refreshes the status bar.
    w.spCiaLocClick();
    QCOMPARE(selecciones, 2);
    QCOMPARE(w.panel(0)->text(), QStringLiteral("LUIS"));
}

void TestMenuPrincipal::writtenFileBesideThePanels()
{
    // The last file written shows at the right end of the status bar; the
    // user, date and location panels stay in view, and its link is the
    // folder that holds it.
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    iniciarSinUsuario(w);
    w.show();
    const QString path = QDir::temp().filePath(QStringLiteral("Reporte de prueba.xlsx"));
    // Announcing a written file updates lblArchivo, not the status bar's temporary message. The
    // user, date and location panels stay visible.
    output::announceWrittenFile(path);
    auto *archivo = w.findChild<QLabel *>(QStringLiteral("lblArchivo"));
    QVERIFY(archivo);
    QVERIFY(archivo->text().startsWith(QStringLiteral("Archivo guardado: ")));
    QVERIFY(archivo->text().contains(QStringLiteral("Reporte de prueba.xlsx")));
    // The label carries a file URL of the containing folder, here the temp folder, rather than the
    // file itself.
    QVERIFY(archivo->text().contains(QUrl::fromLocalFile(QDir::tempPath()).toString()));
    for (int i = 0; i < 3; ++i)
        QVERIFY(w.panel(i)->isVisible());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
}

void TestMenuPrincipal::emptyMenuSaysWhy_data()
{
    QTest::addColumn<bool>("otra");
    QTest::addColumn<int>("selecciones");
    // Answering yes offers the choice again (2 offers in all); declining leaves the single offer
    // made at start.
    QTest::newRow("another company chosen") << true << 2;
    QTest::newRow("declined") << false << 1;
}

void TestMenuPrincipal::emptyMenuSaysWhy()
{
    QFETCH(bool, otra);
    QFETCH(int, selecciones);
    // Company 01 has a group; LUIS belongs to none: his menu there is empty.
    // He is told why and offered the company choice again.
    test::SuitePrueba suite(filas(true));
    // mensajes.answer is what LUIS replies to the "no options" question.
    suite.mensajes.answer = otra;
    dm().qry_companias.open();
    int vistas = 0;
    TFMenuPrincipal w;
    w.setEjecutores(entrarComo(QStringLiteral("LUIS"), QStringLiteral("CLAVE"), &vistas));
    w.FormCreate();
    QVERIFY(suite.mensajes.errors().isEmpty());
    // At most the exit entry can remain visible.
    QVERIFY(accionesVisibles(w.MainMenu1()).size() <= 1); // "Salir" at most
    const QString motivo = QStringLiteral("El usuario LUIS no tiene opciones del menú en la compañía Uno.");
    // The first message shown must give the reason. On failure, all captured texts joined by '|'
    // are printed.
    QVERIFY2(!suite.mensajes.texts().isEmpty() && suite.mensajes.texts().first().startsWith(motivo),
             qPrintable(suite.mensajes.texts().join('|')));
    QCOMPARE(vistas, selecciones);
}

void TestMenuPrincipal::focusTrackingAndSearchButton()
{
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    iniciarSinUsuario(w);

    // A searchable field outside any child window: no child is open, so the
    // button stays off.
    auto *suelto = new QLineEdit(&w);
    ui::setSearchMarker(suelto);
    suelto->show();
    suelto->setFocus();
    // QTRY_COMPARE waits because ControlActivo follows the focus only once the focus events are
    // delivered.
    QTRY_COMPARE(session().ControlActivo.data(), static_cast<QWidget *>(suelto));
    QVERIFY(!w.spBuscar()->isEnabled());

    // Opening the test window makes a child window present for the rest of the test.
    QWidget *ventana = AbrirVentana(QStringLiteral("mniVentasporMes1"));
    auto *codigo = ventana->findChild<QLineEdit *>(QStringLiteral("editcia_codigo"));
    auto *otro = ventana->findChild<QLineEdit *>(QStringLiteral("editotro"));
    codigo->setFocus();
    QTRY_COMPARE(session().ControlActivo.data(), static_cast<QWidget *>(codigo));
    QVERIFY(w.spBuscar()->isEnabled());
    otro->setFocus();
    QTRY_COMPARE(session().ControlActivo.data(), static_cast<QWidget *>(otro));
    QVERIFY(!w.spBuscar()->isEnabled());
    suelto->setFocus();
    QTRY_COMPARE(session().ControlActivo.data(), static_cast<QWidget *>(suelto));
    // The same loose field now turns the button on. The button's state depends on the marker plus
    // an open child window, not on where the field sits.
    QVERIFY(w.spBuscar()->isEnabled()); // a child window is open now
}

void TestMenuPrincipal::enterAsTab_data()
{
    QTest::addColumn<QString>("campo");
    // An empty string means Enter must leave the focus where it was.
    QTest::addColumn<QString>("siguiente"); // "" : the focus stays
    QTest::newRow("plain edit") << "editcia_codigo"
                                << "editotro";
    QTest::newRow("data-aware edit") << "editdatos"
                                     << "";
    QTest::newRow("date edit") << "dtpfecha"
                               << "";
}

void TestMenuPrincipal::enterAsTab()
{
    QFETCH(QString, campo);
    QFETCH(QString, siguiente);
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    iniciarSinUsuario(w);
    QWidget *ventana = AbrirVentana(QStringLiteral("mniVentasporMes1"));
    auto *desde = ventana->findChild<QWidget *>(campo);
    desde->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), desde);
    // The key goes to whatever holds the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Expects the same widget for the data-aware and date fields, and the next one in the chain
    // for the plain edit.
    QWidget *esperado = siguiente.isEmpty() ? desde : ventana->findChild<QWidget *>(siguiente);
    QCOMPARE(QApplication::focusWidget(), esperado);
}

void TestMenuPrincipal::enterInDataGrid()
{
    // In a data grid Enter moves to the next column, as Tab does there.
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    iniciarSinUsuario(w);
    QWidget *ventana = AbrirVentana(QStringLiteral("mniVentasporMes1"));
    auto *grid = ventana->findChild<ui::DataGrid *>(QStringLiteral("dbgrid"));
    grid->setFocus();
    // The current cell is set after the grid has focus, so Enter starts from column 0.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    QTest::keyClick(grid, Qt::Key_Return);
    // Enter moves one column right, and the grid reports "b" as its selected field.
    QCOMPARE(grid->currentIndex().column(), 1);
    QCOMPARE(grid->selectedField(), QStringLiteral("b"));
}

void TestMenuPrincipal::searchButtonField_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tabla"); // the search's source table, from the field name
    // The search table comes from the field name: editloc_codigo without "edit" is loc_codigo,
    // which leads to localidades.
    QTest::newRow("plain edit: name without \"edit\"") << "edit"
                                                       << "localidades";
    // For a data-aware edit the bound field (SUP_CODIGO) is used, not the object name.
    QTest::newRow("data-aware edit: its field") << "dbedit"
                                                << "suplidores";
    // For a grid, the selected column's name (cob_codigo) gives the table.
    QTest::newRow("data grid: selected column") << "grid"
                                                << "cobradores";
    QTest::newRow("other control: nothing") << "label"
                                            << "";
}

void TestMenuPrincipal::searchButtonField()
{
    QFETCH(QString, control);
    QFETCH(QString, tabla);
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    // The controls are loose widgets, not inside any window. The search button reads only the
    // session's ControlActivo.
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("editloc_codigo"));
    QLineEdit dbedit;
    dbedit.setObjectName(QStringLiteral("editcualquiera"));
    ui::setDataField(&dbedit, QStringLiteral("SUP_CODIGO"));
    data::DataSet cobradores(QString(), &dm().vizEziraruvav);
    cobradores.setSql({QStringLiteral("select 'C1' as cob_codigo, 'Uno' as cob_nombre")});
    cobradores.open();
    ui::DataGrid grid;
    grid.setDataSet(&cobradores);
    QLabel label;
    QMap<QString, QWidget *> controles{{"edit", &edit}, {"dbedit", &dbedit}, {"grid", &grid}, {"label", &label}};

    QString vista = QStringLiteral("(ninguna)");
    // Any dialog the search opens is intercepted: it is closed at once as Rejected, and the table
    // chosen at that moment is recorded.
    setEjecutorDialogo([&](QDialog &) {
        vista = session().TablaBusqueda;
        return int(QDialog::Rejected);
    });
    // Resets the table to a marker value, so an unchanged value shows that no search table was
    // set.
    session().TablaBusqueda = QStringLiteral("(ninguna)");
    // Set directly, with no focus change, so only the search logic is tested.
    session().ControlActivo = controles.value(control);
    guarded([&] { w.spBuscarClick(); });
    // Clears the interceptor so later tests get ordinary dialogs.
    setEjecutorDialogo({});
    grid.setDataSet(nullptr);
    // A label must leave the marker value; each other control must set its own table.
    QCOMPARE(session().TablaBusqueda, tabla.isEmpty() ? QStringLiteral("(ninguna)") : tabla);
}

void TestMenuPrincipal::ctrlF4ClosesActiveWindow()
{
    test::SuitePrueba suite(filas(false));
    TFMenuPrincipal w;
    activar(&w);
    QPointer<QWidget> ventana = AbrirVentana(QStringLiteral("mniVentasporMes1"));
    // Ctrl+F4 goes to the main window's handle, not to the child window.
    QTest::keyClick(w.windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!ventana); // the button animates its click first
    // Only the active child closes; the main window stays open.
    QVERIFY(w.isVisible());
}

void TestMenuPrincipal::destroyedWithChildWindowsOpen()
{
    // Destroying the main window closes its child windows; their closing
    // must not reach the window's freed parts (nor touch the session).
    test::SuitePrueba suite(filas(false));
    auto *w = new TFMenuPrincipal;
    iniciarSinUsuario(*w);
    QPointer<QWidget> ventana = AbrirVentana(QStringLiteral("mniVentasporMes1"));
    QVERIFY(ventana);
    // A sentinel in ControlActivo shows whether the child windows' closing touched the session
    // while the main window was being destroyed.
    QWidget centinela;
    session().ControlActivo = &centinela;
    delete w;
    QVERIFY(!ventana);
    QCOMPARE(session().ControlActivo.data(), &centinela);
    // Once destroyed, the main window no longer reports itself as the instance.
    QVERIFY(!TFMenuPrincipal::instance());
    // Cleared before the sentinel goes out of scope.
    session().ControlActivo = nullptr;
}

void TestMenuPrincipal::exitQuestion()
{
    test::SuitePrueba suite(filas(false));
    // A temporary base folder receives the exit marker file.
    test::TempBase base;
    TFMenuPrincipal w;
    w.show();
    // Answering no refuses the close: the window stays up, no marker file is written, and the only
    // text shown is the question.
    suite.mensajes.answer = false;
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(!QFile::exists(TFMenuPrincipal::archivoSalida()));
    QCOMPARE(suite.mensajes.texts(), QStringList{QStringLiteral("¿Realmente desea cerrar la aplicación?")});

    // Answering yes closes the window and writes default.txt in the base folder. Its trimmed
    // content must be "0".
    suite.mensajes.answer = true;
    QVERIFY(w.close());
    QFile marca(base.path(QStringLiteral("default.txt")));
    QCOMPARE(TFMenuPrincipal::archivoSalida(), marca.fileName());
    QVERIFY(marca.open(QIODevice::ReadOnly));
    QCOMPARE(marca.readAll().trimmed(), QByteArray("0"));
}

void TestMenuPrincipal::exitFileNotWritable()
{
    test::SuitePrueba suite(filas(false));
    test::TempBase base;
    // A folder named default.txt blocks writing the marker file. The close is then refused with
    // exactly one error.
    QVERIFY(QDir(base.path()).mkpath(QStringLiteral("default.txt"))); // a folder in its way
    TFMenuPrincipal w;
    w.show();
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(suite.mensajes.errors().size(), 1);
}

QTEST_MAIN(TestMenuPrincipal)
#include "tst_menuprincipal.moc"
