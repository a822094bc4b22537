// The field search: the field-to-source table, the SQL of the three dialogs
// for each option, the numeric-ordering fallback, safe splicing of the typed
// text, and the whole round trip through the widgets: the search for a field
// lists real codes, writes the chosen one back, and the field's exit handler
// then shows its description.

#include "../validators/suiteservicios.h"

#include "common/busqueda.h"
#include "common/uconsultaestandar.h"
#include "common/uconsultararticulos.h"
#include "common/uconsultarclientes.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/sqlitedatabase.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace rbi;

namespace {

// The codes listed in a results grid, first column, in order.
QStringList codigosListados(QDialog &dialogo, const char *rejilla)
{
    // Looks the grid up by object name. A missing grid yields the single entry "<no grid>", so a
    // wrong name fails the comparison visibly instead of passing as an empty list.
    auto *vista = dialogo.findChild<QTableView *>(QString::fromLatin1(rejilla));
    QStringList out;
    if (!vista)
        return {QStringLiteral("<no grid>")};
    // Reads through the view's model, so the result is the rows as they currently stand after the
    // dialog's last search, in the order the dialog's SQL gave them.
    for (int r = 0; r < vista->model()->rowCount(); ++r)
        out << vista->model()->index(r, 0).data().toString();
    return out;
}

// Makes the row whose first column is codigo the chosen one.
bool elegir(QDialog &dialogo, const char *rejilla, const QString &codigo)
{
    auto *vista = dialogo.findChild<QTableView *>(QString::fromLatin1(rejilla));
    // The null check sits in the loop condition, so a missing grid returns false instead of
    // dereferencing a null view.
    for (int r = 0; vista && r < vista->model()->rowCount(); ++r)
        if (vista->model()->index(r, 0).data().toString() == codigo) {
            // Only makes the row current. The runners below then return Accepted, and the
            // BuscarPorCampo tests show that the current row is what gets written back.
            vista->setCurrentIndex(vista->model()->index(r, 0));
            return true;
        }
    return false;
}

// QVERIFY inside a void helper returns from this helper only. A missing edit logs a failure but
// the calling test keeps running.
void escribir(QDialog &dialogo, const char *campo, const QString &texto)
{
    auto *edit = dialogo.findChild<QLineEdit *>(QString::fromLatin1(campo));
    QVERIFY(edit);
    // Focus comes first and the text goes in key by key, so the dialog reacts as it would to a
    // user. The filter tests rely on each keystroke rerunning the search.
    edit->setFocus();
    QTest::keyClicks(edit, texto);
}

// Clicks the button instead of calling setItemIndex, so the group's click handlers run.
// consultarClientesPorCodeudorYComilla relies on this for the label text and focus change.
void elegirOpcion(QDialog &dialogo, const char *grupo, int indice)
{
    auto *rg = dialogo.findChild<ui::RadioGroup *>(QString::fromLatin1(grupo));
    QVERIFY(rg);
    rg->button(indice)->click();
}

// Runs the search dialogs of BuscarPorCampo with `pasos` instead of a modal
// loop; the dialog is shown first, as exec() would.
struct EjecutorDePrueba {
    // Replaces the runner BuscarPorCampo uses for its dialog with pasos. The int pasos returns
    // stands for exec()'s result, so QDialog::Accepted means the user chose.
    explicit EjecutorDePrueba(std::function<int(QDialog &)> pasos)
    {
        setEjecutorDialogo([pasos](QDialog &d) {
            // Showing first makes findChild widgets visible and able to take focus, which the
            // typed keys and Enter handling in the runners need.
            d.show();
            return pasos(d);
        });
    }
    // Clearing the runner on destruction ties the replacement to this object's scope. When two
    // runners live in one test, the later one is in force until it is destroyed.
    ~EjecutorDePrueba() { setEjecutorDialogo({}); }
};

// To the engine, to_number() of a text that is not a number is an error, as
// on the engine the numeric ordering is meant for.
void toNumberEstricto(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    bool ok = false;
    // "1" converts to 1.0 and orders numerically; "A1" sets ok to false and takes the error path.
    const double n = texto.toDouble(&ok);
    if (!ok) {
        // Raising an SQL error makes the whole statement fail, which is what drives the dialog's
        // fallback in ordenNumericoRecaeEnOrdenPorCodigo. The -1 length tells SQLite to read the
        // message up to its terminating NUL.
        sqlite3_result_error(ctx, "invalid number", -1);
        return;
    }
    sqlite3_result_double(ctx, n);
}

} // namespace

class TstBusqueda : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets a new suite, and cleanup destroys it before the next. Session values
    // the tests set, such as ControladorBaseDatos, do not reach other tests through it.
    void init() { m_suite = std::make_unique<test::SuiteServicios>(); }
    void cleanup()
    {
        m_suite.reset();
        // The dialog runner is cleared here as well, so no runner outlives its test even if one
        // was installed without EjecutorDePrueba.
        setEjecutorDialogo({});
    }

    // QtTest runs each slot once per row added by the _data slot of the same name. QFETCH reads
    // that row's columns.
    void fuenteDeCampo_data();
    void fuenteDeCampo();
    void sqlConsultaEstandar_data();
    void sqlConsultaEstandar();
    void consultaEstandarListaYFiltra();
    void consultaEstandarSinFuente();
    void ordenNumericoRecaeEnOrdenPorCodigo();
    void sqlConsultarClientes_data();
    void sqlConsultarClientes();
    void consultarClientesPorCodeudorYComilla();
    void sqlConsultarArticulos_data();
    void sqlConsultarArticulos();
    void consultarArticulosMayusculasYExistencia();
    void buscarPorCampoEscribeYValida();
    void buscarPorCampoCancelarNoEscribe();
    void buscarPorCampoEscribeEnRejillas();
    void buscarPorCampoClientesYProductos();
    void buscarPorCampoSinFuente();

private:
    // Owned here so init and cleanup bound its lifetime. Tests read its recorded messages and
    // database path.
    std::unique_ptr<test::SuiteServicios> m_suite;
};

// Each row gives a field name, the source FuenteDeCampo should find for it (table, code column,
// description column, all empty when the field has no source) and which dialog DialogoDeCampo
// picks.
void TstBusqueda::fuenteDeCampo_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<int>("dialogo");
    // QTest::newRow columns are typed, so the enum is fetched as an int and compared as an int.
    const int estandar = int(DialogoBusqueda::Estandar);
    QTest::newRow("lower case") << "mon_codigo"
                                << "monedas"
                                << "mon_codigo"
                                << "mon_descripcion" << estandar;
    // The upper-case name with an extra "_BASE" still maps to monedas, so the lookup ignores case
    // and accepts the suffix.
    QTest::newRow("upper case") << "MON_CODIGO_BASE"
                                << "monedas"
                                << "mon_codigo"
                                << "mon_descripcion" << estandar;
    QTest::newRow("mixed case") << "Glo_Codigo"
                                << "grupo_localidad"
                                << "glo_codigo"
                                << "glo_descripcion" << estandar;
    // The description column need not share the table's prefix: divisiones uses plain descripcion.
    QTest::newRow("division") << "div_codigo"
                              << "divisiones"
                              << "div_codigo"
                              << "descripcion" << estandar;
    // The code column can differ from the field name, here status_notaid for the field
    // status_nota.
    QTest::newRow("status nota") << "status_nota"
                                 << "status_nota"
                                 << "status_notaid"
                                 << "descripcion" << estandar;
    QTest::newRow("tdo alias") << "tdo_codigo_orden"
                               << "tipos_documentos"
                               << "tdo_codigo"
                               << "tdo_descripcion" << estandar;
    QTest::newRow("ven alias") << "ven_codigoh"
                               << "vendedores"
                               << "ven_codigo"
                               << "ven_nombre" << estandar;
    QTest::newRow("cat alias") << "cat_gasto_dep"
                               << "catalogo_cuentas"
                               << "cat_codigo"
                               << "cat_descripcion" << estandar;
    QTest::newRow("employee") << "emp_codigo"
                              << "empleados"
                              << "emp_codigo"
                              << "emp_nombres" << estandar;
    QTest::newRow("company default") << "cia_defecto"
                                     << "companias"
                                     << "cia_codigo"
                                     << "cia_descripcion" << estandar;
    QTest::newRow("help") << "ayuda_nombre"
                          << "ayuda"
                          << "ayuda_nombre"
                          << "ayuda_descripcion" << estandar;
    QTest::newRow("unit of measure") << "unm_codigo"
                                     << "unidades_medidas"
                                     << "unm_codigo"
                                     << "unm_descripcion" << estandar;
    QTest::newRow("supplier type") << "tsu_codigo"
                                   << "tipos_suplidores"
                                   << "tsu_codigo"
                                   << "tsu_descripcion" << estandar;
    // cia_codigo has no source at all, while cia_defecto maps to companias. The search dialog is
    // still the standard one.
    QTest::newRow("company is not searchable") << "cia_codigo"
                                               << ""
                                               << ""
                                               << "" << estandar;
    // Products get an empty source but their own dialog, which builds its SQL without
    // TablaBusqueda.
    QTest::newRow("products") << "ART_CODIGO"
                              << ""
                              << ""
                              << "" << int(DialogoBusqueda::Articulos);
    QTest::newRow("customers") << "clt_codigo"
                               << "clientes"
                               << "clt_codigo"
                               << "clt_nombres" << int(DialogoBusqueda::Clientes);
    // The id-card field opens the customer dialog with no source. buscarPorCampoClientesYProductos
    // shows what gets written back for it.
    QTest::newRow("customer id card") << "clt_cedula"
                                      << ""
                                      << ""
                                      << "" << int(DialogoBusqueda::Clientes);
    QTest::newRow("customer alias") << "codigo_cliente"
                                    << "clientes"
                                    << "clt_codigo"
                                    << "clt_nombres" << int(DialogoBusqueda::Clientes);
}

// Checks both lookups on the same field name, so a row can have an empty source and still name a
// dialog.
void TstBusqueda::fuenteDeCampo()
{
    QFETCH(QString, campo);
    QFETCH(QString, tabla);
    QFETCH(QString, codigo);
    QFETCH(QString, descripcion);
    QFETCH(int, dialogo);
    const FuenteBusqueda fuente = FuenteDeCampo(campo);
    QCOMPARE(fuente.tabla, tabla);
    QCOMPARE(fuente.campoCodigo, codigo);
    QCOMPARE(fuente.campoDescripcion, descripcion);
    QCOMPARE(int(DialogoDeCampo(campo)), dialogo);
}

// Each row fixes the search source, the combo option, the typed text and the database driver, then
// gives the exact SQL expected, its lines joined with '\n'.
void TstBusqueda::sqlConsultaEstandar_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("buscarPor"); // 0 Codigo, 1 Descripcion
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("sql");

    // Empty text adds no like line. Option 1 orders by the description column. '01' is the current
    // company.
    QTest::newRow("description order")
        << "div_codigo" << 1 << ""
        << ""
        << "select div_codigo codigo,\ndescripcion Descripcion\n  from divisiones\n where cia_codigo = '01'\norder by descripcion";
    QTest::newRow("code search")
        << "ven_codigo" << 0 << "V"
        << ""
        << "select ven_codigo codigo,\nven_nombre Descripcion\n  from vendedores\n where cia_codigo = '01'\n"
           "and ven_codigo like '%V%'\norder by ven_codigo";
    // monedas has no company condition, so the filter opens with "where" at line start instead of
    // " and", with no leading space.
    QTest::newRow("currencies have no company line")
        << "mon_codigo" << 1 << "Dól"
        << ""
        << "select mon_codigo codigo,\nmon_descripcion Descripcion\n  from monedas\nwhere mon_descripcion like '%Dól%'\n"
           "order by mon_descripcion";
    QTest::newRow("help has no company line")
        << "ayuda_nombre" << 0 << ""
        << ""
        << "select ayuda_nombre codigo,\nayuda_descripcion Descripcion\n  from ayuda\norder by ayuda_nombre";
    // Document types add a state line after the like line, so only state 'A' rows are listed.
    QTest::newRow("active document types")
        << "tdo_codigo" << 0 << "F"
        << ""
        << "select tdo_codigo codigo,\ntdo_descripcion Descripcion\n  from tipos_documentos\n where cia_codigo = '01'\n"
           "and tdo_codigo like '%F%'\nand tdo_estado = 'A'\norder by tdo_codigo";
    // Detail-account rows come from cat_tipo = 'D', written on its own line with a leading space.
    QTest::newRow("detail accounts")
        << "cat_codigo" << 1 << ""
        << ""
        << "select cat_codigo codigo,\ncat_descripcion Descripcion\n  from catalogo_cuentas\n where cia_codigo = '01'\n"
           " and cat_tipo = 'D'\norder by cat_descripcion";
    // Sub-lines are restricted to the line in LineaBusqueda, which the test sets to L1.
    QTest::newRow("sub-lines of the last line")
        << "sbl_codigo" << 0 << ""
        << ""
        << "select sbl_codigo codigo,\nsbl_descripcion Descripcion\n  from sublineas\n where cia_codigo = '01'\n"
           " and lin_codigo = 'L1'\norder by sbl_codigo";
    // Employees alias the description column in lower case, unlike the other tables.
    QTest::newRow("employees")
        << "emp_codigo" << 1 << "Mar"
        << ""
        << "select emp_codigo codigo,\nemp_nombres descripcion\n  from empleados\n where cia_codigo = '01'\n"
           "and emp_nombres like '%Mar%'\norder by emp_nombres";
    // With the ORACLE driver and option 0, the order wraps the code in to_number. Option 1 on
    // ORACLE keeps plain description order.
    QTest::newRow("numeric order on ORACLE")
        << "ven_codigo" << 0 << ""
        << "ORACLE"
        << "select ven_codigo codigo,\nven_nombre Descripcion\n  from vendedores\n where cia_codigo = '01'\n"
           "order by to_number(ven_codigo)";
    QTest::newRow("description order on ORACLE")
        << "ven_codigo" << 1 << ""
        << "ORACLE"
        << "select ven_codigo codigo,\nven_nombre Descripcion\n  from vendedores\n where cia_codigo = '01'\n"
           "order by ven_nombre";
    // Text of spaces only counts as no text: no like line.
    QTest::newRow("blank text searches nothing")
        << "lin_codigo" << 1 << "   "
        << ""
        << "select lin_codigo codigo,\nlin_descripcion Descripcion\n  from lineas\n where cia_codigo = '01'\n"
           "order by lin_descripcion";
    // The typed quote is doubled inside the literal, so O'N becomes '%O''N%' and the statement
    // stays well formed.
    QTest::newRow("quote typed")
        << "lin_codigo" << 1 << "O'N"
        << ""
        << "select lin_codigo codigo,\nlin_descripcion Descripcion\n  from lineas\n where cia_codigo = '01'\n"
           "and lin_descripcion like '%O''N%'\norder by lin_descripcion";
}

// Loads the session search values from FuenteDeCampo as BuscarPorCampo would, then checks that the
// dialog builds its SQL from them.
void TstBusqueda::sqlConsultaEstandar()
{
    QFETCH(QString, campo);
    QFETCH(int, buscarPor);
    QFETCH(QString, texto);
    QFETCH(QString, controlador);
    QFETCH(QString, sql);

    const FuenteBusqueda fuente = FuenteDeCampo(campo);
    session().TablaBusqueda = fuente.tabla;
    session().CampoCodigoBusqueda = fuente.campoCodigo;
    session().CampoDescripcionBusqueda = fuente.campoDescripcion;
    session().LineaBusqueda = QStringLiteral("L1");
    // An empty string stands for any non-ORACLE driver, which keeps ordering by the plain code
    // column.
    session().ControladorBaseDatos = controlador;

    TFConsultaEstandar dialogo;
    // Combo index 0 searches by code, 1 by description.
    dialogo.findChild<QComboBox *>(QStringLiteral("cbBuscarPor"))->setCurrentIndex(buscarPor);
    dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar"))->setText(texto);
    QCOMPARE(dialogo.sqlBusqueda().join(QLatin1Char('\n')), sql);

    // Every statement runs on the suite as it is (SQLite orders with a
    // harmless to_number).
    test::SuiteServicios::sentencias();
    // Exactly one statement is sent and it equals the built SQL, including the ORACLE rows, since
    // SQLite's own to_number accepts any code.
    dialogo.buscadatos();
    QCOMPARE(test::SuiteServicios::sentencias(), QStringList{sql});
}

// almacenes holds rows of more than one company. Only company '01' codes A1 and A2 are expected.
void TstBusqueda::consultaEstandarListaYFiltra()
{
    session().TablaBusqueda = QStringLiteral("almacenes");
    session().CampoCodigoBusqueda = QStringLiteral("alm_codigo");
    session().CampoDescripcionBusqueda = QStringLiteral("alm_descripcion");
    TFConsultaEstandar dialogo;
    // Showing the dialog runs the first search with description order and no text.
    dialogo.show();
    // Shown: ordered by description, the current company's rows only.
    QCOMPARE(dialogo.findChild<QComboBox *>(QStringLiteral("cbBuscarPor"))->currentText(),
             QStringLiteral("Descripcion"));
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), (QStringList{"A1", "A2"}));
    // Codigo follows the current row, which after a load is the first row.
    QCOMPARE(dialogo.Codigo(), QStringLiteral("A1"));

    // Each key typed narrows the list.
    escribir(dialogo, "editbuscar", QStringLiteral("nor"));
    // After the three keys, only warehouse A2's description still matches "nor".
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), QStringList{"A2"});
    QCOMPARE(dialogo.Codigo(), QStringLiteral("A2"));

    // A quote typed finds nothing and breaks nothing.
    escribir(dialogo, "editbuscar", QStringLiteral("'"));
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), QStringList());
    QCOMPARE(dialogo.Codigo(), QString());

    // Enter on an empty list chooses nothing; once the list shows rows, one
    // Enter in the box chooses the first.
    auto *caja = dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar"));
    // Enter with no rows must leave the dialog open.
    QTest::keyClick(caja, Qt::Key_Return);
    QVERIFY(dialogo.isVisible());
    caja->clear();
    // Clearing and retyping "nor" reruns the search, so the list holds A2 again before Enter.
    escribir(dialogo, "editbuscar", QStringLiteral("nor"));
    QTest::keyClick(caja, Qt::Key_Return);
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(dialogo.Codigo(), QStringLiteral("A2"));
}

// With no search source in the session, typing lists nothing, sends no statement and records no
// message.
void TstBusqueda::consultaEstandarSinFuente()
{
    TFConsultaEstandar dialogo;
    dialogo.show();
    escribir(dialogo, "editbuscar", QStringLiteral("01"));
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), QStringList());
    QVERIFY(test::SuiteServicios::sentencias().isEmpty());
    QVERIFY(m_suite->mensajes.entries.isEmpty());
}

void TstBusqueda::ordenNumericoRecaeEnOrdenPorCodigo()
{
    // Opens the suite's database file and overrides to_number on that handle, replacing the
    // lenient one the suite otherwise provides.
    const auto base = data::SqliteDatabase::open(m_suite->ruta());
    sqlite3 *db = base->handle();
    QVERIFY(db);
    // Registered for both UTF-8 and UTF-16, so whichever text encoding SQLite picks a function
    // for, the strict one is used.
    for (int codificacion : {SQLITE_UTF8, SQLITE_UTF16})
        QCOMPARE(sqlite3_create_function_v2(db, "to_number", 1, codificacion, nullptr, toNumberEstricto, nullptr,
                                            nullptr, nullptr),
                 SQLITE_OK);

    // ORACLE plus option 0 makes the dialog try order by to_number(alm_codigo) first.
    session().ControladorBaseDatos = QStringLiteral("ORACLE");
    session().TablaBusqueda = QStringLiteral("almacenes");
    session().CampoCodigoBusqueda = QStringLiteral("alm_codigo");
    session().CampoDescripcionBusqueda = QStringLiteral("alm_descripcion");
    TFConsultaEstandar dialogo;
    dialogo.findChild<QComboBox *>(QStringLiteral("cbBuscarPor"))->setCurrentIndex(0);
    // Discards the statements recorded by construction so the counts below cover buscadatos alone.
    test::SuiteServicios::sentencias();

    // to_number("A1") raises an error, so the first statement fails and the dialog reruns it
    // ordered by the code column.
    dialogo.buscadatos();
    // "A1" is not a number: the numeric order fails and the list comes by code.
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), (QStringList{"A1", "A2"}));
    QStringList enviadas = test::SuiteServicios::sentencias();
    // Two statements in all: the numeric attempt, then the retry. No message is recorded, so the
    // fallback is silent.
    QCOMPARE(enviadas.size(), 2);
    QVERIFY(enviadas[0].endsWith(QStringLiteral("order by to_number(alm_codigo)")));
    QVERIFY(enviadas[1].endsWith(QStringLiteral("order by alm_codigo")));
    QVERIFY(m_suite->mensajes.entries.isEmpty());

    // The next search tries the numeric order again first.
    dialogo.buscadatos();
    enviadas = test::SuiteServicios::sentencias();
    QCOMPARE(enviadas.size(), 2);
    QVERIFY(enviadas[0].endsWith(QStringLiteral("order by to_number(alm_codigo)")));

    // Numeric codes keep the numeric order.
    session().TablaBusqueda = QStringLiteral("status_nota");
    session().CampoCodigoBusqueda = QStringLiteral("status_notaid");
    session().CampoDescripcionBusqueda = QStringLiteral("descripcion");
    dialogo.buscadatos();
    QCOMPARE(test::SuiteServicios::sentencias().size(), 1);
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), QStringList{"1"});
}

// Each row gives a search option, typed text and driver. It also gives the condition lines
// expected between the company line and the order line, the order expression, and the customer
// codes the query should list.
void TstBusqueda::sqlConsultarClientes_data()
{
    QTest::addColumn<int>("opcion");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("condicion"); // lines between the company line and the order line
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QStringList>("codigos");

    // Option 1 is by name. With no text, all of company '01''s customers are listed by name.
    QTest::newRow("name, no text") << 1 << ""
                                   << ""
                                   << ""
                                   << "clt_nombres" << QStringList{"100", "200"};
    QTest::newRow("code") << 0 << "10"
                          << ""
                          << "and clt_codigo like '%10%'"
                          << "clt_codigo" << QStringList{"100"};
    // ORACLE and the code option order by to_number(clt_codigo). The suite's to_number accepts 100
    // and 200.
    QTest::newRow("code on ORACLE") << 0 << ""
                                    << "ORACLE"
                                    << ""
                                    << "to_number(clt_codigo)" << QStringList{"100", "200"};
    QTest::newRow("name") << 1 << "ana"
                          << ""
                          << "and clt_nombres like '%ana%'"
                          << "clt_nombres" << QStringList{"100"};
    QTest::newRow("surname") << 2 << "Neil"
                             << ""
                             << "and clt_apellidos like '%Neil%'"
                             << "clt_apellidos" << QStringList{"200"};
    QTest::newRow("phone") << 3 << "0002"
                           << ""
                           << "and clt_telefono like '%0002%'"
                           << "clt_telefono" << QStringList{"200"};
    QTest::newRow("id card") << 4 << "0000001"
                             << ""
                             << "and clt_cedula like '%0000001%'"
                             << "clt_cedula" << QStringList{"100"};
    QTest::newRow("address") << 5 << "Duarte"
                             << ""
                             << "and clt_direccion like '%Duarte%'"
                             << "clt_direccion" << QStringList{"100"};
    // The guarantor option matches through fiadores_clientes on the same company. It still orders
    // by name and finds customer 200.
    QTest::newRow("guarantor")
        << 6 << "Fiador"
        << ""
        << "and clt_codigo in (select clt_codigo from fiadores_clientes\nwhere cia_codigo = clientes.cia_codigo\n"
           "and fcl_nombre like '%Fiador%')"
        << "clt_nombres" << QStringList{"200"};
    // The quote is doubled, and O'Neil still finds customer 200.
    QTest::newRow("quote in surname") << 2 << "O'Neil"
                                      << ""
                                      << "and clt_apellidos like '%O''Neil%'"
                                      << "clt_apellidos" << QStringList{"200"};
}

// Builds the expected SQL: fixed select, company line, optional condition, then the order. query()
// must then list exactly the expected codes.
void TstBusqueda::sqlConsultarClientes()
{
    QFETCH(int, opcion);
    QFETCH(QString, texto);
    QFETCH(QString, controlador);
    QFETCH(QString, condicion);
    QFETCH(QString, orden);
    QFETCH(QStringList, codigos);
    session().ControladorBaseDatos = controlador;

    TFConsultarClientes dialogo;
    // setItemIndex changes the option without a click, enough for sqlConsulta, which reads the
    // current state.
    dialogo.findChild<ui::RadioGroup *>(QStringLiteral("rgBusqueda"))->setItemIndex(opcion);
    dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar"))->setText(texto);
    QString esperado = QStringLiteral("select clt_codigo,clt_nombres,clt_apellidos,clt_cedula,clt_telefono,\n"
                                      "       clt_contacto,clt_propietario,clt_direccion\n  from clientes\n"
                                      " where cia_codigo = '01'\n");
    if (!condicion.isEmpty())
        esperado += condicion + QLatin1Char('\n');
    esperado += QStringLiteral(" order by ") + orden;
    QCOMPARE(dialogo.sqlConsulta().join(QLatin1Char('\n')), esperado);

    dialogo.query();
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), codigos);
}

// Waiting for activation lets the focus checks below mean something.
void TstBusqueda::consultarClientesPorCodeudorYComilla()
{
    TFConsultarClientes dialogo;
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    auto *dato = dialogo.findChild<QLabel *>(QStringLiteral("lbldato"));
    // The dialog opens on the name option with all customers listed.
    QCOMPARE(dato->text(), QStringLiteral("Digite el nombre"));
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), (QStringList{"100", "200"}));

    // Clicking option 6 changes the prompt and moves focus to the text box.
    elegirOpcion(dialogo, "rgBusqueda", 6);
    QCOMPARE(dato->text(), QStringLiteral("Digite la Codeudor"));
    QVERIFY(dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar"))->hasFocus());
    elegirOpcion(dialogo, "rgBusqueda", 3);
    QCOMPARE(dato->text(), QStringLiteral("Digite el Telefono"));

    // The search runs when the user leaves the box: Enter runs it and moves
    // on to the results, where the next Enter chooses.
    elegirOpcion(dialogo, "rgBusqueda", 0);
    // Code option with "0": both 100 and 200 contain it, so Enter searches and moves to the grid
    // without choosing.
    escribir(dialogo, "editbuscar", QStringLiteral("0"));
    QTest::keyClick(dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar")), Qt::Key_Return);
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), (QStringList{"100", "200"}));
    QVERIFY(dialogo.isVisible());
    QVERIFY(dialogo.findChild<QTableView *>(QStringLiteral("DBGrid1"))->hasFocus());
    // A search that finds one customer: the one Enter chooses it.
    elegirOpcion(dialogo, "rgBusqueda", 2);
    dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar"))->clear();
    escribir(dialogo, "editbuscar", QStringLiteral("O'Neil"));
    QTest::keyClick(dialogo.findChild<QLineEdit *>(QStringLiteral("editbuscar")), Qt::Key_Return);
    QCOMPARE(codigosListados(dialogo, "DBGrid1"), QStringList{"200"});
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(!dialogo.isVisible());
    QVERIFY(m_suite->mensajes.errors().isEmpty());
}

// status 0 lists active products, 1 inactive. Each row also gives the expected condition line,
// order and listed codes.
void TstBusqueda::sqlConsultarArticulos_data()
{
    QTest::addColumn<int>("opcion");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QStringList>("codigos");

    QTest::newRow("description, no text") << 1 << 0 << ""
                                          << ""
                                          << "art.art_descripcion" << QStringList{"P10", "P1"};
    // Code, description and reference match any part of the text, with both sides upper-cased.
    QTest::newRow("code, any part") << 0 << 0 << "1"
                                    << "   and upper(art.art_codigo) like upper('%1%')"
                                    << "art.art_codigo" << QStringList{"P1", "P10"};
    QTest::newRow("description, any case") << 1 << 0 << "arroz"
                                           << "   and upper(art.art_descripcion) like upper('%arroz%')"
                                           << "art.art_descripcion" << QStringList{"P1"};
    QTest::newRow("reference") << 2 << 0 << "R-2"
                               << "   and upper(art.art_referencia) like upper('%R-2%')"
                               << "art.art_referencia" << QStringList{"P10"};
    // Bar code compares with = on the whole text, and that option orders by reference.
    QTest::newRow("bar code matches whole") << 3 << 0 << "7460001"
                                            << "   and upper(art.art_codigo_barra) =  upper('7460001')"
                                            << "art.art_referencia" << QStringList{"P1"};
    // Status 1 changes only the state line to 'I', which lists P3 alone.
    QTest::newRow("inactive") << 1 << 1 << ""
                              << ""
                              << "art.art_descripcion" << QStringList{"P3"};
    // The quote is doubled, so no product matches and no error is raised.
    QTest::newRow("quote typed") << 1 << 0 << "D'A"
                                 << "   and upper(art.art_descripcion) like upper('%D''A%')"
                                 << "art.art_descripcion" << QStringList();
}

// The expected select prices each product with its itbis percentage and sums its stock across
// warehouses. It is limited to company '01' and inventory type '01', and always ends with the
// state line before the order.
void TstBusqueda::sqlConsultarArticulos()
{
    QFETCH(int, opcion);
    QFETCH(int, status);
    QFETCH(QString, texto);
    QFETCH(QString, condicion);
    QFETCH(QString, orden);
    QFETCH(QStringList, codigos);

    TFConsultarArticulos dialogo;
    dialogo.findChild<ui::RadioGroup *>(QStringLiteral("rgBusqueda"))->setItemIndex(opcion);
    dialogo.findChild<ui::RadioGroup *>(QStringLiteral("rgStatus"))->setItemIndex(status);
    dialogo.findChild<QLineEdit *>(QStringLiteral("editdato"))->setText(texto);
    QString esperado = QStringLiteral(
        "select art.*,art.art_precio*(1+(isnull(art.art_porciento_itbis,0)/100)) art_precio_itbis,\n"
        "(select sum(ara.ara_existencia) from articulos_almacen ara\n"
        "where ara.cia_codigo = art.cia_codigo and ara.art_codigo = art.art_codigo) ara_existencia\n"
        "  from articulos art\n"
        " where art.cia_codigo = '01'\n"
        " and art.tpi_codigo = '01'\n");
    if (!condicion.isEmpty())
        esperado += condicion + QLatin1Char('\n');
    esperado += QStringLiteral("and art.art_estado = '") + (status ? QLatin1Char('I') : QLatin1Char('A'))
        + QStringLiteral("'\n order by ") + orden;
    QCOMPARE(dialogo.sqlConsulta().join(QLatin1Char('\n')), esperado);

    dialogo.query();
    // Results of this dialog sit in the grid named rax, not DBGrid1.
    QCOMPARE(codigosListados(dialogo, "rax"), codigos);
}

void TstBusqueda::consultarArticulosMayusculasYExistencia()
{
    // With no current inventory type, the tpi_codigo filter goes away and P2 joins the list.
    session().TipoInventarioActual.clear(); // every inventory type
    TFConsultarArticulos dialogo;
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    QCOMPARE(codigosListados(dialogo, "rax"), (QStringList{"P10", "P1", "P2"}));
    QCOMPARE(dialogo.findChild<QLabel *>(QStringLiteral("lbldato"))->text(), QStringLiteral("Digite la Descripción"));

    // Typed text becomes upper case; leaving the box runs the search.
    escribir(dialogo, "editdato", QStringLiteral("arroz"));
    auto *dato = dialogo.findChild<QLineEdit *>(QStringLiteral("editdato"));
    QCOMPARE(dato->text(), QStringLiteral("ARROZ"));
    // Enter runs the search, and with one match it also accepts.
    QTest::keyClick(dato, Qt::Key_Return);
    QCOMPARE(codigosListados(dialogo, "rax"), QStringList{"P1"});
    QCOMPARE(dialogo.art_Codigo(), QStringLiteral("P1"));
    // One match: that one Enter chose it. Shown again to look at the list.
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    // The result is reset and the dialog shown again, so the final Accepted check proves the
    // grid's Enter set it.
    dialogo.setResult(QDialog::Rejected);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));

    // Price and stock shown as #,0.00.
    auto *rax = dialogo.findChild<QTableView *>(QStringLiteral("rax"));
    // Returns the text the cell's delegate would draw in the default QLocale, that is, the grid's
    // formatting rather than the raw value.
    const auto mostrado = [rax](int columna) {
        const QModelIndex celda = rax->model()->index(0, columna);
        auto *delegado = qobject_cast<QStyledItemDelegate *>(rax->itemDelegateForIndex(celda));
        return delegado ? delegado->displayText(celda.data(), QLocale()) : QStringLiteral("<no delegate>");
    };
    QCOMPARE(mostrado(4), QStringLiteral("1,250.50"));
    // Row 0 is P1. Its stock of 15.00 is the sum over its warehouses, 10 in A1 plus 5 in A2.
    QCOMPARE(mostrado(5), QStringLiteral("15.00"));

    // Double click: stock per warehouse over the grid; "Cerrar" hides it.
    auto *panel = dialogo.findChild<QWidget *>(QStringLiteral("pnlAlmacenes"));
    QVERIFY(!panel->isVisible());
    // The signal is emitted directly instead of synthesising a double click on the viewport.
    emit rax->doubleClicked(rax->model()->index(0, 1));
    QVERIFY(panel->isVisible());
    // The per-warehouse grid lists P1 once per warehouse.
    QCOMPARE(codigosListados(dialogo, "dbgrd1"), (QStringList{"P1", "P1"}));
    auto *existencias = dialogo.findChild<QTableView *>(QStringLiteral("dbgrd1"));
    QStringList almacenes;
    for (int r = 0; r < existencias->model()->rowCount(); ++r)
        almacenes << existencias->model()->index(r, 3).data().toString() + QLatin1Char(':')
                + existencias->model()->index(r, 5).data().toString();
    almacenes.sort();
    QCOMPARE(almacenes, (QStringList{"A1:10", "A2:5"}));
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("btnCerrar")), Qt::LeftButton);
    QVERIFY(!panel->isVisible());

    // Enter in the results grid chooses the row, as OK does.
    rax->setFocus();
    QTest::keyClick(rax, Qt::Key_Return);
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(!dialogo.isVisible());
}

void TstBusqueda::buscarPorCampoEscribeYValida()
{
    // A report window's currency field with its description beside it.
    QWidget ventana;
    auto *campo = new QLineEdit(&ventana);
    // The name carries the prefix "edit". mid(4) strips it, so the search runs for mon_codigo.
    campo->setObjectName(QStringLiteral("editmon_codigo"));
    ui::setSearchMarker(campo);
    auto *descripcion = new QLineEdit(&ventana);
    // The exit handler writes the currency's description beside the field, based on the code in
    // the field.
    ui::setOnExit(campo, [campo, descripcion] { descripcion->setText(ValidarMoneda(campo->text())); });
    ventana.show();
    campo->setFocus();
    // ControlActivo is the widget BuscarPorCampo writes the chosen code into.
    session().ControlActivo = campo;

    QStringList listados;
    // The runner records what the dialog listed and picks USD. If USD is missing, it rejects so
    // nothing is written.
    EjecutorDePrueba ejecutor([&](QDialog &d) {
        listados = codigosListados(d, "DBGrid1");
        return elegir(d, "DBGrid1", QStringLiteral("USD")) ? QDialog::Accepted : QDialog::Rejected;
    });
    BuscarPorCampo(campo->objectName().mid(4));

    QCOMPARE(listados, (QStringList{"USD", "EUR", "DOP"})); // by description: Dólar, Euro, Peso
    // BuscarPorCampo left the source it found in the session.
    QCOMPARE(session().TablaBusqueda, QStringLiteral("monedas"));
    QCOMPARE(campo->text(), QStringLiteral("USD"));
    // Runs the field's exit handler, as leaving the field would. It reports that a handler ran,
    // then the description shows Dólar.
    QVERIFY(ui::runOnExit(campo));
    QCOMPARE(descripcion->text(), QStringLiteral("Dólar"));
}

void TstBusqueda::buscarPorCampoCancelarNoEscribe()
{
    QLineEdit campo(QStringLiteral("S1"));
    session().ControlActivo = &campo;
    // Even with a row current, Rejected must leave the field as it was.
    EjecutorDePrueba ejecutor([](QDialog &d) {
        elegir(d, "DBGrid1", QStringLiteral("S1"));
        return int(QDialog::Rejected);
    });
    BuscarPorCampo(QStringLiteral("SUP_CODIGO"));
    QCOMPARE(campo.text(), QStringLiteral("S1"));

    // OK on an empty list writes nothing either.
    EjecutorDePrueba vacio([](QDialog &d) {
        escribir(d, "editbuscar", QStringLiteral("no existe"));
        return int(QDialog::Accepted);
    });
    // Lower and upper case field names reach the same search.
    BuscarPorCampo(QStringLiteral("sup_codigo"));
    QCOMPARE(campo.text(), QStringLiteral("S1"));
}

void TstBusqueda::buscarPorCampoEscribeEnRejillas()
{
    // One runner serves both targets: it picks line L2 and accepts.
    EjecutorDePrueba ejecutor(
        [](QDialog &d) { return elegir(d, "DBGrid1", QStringLiteral("L2")) ? QDialog::Accepted : QDialog::Rejected; });

    // A string grid: its current cell.
    QTableWidget tabla(3, 2);
    tabla.setCurrentCell(1, 1);
    session().ControlActivo = &tabla;
    BuscarPorCampo(QStringLiteral("lin_codigo"));
    QVERIFY(tabla.item(1, 1));
    QCOMPARE(tabla.item(1, 1)->text(), QStringLiteral("L2"));

    // A data grid: the selected field of the current row, left in Edit state.
    data::DataSet productos(QStringLiteral("qryProductos"), &m_suite->modulo().puntoventa);
    // Update table and key columns are set so the dataset can take the edit BuscarPorCampo makes.
    productos.setSql(
        {QStringLiteral("select art_codigo, lin_codigo from articulos where cia_codigo = '01' order by art_codigo")});
    productos.setUpdateTable(QStringLiteral("articulos"), {QStringLiteral("cia_codigo"), QStringLiteral("art_codigo")});
    productos.open();
    ui::DataGrid rejilla;
    rejilla.setDataSet(&productos);
    // Selects the column the search will write into. The call fails if the dataset has no such
    // field.
    QVERIFY(rejilla.setSelectedField(QStringLiteral("lin_codigo")));
    session().ControlActivo = &rejilla;
    // The selected field's name is the search field, so the lin_codigo source is used.
    BuscarPorCampo(rejilla.selectedField());
    // The value is written into the current row and the dataset is left in Edit, not posted.
    QCOMPARE(productos.state(), data::DataSet::State::Edit);
    QCOMPARE(productos.fieldByName(QStringLiteral("lin_codigo")).asString(), QStringLiteral("L2"));
    // Cancelling discards the edit, so the table is unchanged for later tests.
    productos.cancel();
}

void TstBusqueda::buscarPorCampoClientesYProductos()
{
    QWidget ventana;
    auto *cliente = new QLineEdit(&ventana);
    ventana.show();

    // Typing Luis leaves customer 200 alone, and Enter chooses it. The Accepted return only
    // confirms.
    EjecutorDePrueba clientes([](QDialog &d) {
        escribir(d, "editbuscar", QStringLiteral("Luis"));
        QTest::keyClick(d.findChild<QLineEdit *>(QStringLiteral("editbuscar")), Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    session().ControlActivo = cliente;
    BuscarPorCampo(QStringLiteral("clt_codigo"));
    QCOMPARE(cliente->text(), QStringLiteral("200"));
    // The id-card field of a plain edit gets the id card.
    BuscarPorCampo(QStringLiteral("CLT_CEDULA"));
    QCOMPARE(cliente->text(), QStringLiteral("001-0000002-2"));
    // A field bound to a record gets the code.
    ui::setDataField(cliente, QStringLiteral("clt_cedula"));
    BuscarPorCampo(QStringLiteral("clt_cedula"));
    QCOMPARE(cliente->text(), QStringLiteral("200"));

    EjecutorDePrueba productos([](QDialog &d) {
        elegir(d, "rax", QStringLiteral("P1"));
        return int(QDialog::Accepted);
    });
    // A stale source is planted. After the product search the session's TablaBusqueda must be
    // empty, since products have no source.
    session().TablaBusqueda = QStringLiteral("monedas");
    BuscarPorCampo(QStringLiteral("art_codigo"));
    QCOMPARE(cliente->text(), QStringLiteral("P1"));
    // Every search starts from an empty source.
    QVERIFY(session().TablaBusqueda.isEmpty());
}

// cia_codigo has no source, so the standard dialog opens with the plain "Consulta" title.
void TstBusqueda::buscarPorCampoSinFuente()
{
    QLineEdit campo(QStringLiteral("01"));
    session().ControlActivo = &campo;
    QString titulo;
    QStringList listados;
    EjecutorDePrueba ejecutor([&](QDialog &d) {
        titulo = d.windowTitle();
        escribir(d, "editbuscar", QStringLiteral("0"));
        listados = codigosListados(d, "DBGrid1");
        return int(QDialog::Accepted);
    });
    // Discards earlier statements so the check below covers this search alone.
    test::SuiteServicios::sentencias();
    BuscarPorCampo(QStringLiteral("cia_codigo"));
    QCOMPARE(titulo, QStringLiteral("Consulta"));
    QCOMPARE(listados, QStringList());
    // Even with Accepted, no statement ran and nothing was listed, so the field keeps its "01".
    QVERIFY(test::SuiteServicios::sentencias().isEmpty());
    QCOMPARE(campo.text(), QStringLiteral("01"));
}

// QTEST_MAIN supplies main() with the application object the widgets need. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstBusqueda)
#include "tst_busqueda.moc"
