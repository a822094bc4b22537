// The shared window widgets: field exit handlers, radio group, check list,
// lookup list, record navigator and data grid over a small table.

#include "testutil/testutil.h"

#include "common/ui/checklistbox.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace rbi;
using data::DataSet;

namespace {

// Three months of business days in a table of their own.
struct Tabla {
    // Builds a fresh database in the temporary base with rows mes 1..3 and dias 20, 21, 22.
    // qrydias is ordered by mes, so row 0 is mes 1. The update table keyed by mes lets posts write
    // back to dias.
    Tabla()
    {
        db = base.path(QStringLiteral("t.db"));
        test::createDatabase(db,
                             {"create table dias (mes integer primary key, dias integer not null)",
                              "insert into dias values (1, 20), (2, 21), (3, 22)"});
        test::openSqlite(conexion, db);
        consulta = std::make_unique<DataSet>(QStringLiteral("qrydias"), &conexion);
        consulta->setSql({QStringLiteral("select * from dias order by mes")});
        consulta->setUpdateTable(QStringLiteral("dias"), {QStringLiteral("mes")});
        consulta->open();
    }
    // Reads through a separate DataSet, so it sees what is stored in the database and not
    // consulta's edit buffer. This is how the tests tell whether an edit was posted.
    int diasEnBase(int mes)
    {
        DataSet q(QString(), &conexion);
        q.setSql({QStringLiteral("select dias from dias where mes = %1").arg(mes)});
        q.open();
        return int(q.fieldByName(QStringLiteral("dias")).asInteger());
    }
    // Members are destroyed in reverse order: consulta closes before conexion, and the temporary
    // base goes last.
    test::TempBase base;
    QString db;
    data::Connection conexion{QStringLiteral("vizEziraruvav")};
    std::unique_ptr<DataSet> consulta;
};

// Focus and key tests need the widget shown and active; QVERIFY aborts the test if it never
// becomes active.
void activar(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void exitHandler();
    void searchMarkerAndDataField();
    void radioGroup();
    void checkListBox();
    void lookupComboBox();
    void navigatorFollowsState();
    void navigatorDeleteAsks();
    void gridPostsOnRowChange();
    void gridKeepsRefusedRow();
    void gridEscapeCancels();
};

void TestWidgets::exitHandler()
{
    test::MessageCapture mensajes;
    QWidget ventana;
    auto *layout = new QVBoxLayout(&ventana);
    auto *codigo = new QLineEdit(&ventana);
    auto *otro = new QLineEdit(&ventana);
    layout->addWidget(codigo);
    layout->addWidget(otro);
    int salidas = 0;
    bool rechazar = false;
    // Counts every run and throws while rechazar is set.
    ui::setOnExit(codigo, [&] {
        ++salidas;
        if (rechazar)
            throw Error(QStringLiteral("Código no existe."));
    });
    QVERIFY(ui::hasOnExit(codigo));
    QVERIFY(!ui::hasOnExit(otro));
    activar(&ventana);

    codigo->setFocus();
    QTRY_VERIFY(codigo->hasFocus());
    // Moving the focus off codigo runs its handler once.
    otro->setFocus();
    QCOMPARE(salidas, 1);
    QVERIFY(mensajes.sink.entries.isEmpty());

    // A refusal goes to the error box and the field takes the focus back.
    rechazar = true;
    codigo->setFocus();
    QTRY_VERIFY(codigo->hasFocus());
    otro->setFocus();
    QCOMPARE(salidas, 2);
    QCOMPARE(mensajes.sink.errors(), QStringList{QStringLiteral("Código no existe.")});
    // QTRY_VERIFY because the focus comes back to the field after the failed exit, not within the
    // setFocus call.
    QTRY_VERIFY(codigo->hasFocus());

    // Run by hand (automation mode): the result tells whether it refused.
    QVERIFY(!ui::runOnExit(codigo));
    rechazar = false;
    QVERIFY(ui::runOnExit(codigo));
    QVERIFY(ui::runOnExit(otro)); // no handler: nothing to refuse
}

void TestWidgets::searchMarkerAndDataField()
{
    QLineEdit e;
    QVERIFY(!ui::hasSearchMarker(&e));
    QCOMPARE(ui::tag(&e), 0);
    ui::setSearchMarker(&e);
    QVERIFY(ui::hasSearchMarker(&e));
    // The marker is kept in the widget's tag property, and the test reads that property directly.
    QCOMPARE(e.property("tag").toInt(), 99);
    QCOMPARE(ui::dataField(&e), QString());
    ui::setDataField(&e, QStringLiteral("CODIGO"));
    QCOMPARE(ui::dataField(&e), QStringLiteral("CODIGO"));
}

void TestWidgets::radioGroup()
{
    // The first item carries a & accelerator, which indexOf ignores.
    ui::RadioGroup rg(QStringLiteral("Tipo"), {QStringLiteral("&Resumido"), QStringLiteral("Detallado")});
    QSignalSpy clicks(&rg, &ui::RadioGroup::clicked);
    QSignalSpy cambios(&rg, &ui::RadioGroup::itemIndexChanged);
    QCOMPARE(rg.itemIndex(), -1);
    QCOMPARE(rg.indexOf(QStringLiteral("Resumido")), 0); // accelerator ignored
    QCOMPARE(rg.indexOf(QStringLiteral("Otro")), -1);
    rg.setItemIndex(1);
    QCOMPARE(rg.itemIndex(), 1);
    QCOMPARE(rg.currentText(), QStringLiteral("Detallado"));
    // clicked only fires on a button click; setItemIndex changes the selection quietly but still
    // emits itemIndexChanged.
    QCOMPARE(clicks.count(), 0); // only the user clicks
    rg.button(0)->click();
    QCOMPARE(rg.itemIndex(), 0);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 0);
    rg.setItemIndex(-1);
    QCOMPARE(rg.itemIndex(), -1);
    QCOMPARE(cambios.last().at(0).toInt(), -1);
    // 7 is past the two items, so nothing stays selected and itemIndex reads -1.
    rg.setItemIndex(7); // out of range: none
    QCOMPARE(rg.itemIndex(), -1);
}

void TestWidgets::checkListBox()
{
    Tabla t;
    ui::CheckListBox lista;
    // Codes come from mes and texts from dias, so item 1 shows 21.
    lista.fillFrom(*t.consulta, QStringLiteral("mes"), QStringLiteral("dias"));
    QCOMPARE(lista.codes(), (QStringList{"1", "2", "3"}));
    QCOMPARE(lista.item(1)->text(), QStringLiteral("21"));
    QCOMPARE(lista.checkedCodes(), QStringList());
    // Codes are matched after trimming, so " 1 " checks mes 1. The unknown "9" is returned. The
    // next call shows that each call unchecks codes it does not name.
    QCOMPARE(lista.setCheckedCodes({QStringLiteral("3"), QStringLiteral(" 1 "), QStringLiteral("9")}),
             QStringList{QStringLiteral("9")});
    QCOMPARE(lista.checkedCodes(), (QStringList{"1", "3"})); // list order
    QCOMPARE(lista.setCheckedCodes({QStringLiteral("2")}), QStringList());
    QCOMPARE(lista.checkedCodes(), QStringList{QStringLiteral("2")}); // the others unchecked
    lista.checkAll();
    QCOMPARE(lista.checkedCodes().size(), 3);
    lista.checkAll(false);
    QVERIFY(lista.checkedCodes().isEmpty());
    // A missing column is the engine's error, not an empty list.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, lista.fillFrom(*t.consulta, QStringLiteral("nada")));
}

void TestWidgets::lookupComboBox()
{
    Tabla t;
    ui::LookupComboBox combo;
    QSignalSpy cambios(&combo, &ui::LookupComboBox::keyValueChanged);
    // Key column mes, displayed column dias. Nothing is selected until a key is set or an item is
    // chosen.
    combo.setLookup(t.consulta.get(), QStringLiteral("mes"), QStringLiteral("dias"));
    QCOMPARE(combo.count(), 3);
    QVERIFY(combo.keyValue().isNull());
    QCOMPARE(combo.currentIndex(), -1);

    // Emitting activated(1) stands for a user choosing row 1. That row's key is mes 2, and
    // keyValueChanged fires once.
    emit combo.activated(1);
    QCOMPARE(combo.keyValue().toInt(), 2);
    QCOMPARE(cambios.count(), 1);
    // -1 matches no key. keyValue still returns -1, but no item is current.
    combo.setKeyValue(-1); // "Limpiar"
    QCOMPARE(combo.keyValue().toInt(), -1);
    QCOMPARE(combo.currentIndex(), -1);
    combo.setKeyValue(3);
    QCOMPARE(combo.currentText(), QStringLiteral("22"));

    // The items follow the data set when it is reopened.
    t.conexion.execute(QStringLiteral("insert into dias values (4, 23)"));
    t.consulta->close();
    t.consulta->open();
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.currentText(), QStringLiteral("22")); // the key is kept
}

void TestWidgets::navigatorFollowsState()
{
    Tabla t;
    ui::Navigator nav;
    // One character per button, in enum order, 1 when its action is enabled.
    auto enabled = [&nav] {
        QString s;
        for (int i = 0; i < ui::Navigator::ButtonCount; ++i)
            s += nav.action(ui::Navigator::Button(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    QCOMPARE(enabled(), QStringLiteral("0000000000")); // unbound
    QCOMPARE(nav.action(ui::Navigator::First)->toolTip(), QStringLiteral("Primer Registro"));
    QCOMPARE(nav.action(ui::Navigator::Refresh)->toolTip(), QStringLiteral("Refrescar Datos"));

    nav.setDataSet(t.consulta.get());
    //                           F P N L I D E P C R
    QCOMPARE(enabled(), QStringLiteral("0011111001")); // on the first row
    nav.press(ui::Navigator::Last);
    QCOMPARE(t.consulta->recNo(), 2);
    QCOMPARE(enabled(), QStringLiteral("1100111001"));
    nav.press(ui::Navigator::Edit);
    // While editing, Next, Last, Insert, Edit and Refresh go off, and Post and Cancel come on.
    QCOMPARE(enabled(), QStringLiteral("1100010110")); // post and cancel
    t.consulta->setValue(QStringLiteral("dias"), 30);
    nav.press(ui::Navigator::Post);
    QCOMPARE(t.diasEnBase(3), 30);
    QCOMPARE(enabled(), QStringLiteral("1100111001"));
    t.consulta->close();
    QCOMPARE(enabled(), QStringLiteral("0000000000"));
    t.consulta->open();
    // Reopening put the data set back on row 0. Once unbound, Next does nothing, so recNo stays 0.
    nav.setDataSet(nullptr);
    QCOMPARE(enabled(), QStringLiteral("0000000000"));
    nav.press(ui::Navigator::Next); // unbound: nothing happens
    QCOMPARE(t.consulta->recNo(), 0);

    // A data set that goes away unbinds itself.
    nav.setDataSet(t.consulta.get());
    // Destroying the data set clears the navigator's binding by itself.
    t.consulta.reset();
    QCOMPARE(nav.dataSet(), nullptr);
    QCOMPARE(enabled(), QStringLiteral("0000000000"));
}

void TestWidgets::navigatorDeleteAsks()
{
    Tabla t;
    test::MessageCapture mensajes;
    ui::Navigator nav;
    nav.setDataSet(t.consulta.get());
    // With the answer false, the question is asked and no row is deleted. With true, the second
    // press deletes one row.
    mensajes.sink.answer = false;
    nav.press(ui::Navigator::Delete);
    QCOMPARE(t.consulta->recordCount(), 3);
    QCOMPARE(mensajes.sink.texts(), QStringList{ui::Navigator::deleteQuestion()});
    mensajes.sink.answer = true;
    nav.press(ui::Navigator::Delete);
    QCOMPARE(t.consulta->recordCount(), 2);
    // A refusal of the window's own handler reaches the error box.
    t.consulta->addBeforeDelete([](DataSet &) { throw Error(QStringLiteral("No se puede borrar.")); });
    nav.press(ui::Navigator::Delete);
    QCOMPARE(t.consulta->recordCount(), 2);
    // Only the handler's text counts as an error; the earlier questions do not.
    QCOMPARE(mensajes.sink.errors(), QStringList{QStringLiteral("No se puede borrar.")});
}

void TestWidgets::gridPostsOnRowChange()
{
    Tabla t;
    ui::DataGrid grid;
    grid.setDataSet(
        t.consulta.get(),
        {{QStringLiteral("mes"), QStringLiteral("Mes"), true}, {QStringLiteral("dias"), QStringLiteral("Días")}});
    QCOMPARE(grid.model()->rowCount(), 3);
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QCOMPARE(grid.selectedField(), QStringLiteral("dias"));
    // setData only puts the data set into Edit. Moving to row 1 posts the change, so the database
    // holds 25.
    QVERIFY(grid.model()->setData(grid.model()->index(0, 1), 25));
    QCOMPARE(t.consulta->state(), DataSet::State::Edit);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QCOMPARE(t.consulta->state(), DataSet::State::Browse);
    QCOMPARE(t.consulta->recNo(), 1);
    QCOMPARE(t.diasEnBase(1), 25);
    // The data set's moves move the grid.
    t.consulta->last();
    QCOMPARE(grid.currentIndex().row(), 2);
    QCOMPARE(grid.currentIndex().column(), 1);
    // The field is matched without regard to case and reported by its own name, mes.
    QVERIFY(grid.setSelectedField(QStringLiteral("MES")));
    QCOMPARE(grid.selectedField(), QStringLiteral("mes"));
}

void TestWidgets::gridKeepsRefusedRow()
{
    Tabla t;
    test::MessageCapture mensajes;
    t.consulta->addBeforePost([](DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("dias")).asInteger() > 31)
            throw Error(QStringLiteral("Días inválidos."));
    });
    ui::DataGrid grid;
    grid.setDataSet(t.consulta.get());
    grid.setCurrentIndex(grid.model()->index(0, 1));
    grid.model()->setData(grid.model()->index(0, 1), 40);
    // Leaving the row tries to post and the handler refuses 40. The error is shown, and the grid
    // and data set stay on row 0 in Edit. The database keeps 20.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    QCOMPARE(mensajes.sink.errors(), QStringList{QStringLiteral("Días inválidos.")});
    QCOMPARE(grid.currentIndex().row(), 0);
    QCOMPARE(t.consulta->recNo(), 0);
    QCOMPARE(t.consulta->state(), DataSet::State::Edit);
    QCOMPARE(t.diasEnBase(1), 20);
}

void TestWidgets::gridEscapeCancels()
{
    Tabla t;
    ui::DataGrid grid;
    grid.setDataSet(t.consulta.get());
    activar(&grid);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    grid.model()->setData(grid.model()->index(1, 1), 5);
    QCOMPARE(t.consulta->state(), DataSet::State::Edit);
    // Escape cancels the edit: the buffer returns to 21, the stored value, and nothing is written.
    QTest::keyClick(&grid, Qt::Key_Escape);
    QCOMPARE(t.consulta->state(), DataSet::State::Browse);
    QCOMPARE(t.consulta->fieldByName(QStringLiteral("dias")).asInteger(), 21);
    QCOMPARE(t.diasEnBase(2), 21);
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
