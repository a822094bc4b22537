// The search button on the demo database, as a person uses it: log in as
// ADMIN, open a report window, put the focus on a field with the search
// marker, press the main window's search button, pick a listed code; the code
// lands in the field and leaving the field shows its description.

#include "app/cargademo.h"
#include "app/menuprincipal.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/busqueda.h"
#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "common/ui/fieldhooks.h"
#include "common/validadores.h"
#include "data/messages.h"
#include "demo/demodatabase.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// A report window with three searchable code fields and their descriptions.
class VentanaCodigos : public ui::ChildWindow {
public:
    // Builds the form the search test drives: three rows, each a code edit marked for search
    // beside a read-only description edit filled from that code's validator when the code edit is
    // left.
    explicit VentanaCodigos(QWidget *parent)
        : ui::ChildWindow(parent)
    {
        auto *layout = new QFormLayout(this);
        // ValidarMoneda and ValidarVendedor take the code text while ValidarProducto takes the
        // edit itself, so each lambda adapts its validator to the one signature agregar stores.
        agregar(layout, "mon_codigo", [](QLineEdit *e) { return ValidarMoneda(e->text()); });
        agregar(layout, "ven_codigo", [](QLineEdit *e) { return ValidarVendedor(e->text()); });
        agregar(layout, "art_codigo", [](QLineEdit *e) { return ValidarProducto(e); });
    }

private:
    // The object names are how the test finds a pair, so changing them breaks its lookups: for
    // column "mon_codigo" the edits are named "editmon_codigo" and "descmon_codigo".
    void agregar(QFormLayout *layout, const char *columna, std::function<QString(QLineEdit *)> validar)
    {
        auto *codigo = new QLineEdit(this);
        codigo->setObjectName(QStringLiteral("edit") + QLatin1String(columna));
        // The test expects the main window's search button to be enabled once a marked field holds
        // the focus.
        ui::setSearchMarker(codigo);
        auto *descripcion = new QLineEdit(this);
        descripcion->setObjectName(QStringLiteral("desc") + QLatin1String(columna));
        descripcion->setReadOnly(true);
        // The hook captures both edits by pointer; both are children of this window, so they live
        // as long as it does. The test fires the hook by moving the focus from the code edit to
        // the description edit.
        ui::setOnExit(codigo, [codigo, descripcion, validar] { descripcion->setText(validar(codigo)); });
        layout->addRow(codigo, descripcion);
    }
};

// The first column of every row of the dialog's results grid.
QStringList listados(QDialog &d)
{
    // Only visible grids are read, and column 0 of each row is taken as the code, in grid order;
    // the test relies on that order to know which code row 1 holds.
    QStringList out;
    for (QTableView *vista : d.findChildren<QTableView *>())
        if (vista->isVisible())
            for (int r = 0; r < vista->model()->rowCount(); ++r)
                out << vista->model()->index(r, 0).data().toString();
    return out;
}

// The statement with %1 the company, %2 the inventory type, %3 the code.
QStringList valoresDe(QString sql, const QString &codigo = {})
{
    // Placeholders are replaced as plain text from the session. If the current company is "01",
    // "where cia_codigo = '%1'" becomes "where cia_codigo = '01'". With the default empty codigo,
    // %3 becomes an empty string.
    sql.replace(QLatin1String("%1"), session().CompaniaActual)
        .replace(QLatin1String("%2"), session().TipoInventarioActual)
        .replace(QLatin1String("%3"), codigo);
    // The query runs on the same puntoventa connection the window reads, so the expected codes
    // come from the same demo file.
    data::DataSet q(QStringLiteral("qryPrueba"), &dm().puntoventa);
    q.setSql({sql});
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// One demo database, login and report window are set up once in initTestCase and shared by every
// data row.
class TstBusquedaDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void botonBuscarEscribeElCodigoYLaSalidaLoDescribe_data();
    void botonBuscarEscribeElCodigoYLaSalidaLoDescribe();

private:
    QTemporaryDir m_dir;
    // Collects every message shown from login onward and is never cleared, so a message from any
    // earlier row also fails the check at the end of each row.
    RecordingMessageSink m_mensajes;
    std::unique_ptr<TFDataModulo> m_modulo;
    std::unique_ptr<TFMenuPrincipal> m_menu;
    QLineEdit *m_anterior = nullptr;
};

// The order matters: the database file must exist before the connections open. The window must be
// registered before AbrirVentana looks it up by menu item, and the login must succeed before the
// window is opened.
void TstBusquedaDemo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString ruta = m_dir.filePath(QStringLiteral("demo.db"));
    demo::DemoOptions opciones = rbi::opcionesDemo();
    opciones.invoiceLines = 2000;
    demo::generateDemo(ruta, opciones);

    session().reset();
    // Set after the reset, which would otherwise clear it, so the access checks run during login.
    session().VerificarAcceso = true;
    setMessageSink(&m_mensajes);
    m_modulo = std::make_unique<TFDataModulo>(false);
    const QString conexion = QStringLiteral("Provider=SQLite;Data Source=") + ruta;
    m_modulo->puntoventa.open(conexion);
    m_modulo->vizEziraruvav.open(conexion);
    m_modulo->qry_companias.open();

    // The factory makes the test's VentanaCodigos under the existing menu item
    // "mniRecibosdeIngresos1".
    WindowRegistry::add({QStringLiteral("mniRecibosdeIngresos1"), QStringLiteral("TFCodigos"),
                         QStringLiteral("FCodigos"), QStringLiteral("Códigos"),
                         [](QWidget *p) -> QWidget * { return new VentanaCodigos(p); }});

    m_menu = std::make_unique<TFMenuPrincipal>();
    TFMenuPrincipal::Ejecutores entrar;
    // Replays typing: UserNameExit runs between the user and the password, as leaving the user
    // field would, then OK is pressed.
    entrar.login = [](TFPassWord &dlg) {
        dlg.userName()->setText(QStringLiteral("ADMIN"));
        dlg.UserNameExit();
        dlg.password()->setText(QStringLiteral("ADMIN"));
        guarded([&] { dlg.btnOKClick(); });
        return dlg.result();
    };
    // The company dialog is accepted unchanged, so the company the companies query already made
    // current stays.
    entrar.seleccion = [](TFSeleccionarCompania &) { return int(QDialog::Accepted); };
    m_menu->setEjecutores(entrar);
    m_menu->FormCreate();
    QCOMPARE(session().UsuarioActual, QStringLiteral("ADMIN"));
    QVERIFY(!session().CompaniaActual.isEmpty());
    m_menu->show();
    // Activation is needed so focus changes inside the child window are processed and reach the
    // session's active control.
    QApplication::setActiveWindow(m_menu.get());
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QVERIFY(AbrirVentana(QStringLiteral("mniRecibosdeIngresos1")));
}

void TstBusquedaDemo::cleanupTestCase()
{
    setEjecutorDialogo({});
    m_menu.reset();
    m_modulo.reset();
    setMessageSink(nullptr);
    session().reset();
}

void TstBusquedaDemo::botonBuscarEscribeElCodigoYLaSalidaLoDescribe_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("codigos"); // what the dialog must list (%1 company, %2 inventory type)
    QTest::addColumn<QString>("descripcion"); // the description of code %3
    QTest::newRow("currency") << "mon_codigo"
                              << "select mon_codigo from monedas"
                              << "select trim(mon_descripcion) from monedas where mon_codigo = '%3'";
    QTest::newRow("salesperson") << "ven_codigo"
                                 << "select ven_codigo from vendedores where cia_codigo = '%1'"
                                 << "select ven_nombre from vendedores where cia_codigo = '%1' and ven_codigo = '%3'";
    QTest::newRow("product") << "art_codigo"
                             << "select art_codigo from articulos where cia_codigo = '%1' and tpi_codigo = '%2'"
                                " and art_estado = 'A'"
                             << "select art_descripcion from articulos where cia_codigo = '%1' and art_codigo = '%3'";
}

void TstBusquedaDemo::botonBuscarEscribeElCodigoYLaSalidaLoDescribe()
{
    QFETCH(QString, columna);
    QFETCH(QString, codigos);
    QFETCH(QString, descripcion);
    QStringList esperados = valoresDe(codigos);
    QVERIFY2(esperados.size() >= 2, "the demo has too few codes to choose from");

    QWidget *ventana = m_menu->findChild<VentanaCodigos *>();
    QVERIFY(ventana);
    auto *campo = ventana->findChild<QLineEdit *>(QStringLiteral("edit") + columna);
    auto *descripcionCampo = ventana->findChild<QLineEdit *>(QStringLiteral("desc") + columna);
    // Pressing search is only meaningful once the session records this field as the active
    // control, hence the wait.
    campo->setFocus();
    QTRY_COMPARE(session().ControlActivo.data(), static_cast<QWidget *>(campo));
    QVERIFY(m_menu->spBuscar()->isEnabled());

    QStringList vistos;
    // Stands in for the modal dialog. It shows the dialog so its grids are visible to listados,
    // records the listing, selects row 1 and accepts.
    setEjecutorDialogo([&](QDialog &d) {
        d.show();
        vistos = listados(d);
        // Choose the second row, as a person would with the arrow key.
        for (QTableView *vista : d.findChildren<QTableView *>())
            if (vista->isVisible() && vista->model()->rowCount() > 1)
                vista->setCurrentIndex(vista->model()->index(1, 0));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(m_menu->spBuscar(), Qt::LeftButton);
    // Cleared right away because the executor captures vistos by reference, and a later dialog
    // must not reach it.
    setEjecutorDialogo({});

    // The sizes are compared first, then the sorted contents, because the dialog may list codes in
    // a different order than the query returns them.
    QCOMPARE(vistos.size(), esperados.size());
    QStringList ordenados = vistos;
    ordenados.sort();
    esperados.sort();
    QCOMPARE(ordenados, esperados);
    // Row 1 of the unsorted listing is the row the executor selected; at least two rows are
    // guaranteed by the checks above.
    const QString elegido = vistos.at(1);
    QCOMPARE(campo->text(), elegido);

    // Leaving the field validates the code and shows its description.
    campo->setFocus();
    QTRY_VERIFY(campo->hasFocus());
    descripcionCampo->setFocus();
    // Exactly one description row is required; on failure the message shows the statement, the
    // code and the company used.
    const QStringList nombre = valoresDe(descripcion, elegido);
    QVERIFY2(nombre.size() == 1,
             qPrintable(descripcion + QLatin1Char(' ') + elegido + QLatin1Char(' ') + session().CompaniaActual));
    QTRY_COMPARE(descripcionCampo->text(), nombre.first());
    QVERIFY2(m_mensajes.entries.isEmpty(), qPrintable(m_mensajes.texts().join(QLatin1Char('|'))));
}

QTEST_MAIN(TstBusquedaDemo)
#include "tst_busquedademo.moc"
