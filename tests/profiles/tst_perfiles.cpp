// The profile window: the option list of a group, "Todo", saving the options
// with the group, the members with their names, the effect of a saved group
// on the menu permissions, and two administrators on one group (the second
// save told, nothing of the first lost; a failed commit never looks saved).

#include "login/suiteprueba.h"
#include "permissions/menuprueba.h"

#include "app/uperfilesusuarios.h"
#include "common/datamodulo.h"
#include "common/permisosmenu.h"
#include "common/ui/checklistbox.h"
#include "common/ui/datagrid.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "data/dataset.h"
#include "data/error.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// Group 1 of company 01 predates the entries mniReportedePresupuestodeVentas1,
// mniOtros1 and mniDetalle1; ANA is its member.
const char *const kFilas
    = "INSERT INTO usuarios (usr_codigo, usuarioid, usr_nombre, usr_estado) VALUES"
      " ('ANA',1,'Ana','A'),('PEDRO',3,'Pedro','A'),('LUIS',2,'Luis','I');\n"
      "INSERT INTO usuario_compania VALUES ('ANA','01'),('PEDRO','01'),('LUIS','01');\n"
      "INSERT INTO grupo_opciones VALUES (1, 1, 'BI', 'ADM', 'Administración'), (7, 2, 'BI', 'OTRA', 'Otra compañía');\n"
      "INSERT INTO grupo_opciones_detalle (id_grupo_opciones, id_opcion, descripcion_opcion, opcion_visible, item) VALUES"
      " (1,'Definicin1','Parametrización','S',1),(1,'GruposdeUsuarios1','        Perfiles de Usuarios','S',2),"
      " (1,'mniDasHabiles1','        Días Habiles','N',3),(1,'mniDefinicin2','Presupuestos','S',4),"
      " (1,'mniPresupuestodeVentas1','        Presupuesto de Ventas','S',5),(1,'mniN1','        -','N',6),"
      " (1,'mniMercadeo1','TeleMercadeo','S',9),(1,'Salir1','Sa&lir','S',10);\n"
      "INSERT INTO GRUPO_OPCIONES_USUARIO VALUES (1,1);\n";

// Codes of the options checked in the window's list, in list order.
QStringList marcadas(const ui::CheckListBox *lista)
{
    return lista->checkedCodes();
}

// The options of group 1 as stored: "name=S|N,..." in name order.
QString opcionesGuardadas(const test::SuitePrueba &suite)
{
    // With group 1's rows of kFilas the result starts
    // Definicin1=S,GruposdeUsuarios1=S,Salir1=S,mniDasHabiles1=N, as upper case sorts first;
    // comparing it before and after a save shows whether any row of the group changed.
    return suite.valor(QStringLiteral("select group_concat(v, ',') from (select id_opcion || '=' || opcion_visible as v"
                                      " from grupo_opciones_detalle where id_grupo_opciones = 1 order by id_opcion)"));
}

// The options of group 1 stored checked, in the list's order.
QStringList marcadasGuardadas(const test::SuitePrueba &suite, const ui::CheckListBox *lista)
{
    // One query per code of the list; a code with no stored row yields no S and is left out, so
    // the result compares directly with marcadas.
    QStringList codigos;
    for (const QString &c : lista->codes())
        if (suite.valor(QStringLiteral("select opcion_visible from grupo_opciones_detalle"
                                       " where id_grupo_opciones = 1 and id_opcion = '%1'")
                            .arg(c))
            == QLatin1String("S"))
            codigos << c;
    return codigos;
}

void marcar(ui::CheckListBox *lista, const QString &codigo, bool visible)
{
    // A code missing from the list records a failure and returns before setChecked; setting a
    // check puts the group dataset into Edit, as twoUsersOnOneGroup asserts.
    const int i = lista->codes().indexOf(codigo);
    QVERIFY(i >= 0);
    lista->setChecked(i, visible);
}

// Opens the profile window as ANA in company 01; the session is set in the constructor body, after
// w is built and before FormActivate, which loads the groups of the session's company.
struct Ventana {
    explicit Ventana(QMenuBar *menu)
        : w(nullptr, menu)
    {
        session().UsuarioActual = QStringLiteral("ANA");
        session().CompaniaActual = QStringLiteral("01");
        w.FormActivate();
    }
    TFPerfilesUsuarios w;
};

} // namespace

// Every slot starts from kFilas through its own SuitePrueba and its own menuDePrueba, whose 11
// entries make up the window's option list.
class TestPerfiles : public QObject {
    Q_OBJECT
private slots:
    void existingGroupShowsItsChecks();
    void newGroupSavesEveryOption();
    void resavingUpdatesWithoutDuplicates();
    void cancelledNewGroupKeepsCurrentOptions();
    void checkingAnOptionEditsTheGroup();
    void newEntryHiddenUntilGroupSaved();
    void membersShowAndTakeNames();
    void memberAddedByMouseOnly();
    void firstGroupOfACompanyIsWarned();
    void navigatorFollowsTabs();
    void companyCodeMustBeANumber();
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
    void typedCodesAreStoredInUpperCase();
    void twoUsersOnOneGroup_data();
    void twoUsersOnOneGroup();
    void busyCommitKeepsTheEdit();
};

void TestPerfiles::existingGroupShowsItsChecks()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    // Group 7 belongs to company 2, so only group 1 is read for company 01.
    QCOMPARE(v.w.qrygrupo_opciones()->recordCount(), 1);
    // The list holds all 11 menu entries, the separator and the three entries without a row
    // included.
    QCOMPARE(v.w.opciones()->count(), 11);
    // Checked are the rows with S; mniDasHabiles1 and mniN1 say N, and
    // mniReportedePresupuestodeVentas1, mniOtros1 and mniDetalle1 have no row.
    QCOMPARE(marcadas(v.w.opciones()),
             (QStringList{"Definicin1", "GruposdeUsuarios1", "mniDefinicin2", "mniPresupuestodeVentas1", "mniMercadeo1",
                          "Salir1"}));
    // The shared navigator starts bound to the group dataset.
    QCOMPARE(navegador()->dataSet(), v.w.qrygrupo_opciones());
}

void TestPerfiles::newGroupSavesEveryOption()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *grupos = v.w.qrygrupo_opciones();

    // A new group takes companiaid 1 from company code 01 and module BI, and starts with no option
    // checked.
    grupos->append();
    QCOMPARE(grupos->value(QStringLiteral("companiaid")).toInt(), 1);
    QCOMPARE(grupos->value(QStringLiteral("modulo")).toString(), QStringLiteral("BI"));
    QVERIFY(marcadas(v.w.opciones()).isEmpty());
    QCOMPARE(v.w.opciones()->count(), 11);

    grupos->setValue(QStringLiteral("codigo"), QStringLiteral("VENTAS"));
    grupos->setValue(QStringLiteral("descripcion"), QStringLiteral("Ventas"));
    v.w.Button1Click();
    QCOMPARE(marcadas(v.w.opciones()).size(), 11); // separators included
    // Saving the group also writes one detail row per option.
    QVERIFY(guarded([&] { grupos->post(); }));
    QVERIFY(suite.mensajes.errors().isEmpty());

    const QString id = suite.valor(
        QStringLiteral("select id_grupo_opciones from grupo_opciones where codigo = 'VENTAS'"));
    QVERIFY(!id.isEmpty());
    QCOMPARE(
        suite.valor("select count(*) from grupo_opciones_detalle where opcion_visible = 'S' and id_grupo_opciones = "
                    + id),
        QStringLiteral("11"));
    // mniDetalle1 is ninth in depth-first order and two levels deep, so its row holds item 9,
    // counted from 1, and a description indented by 16 spaces.
    QCOMPARE(suite.valor("select item || '|' || descripcion_opcion from grupo_opciones_detalle"
                         " where id_opcion = 'mniDetalle1' and id_grupo_opciones = "
                         + id),
             QStringLiteral("9|") + QString(16, QLatin1Char(' ')) + QStringLiteral("Detalle"));
    // The window stays on the new group, with its checks as saved.
    QCOMPARE(grupos->value(QStringLiteral("codigo")).toString(), QStringLiteral("VENTAS"));
    // The id read back from the table matches the dataset, so the dataset holds the id the
    // database gave.
    QCOMPARE(grupos->value(QStringLiteral("id_grupo_opciones")).toString(), id);
    QCOMPARE(marcadas(v.w.opciones()).size(), 11);
}

void TestPerfiles::resavingUpdatesWithoutDuplicates()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    ui::CheckListBox *lista = v.w.opciones();

    // Edits two existing rows: one from S to N, one from N to S.
    lista->setChecked(lista->codes().indexOf(QStringLiteral("GruposdeUsuarios1")), false);
    lista->setChecked(lista->codes().indexOf(QStringLiteral("mniDasHabiles1")), true);
    grupos->edit();
    grupos->setValue(QStringLiteral("descripcion"), QStringLiteral("Administradores"));
    QVERIFY(guarded([&] { grupos->post(); }));

    // The 8 rows of kFilas are updated and 3 are added for the entries without one: 11, none
    // duplicated.
    QCOMPARE(suite.valor("select count(*) from grupo_opciones_detalle where id_grupo_opciones = 1"),
             QStringLiteral("11"));
    QCOMPARE(
        suite.valor(
            "select opcion_visible from grupo_opciones_detalle where id_grupo_opciones = 1 and id_opcion = 'GruposdeUsuarios1'"),
        QStringLiteral("N"));
    QCOMPARE(
        suite.valor(
            "select opcion_visible from grupo_opciones_detalle where id_grupo_opciones = 1 and id_opcion = 'mniDasHabiles1'"),
        QStringLiteral("S"));
    // Group 7 of the other company gets no rows from this save.
    QCOMPARE(suite.valor("select count(*) from grupo_opciones_detalle where id_grupo_opciones = 7"),
             QStringLiteral("0"));
}

void TestPerfiles::cancelledNewGroupKeepsCurrentOptions()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    const QStringList antes = marcadas(v.w.opciones());

    // Appending clears the checks for the new group; cancelling must bring back the six checks of
    // group 1.
    grupos->append();
    QVERIFY(marcadas(v.w.opciones()).isEmpty());
    grupos->cancel();
    QCOMPARE(marcadas(v.w.opciones()), antes);

    // Saving the group afterwards keeps its options.
    grupos->edit();
    // Saving then stores exactly those six as S, so the checks shown after the cancel are the ones
    // written.
    QVERIFY(guarded([&] { grupos->post(); }));
    QCOMPARE(
        suite.valor("select count(*) from grupo_opciones_detalle where id_grupo_opciones = 1 and opcion_visible = 'S'"),
        QString::number(antes.size()));
}

void TestPerfiles::checkingAnOptionEditsTheGroup()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    // The window opens in Browse; a change of checks alone must switch the group to Edit so the
    // navigator can post it.
    QCOMPARE(grupos->state(), data::DataSet::State::Browse);

    v.w.Button1Click();
    QCOMPARE(grupos->state(), data::DataSet::State::Edit);
    // Posting through the navigator button, as the user would, saves the group with all 11 checks.
    navegador()->press(ui::Navigator::Post);
    QCOMPARE(grupos->state(), data::DataSet::State::Browse);
    QCOMPARE(
        suite.valor("select count(*) from grupo_opciones_detalle where id_grupo_opciones = 1 and opcion_visible = 'S'"),
        QStringLiteral("11"));
}

void TestPerfiles::newEntryHiddenUntilGroupSaved()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    QAction *nueva = menu->findChild<QAction *>(QStringLiteral("mniReportedePresupuestodeVentas1"));
    Ventana v(menu.get());
    // With ANA in 01 the new entry has no row in group 1, so the load hides it.
    CargarPermisosMenu(menu.get());
    QVERIFY(!nueva->isVisible());

    ui::CheckListBox *lista = v.w.opciones();
    // Only checks the option in the window; nothing is written yet.
    lista->setChecked(lista->codes().indexOf(nueva->objectName()), true);
    // Checks alone are not stored: the group must be saved.
    CargarPermisosMenu(menu.get());
    QVERIFY(!nueva->isVisible());

    // Once the group is saved the entry has an S row and the next load shows it.
    v.w.qrygrupo_opciones()->edit();
    QVERIFY(guarded([&] { v.w.qrygrupo_opciones()->post(); }));
    CargarPermisosMenu(menu.get());
    QVERIFY(OpcionVisible(nueva));
}

void TestPerfiles::membersShowAndTakeNames()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *miembros = v.w.Tbl_usuariogrp();
    // ANA is the only member of group 1; the grid shows her name from usuarios, not her id.
    QCOMPARE(miembros->recordCount(), 1);
    QCOMPARE(miembros->value(QStringLiteral("nombreusaurio")).toString(), QStringLiteral("Ana"));

    miembros->append();
    // The member is set by name; the save stores Pedro's usuarioid, 3, next to ANA's 1.
    miembros->setValue(QStringLiteral("nombreusaurio"), QStringLiteral("Pedro"));
    QVERIFY(guarded([&] { miembros->post(); }));
    QCOMPARE(suite.valor("select group_concat(USUARIOID) from (select USUARIOID from GRUPO_OPCIONES_USUARIO"
                         " where ID_GRUPO_OPCIONES = 1 order by USUARIOID)"),
             QStringLiteral("1,3"));
    // Inactive users are not offered.
    QVERIFY(!dm().qryusuarios_compania.locate(QStringLiteral("usr_codigo"), QStringLiteral("LUIS")));
}

// + on the navigator, a double click on the new row's cell, a user picked
// from the list, ✓: stored with that user, no Enter needed.
void TestPerfiles::memberAddedByMouseOnly()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    // w lives inside the stack object v, so deletion on close would free it a second time; the
    // attribute is turned off before close at the end.
    v.w.setAttribute(Qt::WA_DeleteOnClose, false);
    v.w.show();
    // Tab 1 holds the members, and the navigator follows the tab.
    v.w.PageControl1()->setCurrentIndex(1);
    QCOMPARE(navegador()->dataSet(), v.w.Tbl_usuariogrp());
    QTest::mouseClick(navegador()->button(ui::Navigator::Insert), Qt::LeftButton);
    ui::DataGrid *grid = v.w.DBGrid1();
    // Row recNo of the grid's model, column 0, is taken as the new member's cell.
    const QModelIndex nueva = grid->model()->index(v.w.Tbl_usuariogrp()->recNo(), 0);
    const QPoint centro = grid->visualRect(nueva).center();
    // The single click selects the cell and the double click opens its editor, a LookupComboBox
    // created inside the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centro);
    auto *lista = grid->viewport()->findChild<ui::LookupComboBox *>();
    QVERIFY(lista);
    // What a click on an item of the open list does.
    const int pedro = lista->findText(QStringLiteral("Pedro"));
    QVERIFY(pedro >= 0);
    lista->setCurrentIndex(pedro);
    // activated is emitted by hand because setCurrentIndex does not emit it.
    emit lista->activated(pedro);
    // Posting from the navigator with the editor still open must store the picked user without
    // Enter and show no message.
    QTest::mouseClick(navegador()->button(ui::Navigator::Post), Qt::LeftButton);
    QVERIFY2(suite.mensajes.texts().isEmpty(), qPrintable(suite.mensajes.texts().join(QLatin1Char('|'))));
    QCOMPARE(suite.valor("select group_concat(USUARIOID) from (select USUARIOID from GRUPO_OPCIONES_USUARIO"
                         " where ID_GRUPO_OPCIONES = 1 order by USUARIOID)"),
             QStringLiteral("1,3"));
    v.w.close();
}

// Company 03 has no group yet: its first one hides the menu from everyone
// outside it, so the user is asked first; No keeps it unsaved.
void TestPerfiles::firstGroupOfACompanyIsWarned()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    // Company 03 has no group in kFilas; FormActivate runs again to load its groups.
    session().CompaniaActual = QStringLiteral("03");
    v.w.FormActivate();
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    QVERIFY(grupos->isEmpty());
    grupos->append();
    grupos->setValue(QStringLiteral("codigo"), QStringLiteral("VENTAS"));
    grupos->setValue(QStringLiteral("descripcion"), QStringLiteral("Ventas"));
    // With answer false the warning is answered No: the post fails, the group stays in Insert and
    // nothing is stored.
    suite.mensajes.answer = false;
    QVERIFY(!guarded([&] { grupos->post(); }));
    QCOMPARE(suite.mensajes.texts(), QStringList{TFPerfilesUsuarios::primerGrupoAviso()});
    QCOMPARE(grupos->state(), data::DataSet::State::Insert);
    QCOMPARE(suite.valor("select count(*) from grupo_opciones where companiaid = 3"), QStringLiteral("0"));
    // Yes lets the same post store the group, companiaid 3 from code 03.
    suite.mensajes.answer = true;
    QVERIFY(guarded([&] { grupos->post(); }));
    QCOMPARE(suite.valor("select count(*) from grupo_opciones where companiaid = 3"), QStringLiteral("1"));

    // The second group of the company is saved without the warning.
    suite.mensajes.clear();
    // Company 03 now has a group, so the next one posts with no message.
    grupos->append();
    grupos->setValue(QStringLiteral("codigo"), QStringLiteral("COBROS"));
    QVERIFY(guarded([&] { grupos->post(); }));
    QVERIFY(suite.mensajes.texts().isEmpty());
}

void TestPerfiles::navigatorFollowsTabs()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    // The navigator rebinds to the dataset of the shown tab, and to none once the window closes.
    v.w.PageControl1()->setCurrentIndex(1);
    QCOMPARE(navegador()->dataSet(), v.w.Tbl_usuariogrp());
    v.w.PageControl1()->setCurrentIndex(0);
    QCOMPARE(navegador()->dataSet(), v.w.qrygrupo_opciones());
    // Deletion on close is turned off because w is a member of the stack object v.
    v.w.setAttribute(Qt::WA_DeleteOnClose, false);
    v.w.close();
    QCOMPARE(navegador()->dataSet(), nullptr);
}

void TestPerfiles::companyCodeMustBeANumber()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    // Built without Ventana, whose constructor would set company 01 and call FormActivate before
    // 0A could be set.
    TFPerfilesUsuarios w(nullptr, menu.get());
    session().CompaniaActual = QStringLiteral("0A");
    // 0A is not a number, so FormActivate throws Error.
    QVERIFY_THROWS_EXCEPTION(Error, w.FormActivate());
}

void TestPerfiles::failedSaveStoresNothing_data()
{
    // A trigger refuses one write of the save: the group's header, or one of
    // its options after the header was written.
    QTest::addColumn<bool>("nuevo");
    QTest::addColumn<QString>("trigger");
    // Refuses only mniDetalle1's insert; kFilas has no row for it, so a save with every option
    // checked must insert one. Both triggers are named falla so the test can drop either.
    const QString opcion = QStringLiteral(
        "create trigger falla before insert on grupo_opciones_detalle when new.id_opcion = 'mniDetalle1'"
        " begin select raise(abort, 'opción rechazada'); end");
    QTest::newRow("new group, option refused") << true << opcion;
    // Refuses the insert of the header itself, before any option is written.
    QTest::newRow("new group, header refused") << true
                                               << QStringLiteral("create trigger falla before insert on grupo_opciones"
                                                                 " begin select raise(abort, 'grupo rechazado'); end");
    // On group 1 the header is an update, and the refused insert is of a row that group 1 lacks.
    QTest::newRow("existing group, option refused") << false << opcion;
}

void TestPerfiles::failedSaveStoresNothing()
{
    QFETCH(bool, nuevo);
    QFETCH(QString, trigger);
    test::SuitePrueba suite(kFilas);
    // The trigger is created before the window opens.
    suite.ejecutar(trigger);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    // A snapshot of every detail row, to prove after the failure that none changed.
    const QString detalleAntes = suite.valor(
        QStringLiteral("select group_concat(id_opcion || opcion_visible) from grupo_opciones_detalle"));

    if (nuevo) {
        grupos->append();
        grupos->setValue(QStringLiteral("codigo"), QStringLiteral("VENTAS"));
    } else {
        grupos->edit();
        grupos->setValue(QStringLiteral("descripcion"), QStringLiteral("Cambiada"));
    }
    v.w.Button1Click();
    // post fails and exactly one error is shown.
    QVERIFY(!guarded([&] { grupos->post(); }));
    QCOMPARE(suite.mensajes.errors().size(), 1);
    QVERIFY2(!suite.mensajes.errors().constFirst().contains(QStringLiteral("..")),
             qPrintable(suite.mensajes.errors().constFirst()));

    // Nothing of the save is stored, and the connection is free again.
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from grupo_opciones")), QStringLiteral("2"));
    // The description change of group 1 is undone with the rest of the save.
    QCOMPARE(suite.valor(QStringLiteral("select descripcion from grupo_opciones where id_grupo_opciones = 1")),
             QStringLiteral("Administración"));
    QCOMPARE(
        suite.valor(QStringLiteral("select group_concat(id_opcion || opcion_visible) from grupo_opciones_detalle")),
        detalleAntes);
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    // The window shows no saved group that the database does not hold: the
    // changes stay in editing, to be saved again.
    QCOMPARE(grupos->state(), nuevo ? data::DataSet::State::Insert : data::DataSet::State::Edit);
    // The values typed and the 11 checks are kept for the retry.
    QCOMPARE(grupos->value(QStringLiteral("codigo")).toString(),
             nuevo ? QStringLiteral("VENTAS") : QStringLiteral("ADM"));
    if (!nuevo)
        QCOMPARE(grupos->value(QStringLiteral("descripcion")).toString(), QStringLiteral("Cambiada"));
    QCOMPARE(marcadas(v.w.opciones()).size(), 11);

    // Once the cause is gone ✓ saves the same group whole.
    suite.ejecutar(QStringLiteral("drop trigger falla"));
    // With the trigger dropped the same post stores all 11 rows as S under the group's code:
    // VENTAS for the new group, ADM for group 1.
    QVERIFY(guarded([&] { grupos->post(); }));
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from grupo_opciones_detalle d join grupo_opciones g"
                                        " on g.id_grupo_opciones = d.id_grupo_opciones"
                                        " where d.opcion_visible = 'S' and g.codigo = '%1'")
                             .arg(nuevo ? QStringLiteral("VENTAS") : QStringLiteral("ADM"))),
             QStringLiteral("11"));
}

void TestPerfiles::typedCodesAreStoredInUpperCase()
{
    // What the user types is stored as shown: in upper case to the last
    // letter.
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    // The edits are found by object name; the test fails if either is missing.
    auto *codigo = v.w.findChild<QLineEdit *>(QStringLiteral("editCodigo"));
    auto *modulo = v.w.findChild<QLineEdit *>(QStringLiteral("editModulo"));
    QVERIFY(codigo && modulo);

    grupos->append();
    QTest::keyClicks(codigo, QStringLiteral("prueba"));
    // Lower-case keystrokes appear in upper case and reach the dataset that way.
    QCOMPARE(codigo->text(), QStringLiteral("PRUEBA"));
    QCOMPARE(grupos->value(QStringLiteral("codigo")).toString(), QStringLiteral("PRUEBA"));
    // selectAll makes the typing replace the BI that the new group started with.
    modulo->selectAll();
    QTest::keyClicks(modulo, QStringLiteral("bi"));
    QCOMPARE(grupos->value(QStringLiteral("modulo")).toString(), QStringLiteral("BI"));
    // Typing in the middle keeps the cursor where the user types.
    codigo->setCursorPosition(2);
    // Traced: PRUEBA with the cursor at 2, typing x gives PRXUEBA with the cursor at 3, just after
    // the x, rather than at the end.
    QTest::keyClicks(codigo, QStringLiteral("x"));
    QCOMPARE(codigo->text(), QStringLiteral("PRXUEBA"));
    QCOMPARE(codigo->cursorPosition(), 3);
    QVERIFY(guarded([&] { grupos->post(); }));
    // kFilas holds ids 1 and 7, and the query takes the new group as the one above 7.
    QCOMPARE(
        suite.valor(QStringLiteral("select codigo || '/' || modulo from grupo_opciones where id_grupo_opciones > 7")),
        QStringLiteral("PRXUEBA/BI"));
}

void TestPerfiles::twoUsersOnOneGroup_data()
{
    // Each administrator sets one option of group 1 (shown checked or not);
    // primeroA: A saves first. completo: every entry of the menu already has
    // its row (the first save only updates rows, it adds none).
    QTest::addColumn<bool>("primeroA");
    QTest::addColumn<bool>("completo");
    QTest::addColumn<QString>("opcionA");
    QTest::addColumn<bool>("visibleA");
    QTest::addColumn<QString>("opcionB");
    QTest::addColumn<bool>("visibleB");
    // Each of the four cases runs with and without the missing rows, eight rows in all.
    for (const bool completo : {false, true}) {
        const char *filas = completo ? "every row stored" : "rows missing";
        QTest::addRow("A first, different options, %s", filas)
            << true << completo << "mniDasHabiles1" << true << "mniMercadeo1" << false;
        QTest::addRow("B first, different options, %s", filas)
            << false << completo << "mniDasHabiles1" << true << "mniMercadeo1" << false;
        QTest::addRow("A first, same option, %s", filas)
            << true << completo << "GruposdeUsuarios1" << false << "GruposdeUsuarios1" << false;
        // A's mniDetalle1 has a stored row only when completo; B unchecks Definicin1.
        QTest::addRow("B first, an entry without a row, %s", filas)
            << false << completo << "mniDetalle1" << true << "Definicin1" << false;
    }
}

void TestPerfiles::twoUsersOnOneGroup()
{
    QFETCH(bool, primeroA);
    QFETCH(bool, completo);
    QFETCH(QString, opcionA);
    QFETCH(bool, visibleA);
    QFETCH(QString, opcionB);
    QFETCH(bool, visibleB);
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    // A first window saves group 1 once so all 11 rows exist; it is destroyed at the end of the
    // block, before a and b open.
    if (completo) {
        Ventana c(menu.get());
        c.w.qrygrupo_opciones()->edit();
        QVERIFY(guarded([&] { c.w.qrygrupo_opciones()->post(); }));
    }

    // Both read the group, then each checks or unchecks an option.
    Ventana a(menu.get());
    Ventana b(menu.get());
    marcar(a.w.opciones(), opcionA, visibleA);
    marcar(b.w.opciones(), opcionB, visibleB);
    // marcar alone put each group dataset into Edit.
    QCOMPARE(a.w.qrygrupo_opciones()->state(), data::DataSet::State::Edit);
    QCOMPARE(b.w.qrygrupo_opciones()->state(), data::DataSet::State::Edit);

    Ventana &primero = primeroA ? a : b;
    Ventana &segundo = primeroA ? b : a;
    const QString opcionSegundo = primeroA ? opcionB : opcionA;
    const bool visibleSegundo = primeroA ? visibleB : visibleA;
    QVERIFY(guarded([&] { primero.w.qrygrupo_opciones()->post(); }));
    // What the first save stored, to prove that the failed second save writes nothing.
    const QString delPrimero = opcionesGuardadas(suite);

    // The second save was made over a group that changed since it was read:
    // told, nothing written, the group shown as stored.
    data::DataSet *grupos = segundo.w.qrygrupo_opciones();
    // The second post fails with ConcurrencyError's message as the only error, no transaction left
    // open, and the dataset back in Browse with its checks reloaded from the table.
    QVERIFY(!guarded([&] { grupos->post(); }));
    QCOMPARE(suite.mensajes.errors(), QStringList{ConcurrencyError::message()});
    QCOMPARE(opcionesGuardadas(suite), delPrimero);
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QCOMPARE(grupos->state(), data::DataSet::State::Browse);
    QCOMPARE(marcadas(segundo.w.opciones()), marcadasGuardadas(suite, segundo.w.opciones()));

    // Made again over what is shown now, the change is saved with the first.
    marcar(segundo.w.opciones(), opcionSegundo, visibleSegundo);
    // After the failure the dataset is in Browse, so edit is needed before post.
    grupos->edit();
    QVERIFY(guarded([&] { grupos->post(); }));
    const QStringList guardadas = marcadasGuardadas(suite, segundo.w.opciones());
    // Both options end as each administrator set them; in the same-option case both are unchecked.
    QCOMPARE(guardadas.contains(opcionA), visibleA);
    QCOMPARE(guardadas.contains(opcionB), visibleB);
    // Still 11 rows, none duplicated by the two saves.
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from grupo_opciones_detalle where id_grupo_opciones = 1")),
             QStringLiteral("11"));
    // The one error is still the concurrency error of the first attempt.
    QCOMPARE(suite.mensajes.errors().size(), 1);
}

// Another program keeps a read open on the database: the commit cannot take
// it. Nothing is stored, and the changes stay in editing: closing asks about
// them, and ✓ saves them once the database is free.
void TestPerfiles::busyCommitKeepsTheEdit()
{
    test::SuitePrueba suite(kFilas);
    std::unique_ptr<QMenuBar> menu(test::menuDePrueba());
    Ventana v(menu.get());
    v.w.setAttribute(Qt::WA_DeleteOnClose, false);
    data::DataSet *grupos = v.w.qrygrupo_opciones();
    // SQLite waits at most 200 ms for a lock on this connection, so the blocked commit fails
    // quickly.
    dm().vizEziraruvav.execute(QStringLiteral("PRAGMA busy_timeout = 200"));
    const QString antes = opcionesGuardadas(suite);

    grupos->edit();
    grupos->setValue(QStringLiteral("descripcion"), QStringLiteral("Cambiada"));
    // mniDetalle1 has no row, so this save would insert one as well as update rows.
    marcar(v.w.opciones(), QStringLiteral("mniDasHabiles1"), true);
    marcar(v.w.opciones(), QStringLiteral("mniDetalle1"), true);
    const QStringList mias = marcadas(v.w.opciones());

    {
        QSqlDatabase lector = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lector"));
        lector.setDatabaseName(
            suite.valor(QStringLiteral("select file from pragma_database_list where name = 'main'")));
        QVERIFY(lector.open());
        QSqlQuery lectura(lector);
        // begin and a stepped select keep a read open on lector while the window saves.
        QVERIFY(lectura.exec(QStringLiteral("begin")));
        QVERIFY(lectura.exec(QStringLiteral("select count(*) from grupo_opciones")));
        QVERIFY(lectura.next());

        // The save fails with one error saying the database is busy and the changes remain in
        // editing.
        QVERIFY(!guarded([&] { grupos->post(); }));
        QCOMPARE(suite.mensajes.errors().size(), 1);
        const QString error = suite.mensajes.errors().constFirst();
        QVERIFY2(error.contains(QStringLiteral("ocupada")) && error.contains(QStringLiteral("sigue en edición"))
                     && !error.contains(QStringLiteral("..")),
                 qPrintable(error));
        // No transaction is left open, nothing of the save is stored, and the description is
        // unchanged.
        QVERIFY(!dm().vizEziraruvav.inTransaction());
        QCOMPARE(opcionesGuardadas(suite), antes);
        QCOMPARE(suite.valor(QStringLiteral("select descripcion from grupo_opciones where id_grupo_opciones = 1")),
                 QStringLiteral("Administración"));
        // Never a screen that looks saved: the changes are still being edited.
        QCOMPARE(grupos->state(), data::DataSet::State::Edit);
        QCOMPARE(grupos->value(QStringLiteral("descripcion")).toString(), QStringLiteral("Cambiada"));
        // The typed description and the checks are kept.
        QCOMPARE(marcadas(v.w.opciones()), mias);

        suite.mensajes.clear();
        // Cancel on the save question: close returns false, the window stays open and the group
        // stays in Edit.
        suite.mensajes.threeWayAnswer = Answer::Cancel;
        QVERIFY(!v.w.close());
        QCOMPARE(suite.mensajes.texts(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
        QCOMPARE(grupos->state(), data::DataSet::State::Edit);

        // commit ends the read before the connection objects go out of scope.
        QVERIFY(lectura.exec(QStringLiteral("commit")));
    }
    // removeDatabase comes after the block, once lector and lectura are destroyed; Qt warns if the
    // connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("lector"));

    suite.mensajes.clear();
    // With the read gone the same post stores the description and exactly the kept checks, shows
    // no message and returns to Browse.
    QVERIFY(guarded([&] { grupos->post(); }));
    QVERIFY(suite.mensajes.texts().isEmpty());
    QCOMPARE(suite.valor(QStringLiteral("select descripcion from grupo_opciones where id_grupo_opciones = 1")),
             QStringLiteral("Cambiada"));
    QCOMPARE(marcadasGuardadas(suite, v.w.opciones()), mias);
    QCOMPARE(grupos->state(), data::DataSet::State::Browse);
}

QTEST_MAIN(TestPerfiles)
#include "tst_perfiles.moc"
