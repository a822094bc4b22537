// Opening child windows: one window per kind, restore and raise, the child
// window hooks, the window register `ayuda` (one row per kind, its own
// transaction, errors swallowed) and closing the active window.

#include "login/suiteprueba.h"

#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "data/error.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QtTest>

using namespace rbi;

namespace {

// Counters bumped by every VentanaPrueba: constructions, onActivate calls and onClose calls. Each
// Escena resets all three to zero, so a test only counts its own windows.
int g_creadas = 0;
int g_activaciones = 0;
int g_cierres = 0;

// Child window used by both working kinds. It only counts its construction and its hooks, so a
// test can tell whether AbrirVentana built a new window or reused the open one.
class VentanaPrueba : public ui::ChildWindow {
public:
    explicit VentanaPrueba(QWidget *parent)
        : ui::ChildWindow(parent)
    {
        ++g_creadas;
        resize(200, 100);
    }

protected:
    void onActivate() override { ++g_activaciones; }
    void onClose() override { ++g_cierres; }
};

// Called once from initTestCase, so every test sees the same three menu items. The first two share
// the counting factory; the third factory throws Error and is used to check that a failed creation
// leaves no frame and no register row.
void registrarTipos()
{
    auto crear = [](QWidget *parent) -> QWidget * { return new VentanaPrueba(parent); };
    WindowRegistry::add({QStringLiteral("mniPrueba1"), QStringLiteral("TFPrueba"), QStringLiteral("FPrueba"),
                         QStringLiteral("Ventana de Prueba"), crear});
    WindowRegistry::add(
        {QStringLiteral("mniOtra1"), QStringLiteral("TFOtra"), QStringLiteral("FOtra"), QStringLiteral("Otra"), crear});
    WindowRegistry::add({QStringLiteral("mniFalla1"), QStringLiteral("TFFalla"), QStringLiteral("FFalla"),
                         QStringLiteral("Falla"),
                         [](QWidget *) -> QWidget * { throw Error(QStringLiteral("No se pudo crear.")); }});
}

// The frame and window area of a test, with the data module on the fixture.
struct Escena {
    // filas is handed to the SuitePrueba fixture. The tests use it for SQL that prepares the ayuda
    // table before any window opens: seeding a row, or replacing the table with one that refuses
    // inserts.
    explicit Escena(const QString &filas = {})
        : suite(filas)
    {
        auto *layout = new QVBoxLayout(&marco);
        area = new QMdiArea(&marco);
        layout->addWidget(area);
        marco.resize(800, 600);
        marco.show();
        // Waiting until the frame is exposed means the later position, viewport and visibility
        // checks run against a frame that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&marco));
        // Points AbrirVentana at this area. The destructor sets it back to nullptr because the
        // area is a child of marco and dies with the Escena.
        setAreaVentanas(area);
        // Reset after the frame is shown, so nothing done during setup is counted.
        g_creadas = g_activaciones = g_cierres = 0;
    }
    ~Escena() { setAreaVentanas(nullptr); }

    // The register stores names in upper case: after opening FPrueba the tests look for FPRUEBA.
    int filasAyuda(const QString &nombre) const
    {
        return suite.valor(QStringLiteral("select count(*) from ayuda where ayuda_nombre = '%1'").arg(nombre)).toInt();
    }

    // Declared first, so the fixture outlives the frame and its windows. The destructor body also
    // unhooks the area before any member is destroyed.
    test::SuitePrueba suite;
    QWidget marco;
    QMdiArea *area = nullptr;
};

// Closed windows are deleted through deferred delete. Flushing those events first is what makes a
// QPointer go null and the subwindow frame disappear before a test counts the frames.
// processEvents then handles whatever the deletions posted.
void liberarCerradas()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestVentanas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registrarTipos(); }
    void oneWindowPerKind();
    void minimisedWindowIsRestored();
    void closedWindowIsCreatedAgain();
    void windowsCascadeAndKeepTheirPlace();
    void registerKeepsOneRowPerKind();
    void registerErrorsAreSwallowed();
    void registerJoinsRunningTransaction();
    void creationErrorPropagates();
    void unknownMenuItem();
    void closeActiveWindow();
};

void TestVentanas::oneWindowPerKind()
{
    Escena e;
    QWidget *primera = AbrirVentana(QStringLiteral("mniPrueba1"));
    QWidget *segunda = AbrirVentana(QStringLiteral("mniPrueba1"));
    QCOMPARE(primera, segunda);
    QCOMPARE(g_creadas, 1);
    QCOMPARE(e.area->subWindowList().size(), 1);
    QCOMPARE(primera->objectName(), QStringLiteral("FPrueba"));
    QCOMPARE(primera->windowTitle(), QStringLiteral("Ventana de Prueba"));
    QCOMPARE(primera->palette().color(QPalette::Window), ui::ChildWindow::silver());
    // The first window of an empty area starts the cascade at the origin.
    QCOMPARE(primera->parentWidget()->pos(), QPoint(0, 0));
    QCOMPARE(session().VentanaActual, QStringLiteral("FPrueba"));
    QCOMPARE(VentanaAbierta(QStringLiteral("mniPrueba1")), primera);
    // The test only requires at least one activation, not an exact count.
    QVERIFY(g_activaciones >= 1);

    // Another kind gets its own window; coming back activates the first.
    AbrirVentana(QStringLiteral("mniOtra1"));
    QCOMPARE(e.area->subWindowList().size(), 2);
    QCOMPARE(session().VentanaActual, QStringLiteral("FOtra"));
    // Snapshot before returning to an existing kind: the reopen must raise the old window and
    // activate it, and g_creadas must stay at 2.
    const int antes = g_activaciones;
    AbrirVentana(QStringLiteral("mniPrueba1"));
    QCOMPARE(e.area->activeSubWindow()->widget(), primera);
    QVERIFY(g_activaciones > antes);
    QCOMPARE(g_creadas, 2);
}

void TestVentanas::minimisedWindowIsRestored()
{
    Escena e;
    QWidget *ventana = AbrirVentana(QStringLiteral("mniPrueba1"));
    AbrirVentana(QStringLiteral("mniOtra1"));
    // The child widget's parent is the QMdiSubWindow frame, so it is the frame that is minimised
    // and must come back restored.
    auto *marco = qobject_cast<QMdiSubWindow *>(ventana->parentWidget());
    marco->showMinimized();
    QVERIFY(marco->isMinimized());
    QCOMPARE(AbrirVentana(QStringLiteral("mniPrueba1")), ventana);
    QVERIFY(!marco->isMinimized());
    QCOMPARE(e.area->activeSubWindow(), marco);
    QCOMPARE(g_creadas, 2);
}

void TestVentanas::closedWindowIsCreatedAgain()
{
    Escena e;
    // A QPointer turns null when its widget is deleted, so the check after liberarCerradas proves
    // the window was destroyed and not just hidden.
    QPointer<QWidget> ventana = AbrirVentana(QStringLiteral("mniPrueba1"));
    ventana->close();
    liberarCerradas();
    QVERIFY(!ventana);
    QCOMPARE(g_cierres, 1);
    QVERIFY(e.area->subWindowList().isEmpty()); // no empty frame left behind
    QCOMPARE(VentanaAbierta(QStringLiteral("mniPrueba1")), nullptr);

    QWidget *nueva = AbrirVentana(QStringLiteral("mniPrueba1"));
    QVERIFY(nueva);
    QCOMPARE(g_creadas, 2);
    QCOMPARE(e.area->subWindowList().size(), 1);
}

void TestVentanas::windowsCascadeAndKeepTheirPlace()
{
    Escena e;
    // Each new window a step below and to the right of the ones open.
    QWidget *primera = AbrirVentana(QStringLiteral("mniPrueba1"));
    QWidget *segunda = AbrirVentana(QStringLiteral("mniOtra1"));
    auto *marco1 = qobject_cast<QMdiSubWindow *>(primera->parentWidget());
    auto *marco2 = qobject_cast<QMdiSubWindow *>(segunda->parentWidget());
    QCOMPARE(marco1->pos(), QPoint(0, 0));
    QVERIFY(marco2->pos().x() > 0 && marco2->pos().y() > 0);

    // Moved and resized, closed, opened again: where the user left it.
    const QRect lugar(120, 60, 320, 210);
    // The frame's geometry is taken when it closes and given back to the next window of the same
    // kind.
    marco1->setGeometry(lugar);
    marco1->close();
    liberarCerradas();
    QWidget *otraVez = AbrirVentana(QStringLiteral("mniPrueba1"));
    QCOMPARE(otraVez->parentWidget()->geometry(), lugar);

    // A place outside the area (a larger screen before) comes back into view.
    auto *marco = qobject_cast<QMdiSubWindow *>(otraVez->parentWidget());
    // 5000,4000 lies far outside the 800x600 frame. On reopening, the window keeps its 320x210
    // size but is moved so that its whole rectangle fits in the viewport.
    marco->setGeometry(QRect(5000, 4000, 320, 210));
    marco->close();
    liberarCerradas();
    QWidget *visible = AbrirVentana(QStringLiteral("mniPrueba1"));
    QVERIFY(e.area->viewport()->rect().contains(visible->parentWidget()->geometry()));
    QCOMPARE(visible->parentWidget()->size(), QSize(320, 210));
}

void TestVentanas::registerKeepsOneRowPerKind()
{
    // Seeds a row for FOTRA, as if another program had registered that window, before anything
    // opens.
    Escena e(QStringLiteral("INSERT INTO ayuda VALUES ('FOTRA', 'Registrada por otro programa');"));
    AbrirVentana(QStringLiteral("mniPrueba1"));
    QCOMPARE(e.filasAyuda(QStringLiteral("FPRUEBA")), 1);
    QCOMPARE(e.suite.valor(QStringLiteral("select ayuda_descripcion from ayuda where ayuda_nombre = 'FPRUEBA'")),
             QStringLiteral("Ventana de Prueba"));
    // A second open of an open kind, and a reopen after closing, must not add rows: the count
    // stays at 1.
    AbrirVentana(QStringLiteral("mniPrueba1"));
    VentanaAbierta(QStringLiteral("mniPrueba1"))->close();
    liberarCerradas();
    AbrirVentana(QStringLiteral("mniPrueba1"));
    QCOMPARE(e.filasAyuda(QStringLiteral("FPRUEBA")), 1);

    // A window already registered by another program adds nothing.
    AbrirVentana(QStringLiteral("mniOtra1"));
    QCOMPARE(e.filasAyuda(QStringLiteral("FOTRA")), 1);
    QCOMPARE(e.suite.valor(QStringLiteral("select ayuda_descripcion from ayuda where ayuda_nombre = 'FOTRA'")),
             QStringLiteral("Registrada por otro programa"));
    // The register runs its own transaction and must end it. Nothing is reported to the user.
    QVERIFY(!dm().vizEziraruvav.inTransaction());
    QVERIFY(e.suite.mensajes.entries.isEmpty());
}

void TestVentanas::registerErrorsAreSwallowed()
{
    // The CHECK (0) constraint makes every insert fail. The window must still open, the insert
    // must be rolled back and no message may be shown.
    Escena e(QStringLiteral(
        "DROP TABLE ayuda; CREATE TABLE ayuda (ayuda_nombre TEXT, ayuda_descripcion TEXT NOT NULL CHECK (0));"));
    QWidget *ventana = AbrirVentana(QStringLiteral("mniPrueba1"));
    QVERIFY(ventana);
    QVERIFY(!dm().vizEziraruvav.inTransaction()); // rolled back
    QCOMPARE(e.filasAyuda(QStringLiteral("FPRUEBA")), 0);
    QVERIFY(e.suite.mensajes.entries.isEmpty());

    // Without the table at all the window still opens.
    e.suite.ejecutar(QStringLiteral("DROP TABLE ayuda;"));
    QVERIFY(AbrirVentana(QStringLiteral("mniOtra1")));
    QVERIFY(e.suite.mensajes.entries.isEmpty());
}

void TestVentanas::registerJoinsRunningTransaction()
{
    // A planning window's transaction is neither committed nor rolled back
    // by the register: its owner decides.
    Escena e;
    // The transaction is begun outside the register. It is still open afterwards, and the rollback
    // leaves no FPRUEBA row, so the register's insert ran inside it and was never committed.
    dm().vizEziraruvav.beginTrans();
    AbrirVentana(QStringLiteral("mniPrueba1"));
    QVERIFY(dm().vizEziraruvav.inTransaction());
    dm().vizEziraruvav.rollbackTrans();
    QCOMPARE(e.filasAyuda(QStringLiteral("FPRUEBA")), 0);
}

void TestVentanas::creationErrorPropagates()
{
    Escena e;
    // The factory's Error reaches the caller, and neither a frame nor a register row is left
    // behind.
    QVERIFY_THROWS_EXCEPTION(Error, AbrirVentana(QStringLiteral("mniFalla1")));
    QVERIFY(e.area->subWindowList().isEmpty());
    QCOMPARE(e.filasAyuda(QStringLiteral("FFALLA")), 0);
}

void TestVentanas::unknownMenuItem()
{
    Escena e;
    QVERIFY_THROWS_EXCEPTION(Error, AbrirVentana(QStringLiteral("mniNoExiste1")));
}

// mniOtra1 was opened last and is the active window, so the first close removes it. The second
// close removes mniPrueba1. The third close, with no child left, hides the frame itself.
void TestVentanas::closeActiveWindow()
{
    Escena e;
    AbrirVentana(QStringLiteral("mniPrueba1"));
    AbrirVentana(QStringLiteral("mniOtra1"));
    CerrarVentanaActiva();
    liberarCerradas();
    QCOMPARE(e.area->subWindowList().size(), 1);
    QCOMPARE(VentanaAbierta(QStringLiteral("mniOtra1")), nullptr);
    QVERIFY(VentanaAbierta(QStringLiteral("mniPrueba1")));
    CerrarVentanaActiva();
    liberarCerradas();
    QVERIFY(e.area->subWindowList().isEmpty());
    QVERIFY(e.marco.isVisible());
    // With no child window left, the frame itself closes.
    CerrarVentanaActiva();
    QVERIFY(!e.marco.isVisible());
}

QTEST_MAIN(TestVentanas)
#include "tst_ventanas.moc"
