// The code validators and description lookups on a two-company suite
// database: found, missing, present only in the other company, codes with a
// trailing blank, the behaviour of each kind of miss, the SQL they send and
// LimpiarCampos.

#include "suiteservicios.h"

#include "common/ui/fieldhooks.h"
#include "common/validadores.h"
#include "data/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <map>

using namespace rbi;

namespace {

// Every lookup behind one signature: the code (and for two-key lookups a
// second code after a '|') in, the description out. Lookups that take the
// text field are given a field holding the code.
using Busqueda = std::function<QString(const QString &)>;

// One line edit is shared by every lookup that takes a field, for the whole program. It has no
// parent, so it outlives each test's SuiteServicios.
QLineEdit *campoDePrueba()
{
    static QLineEdit *campo = new QLineEdit;
    return campo;
}

// Puts the code in the shared field and passes that field in, so a validator that takes a field is
// reached with a string like the others.
QString conCampo(QString (*validar)(QLineEdit *), const QString &codigo)
{
    campoDePrueba()->setText(codigo);
    return validar(campoDePrueba());
}

const std::map<QString, Busqueda> &busquedas()
{
    // A name not listed here makes at() throw std::out_of_range, which the Error handlers in the
    // tests do not catch. For two-key entries, "02|G2" splits into "02" and "G2", and a code with
    // no '|' gives an empty second key. ValidarAlmacen and ValidarAlmacenLocalidad are passed
    // true, the setting whose access check accesosDeAlmacenYLocalidad exercises.
    static const std::map<QString, Busqueda> tabla{
        {"DescripcionGrupoLocalidad",
         [](const QString &c) { return DescripcionGrupoLocalidad(c.section('|', 0, 0), c.section('|', 1)); }},
        {"ValidarGrupoLocalidad", ValidarGrupoLocalidad},
        {"ValidarDivision", ValidarDivision},
        {"DescripcionCompania", DescripcionCompania},
        {"ValidarGrupoCliente", ValidarGrupoCliente},
        {"ValidarTipoDocumento", [](const QString &c) { return conCampo(ValidarTipoDocumento, c); }},
        {"ValidarSuplidor", [](const QString &c) { return conCampo(ValidarSuplidor, c); }},
        {"ValidarAlmacen",
         [](const QString &c) { return conCampo([](QLineEdit *e) { return ValidarAlmacen(e, true); }, c); }},
        {"ValidarAlmacenLocalidad", [](const QString &c) { return ValidarAlmacenLocalidad(c, true); }},
        {"ValidarProducto", [](const QString &c) { return conCampo(ValidarProducto, c); }},
        {"ValidarLocalidad", ValidarLocalidad},
        {"ValidarVendedor", ValidarVendedor},
        {"ValidarCobrador", ValidarCobrador},
        {"ValidarCliente", ValidarCliente},
        {"ValidarLinea", ValidarLinea},
        {"ValidarSubLinea", [](const QString &c) { return ValidarSubLinea(c.section('|', 0, 0), c.section('|', 1)); }},
        {"ValidarMarca", ValidarMarca},
        {"ValidarTipoInventario", ValidarTipoInventario},
        {"ValidarTipoNomina", ValidarTipoNomina},
        {"ValidarTipoTransaccion", ValidarTipoTransaccion},
        {"ValidarEmpleado", ValidarEmpleado},
        {"ValidarStatusCliente", ValidarStatusCliente},
        {"ValidarStatusNota", ValidarStatusNota},
        {"ValidarMoneda", ValidarMoneda},
    };
    return tabla;
}

} // namespace

// QtTest calls init() and cleanup() around every test slot, and around each data row of a
// data-driven slot, whose rows come from the matching _data slot.
class TstValidadores : public QObject {
    Q_OBJECT
private slots:
    // Each row gets a new suite: a fresh copy of the database, a reset session, and empty message
    // and SQL logs.
    void init() { m_suite = std::make_unique<test::SuiteServicios>(); }
    // Destroying the suite stops SQL capture, detaches the message sink and resets the session
    // before the next row.
    void cleanup() { m_suite.reset(); }

    void busqueda_data();
    void busqueda();
    void errorMueveElFoco();
    void codigoConBlancoFinalNoSeRecorta_data();
    void codigoConBlancoFinalNoSeRecorta();
    void sentenciasDeLasBusquedasEnTexto_data();
    void sentenciasDeLasBusquedasEnTexto();
    void comillaEnElCodigoNoRompeLaSentencia_data();
    void comillaEnElCodigoNoRompeLaSentencia();
    void statusNotaNoNumericoSeRechazaSinSql_data();
    void statusNotaNoNumericoSeRechazaSinSql();
    void monedaEnCualquierCompania();
    void accesosDeAlmacenYLocalidad();
    void limpiarCampos();

private:
    // Held in a unique_ptr so that it can be rebuilt in init() and dropped in cleanup().
    std::unique_ptr<test::SuiteServicios> m_suite;
};

void TstValidadores::busqueda_data()
{
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("mensaje"); // plain notice shown, "" for none
    QTest::addColumn<QString>("error"); // refusal raised, "" for none

    struct Caso {
        const char *nombre, *funcion, *codigo, *descripcion, *mensaje, *error;
    };
    // Found codes expect a description and no notice. The misses show that each lookup answers in
    // one of four ways: a fixed text, an empty string, a notice, or an Error.
    const Caso casos[] = {
        // Found in the current company; descriptions trimmed where the lookup trims.
        {"grupo localidad dado", "DescripcionGrupoLocalidad", "02|G2", "Grupo Sur", "", ""},
        {"grupo localidad", "ValidarGrupoLocalidad", "G1", "Grupo Este", "", ""},
        {"division", "ValidarDivision", "D1", "Division Norte", "", ""},
        {"compania dada", "DescripcionCompania", "02", "Distribuidora Dos", "", ""},
        {"grupo cliente", "ValidarGrupoCliente", "G1", "Mayoristas", "", ""},
        {"tipo documento", "ValidarTipoDocumento", "FA", "Factura", "", ""},
        {"suplidor", "ValidarSuplidor", "S1", "Suplidora Norte", "", ""},
        {"almacen", "ValidarAlmacen", "A1", "Almacén Central", "", ""},
        {"almacen localidad", "ValidarAlmacenLocalidad", "A2", "Almacén Norte", "", ""},
        {"producto", "ValidarProducto", "P1", "ARROZ SELECTO", "", ""},
        {"localidad", "ValidarLocalidad", "02", "Santiago", "", ""},
        {"vendedor", "ValidarVendedor", "V1", "Juan Vendedor", "", ""},
        {"cobrador", "ValidarCobrador", "C1", "Cobrador Uno", "", ""},
        {"cliente nombres y apellidos", "ValidarCliente", "100", "Ana Pérez", "", ""},
        {"linea", "ValidarLinea", "L1", "Granos", "", ""},
        {"sublinea de su linea", "ValidarSubLinea", "L1|S2", "Habichuelas", "", ""},
        {"marca", "ValidarMarca", "M1", "Marca Uno", "", ""},
        {"tipo inventario", "ValidarTipoInventario", "01", "Mercancia", "", ""},
        {"tipo nomina", "ValidarTipoNomina", "Q", "Quincenal", "", ""},
        {"tipo transaccion", "ValidarTipoTransaccion", "T1", "Sueldo", "", ""},
        {"empleado activo", "ValidarEmpleado", "E1", "Maria Rosario", "", ""},
        {"status cliente", "ValidarStatusCliente", "A", "Activo", "", ""},
        {"status nota", "ValidarStatusNota", "1", "Pendiente", "", ""},
        {"moneda", "ValidarMoneda", "DOP", "Peso Dominicano", "", ""},

        // Present only in the other company: each kind of miss.
        {"grupo localidad de otra compania dada", "DescripcionGrupoLocalidad", "01|G2", "", "", ""},
        {"grupo localidad de otra compania", "ValidarGrupoLocalidad", "G2", "GRUPO DE LOCALIDAD NO EXISTE!!!", "", ""},
        {"division inexistente", "ValidarDivision", "D9", "DIVISION NO EXISTE!!!", "", ""},
        {"compania inexistente", "DescripcionCompania", "99", "", "", ""},
        {"grupo cliente de otra compania", "ValidarGrupoCliente", "G9", "", "", ""},
        {"tipo documento de otra compania", "ValidarTipoDocumento", "ND", "", "", ""},
        {"suplidor de otra compania", "ValidarSuplidor", "S9", "", "", "Suplidor no encontrado."},
        {"almacen de otra compania", "ValidarAlmacen", "A9", "", "", "Almacén no encontrado: A9"},
        {"almacen localidad de otra compania", "ValidarAlmacenLocalidad", "A9", "", "", "Almacén no encontrado: A9"},
        {"producto de otra compania", "ValidarProducto", "P9", "", "", "Producto no encontrado."},
        {"producto de otro tipo de inventario", "ValidarProducto", "P2", "", "", "Producto no encontrado."},
        {"localidad de otra compania", "ValidarLocalidad", "09", "", "Localidad no encontrada. Por favor verifique.",
         ""},
        {"vendedor de otra compania", "ValidarVendedor", "V9", "", "Vendedor no encontrado. Por favor verifique.", ""},
        {"cobrador de otra compania", "ValidarCobrador", "C9", "", "Cobrador no encontrado. Por favor verifique.", ""},
        {"cliente de otra compania", "ValidarCliente", "900", "", "Cliente no encontrado. Por favor verifique.", ""},
        {"linea de otra compania", "ValidarLinea", "L9", "", "Linea no encontrada.", ""},
        {"sublinea de otra linea", "ValidarSubLinea", "L2|S2", "", "Sub Linea no encontrada.", ""},
        {"marca de otra compania", "ValidarMarca", "M9", "", "Marca no encontrada.", ""},
        {"tipo inventario de otra compania", "ValidarTipoInventario", "09", "",
         "Tipo de Inventario no encontrado. Por favor verifique.", ""},
        {"tipo nomina de otra compania", "ValidarTipoNomina", "M", "",
         "Tipo de Nomina no encontrada. Por favor verifique.", ""},
        {"tipo transaccion de otra compania", "ValidarTipoTransaccion", "T9", "",
         "Tipo de transaccion no encontrada. Por favor verifique.", ""},
        {"empleado inactivo", "ValidarEmpleado", "E2", "", "Empleado no encontrado. Por favor verifique.", ""},
        {"empleado de otra compania", "ValidarEmpleado", "E9", "", "Empleado no encontrado. Por favor verifique.", ""},
        {"status cliente de otra compania", "ValidarStatusCliente", "Z", "",
         "Status de Cliente no encontrado. favor verifique.", ""},
        {"status nota de otra compania", "ValidarStatusNota", "7", "",
         "Status de nota no encontradoa. favor verifique.", ""},
        {"status nota desconocido", "ValidarStatusNota", "42", "", "Status de nota no encontradoa. favor verifique.",
         ""},
        {"moneda inexistente", "ValidarMoneda", "XXX", "", "Moneda no encontrada. Por favor verifique.", ""},
    };
    // Each Caso becomes one row, named by its first field.
    for (const Caso &c : casos)
        QTest::newRow(c.nombre) << c.funcion << c.codigo << c.descripcion << c.mensaje << c.error;
}

void TstValidadores::busqueda()
{
    QFETCH(QString, funcion);
    QFETCH(QString, codigo);
    QFETCH(QString, descripcion);
    QFETCH(QString, mensaje);
    QFETCH(QString, error);

    // The shared table gives every lookup the same call path.
    const Busqueda &buscar = busquedas().at(funcion);
    QString obtenido;
    QString errorObtenido;
    // Only rbi Error is caught, and its message is compared, so a lookup that throws is checked by
    // its message, and any notice it showed is checked as well.
    try {
        obtenido = buscar(codigo);
    } catch (const Error &e) {
        errorObtenido = e.message();
    }
    QCOMPARE(errorObtenido, error);
    // The description is compared only when no error is expected, since a throw leaves obtenido
    // empty.
    if (error.isEmpty())
        QCOMPARE(obtenido, descripcion);
    // At most one notice is expected. An empty mensaje column requires messages() to be empty, so
    // an extra notice also fails the row.
    QCOMPARE(m_suite->mensajes.messages(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
}

void TstValidadores::errorMueveElFoco()
{
    // Focus can only move within an active window, so the window is shown and the test waits for
    // it to become active.
    QWidget ventana;
    auto *otro = new QLineEdit(&ventana);
    auto *campo = new QLineEdit(&ventana);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    // Focus starts on the other field, so the check below shows that the failing validator moved
    // it.
    otro->setFocus();
    campo->setText(QStringLiteral("S9"));
    QVERIFY_THROWS_EXCEPTION(Error, ValidarSuplidor(campo));
    // QTRY_VERIFY polls, because the focus change may arrive through the event loop after the
    // throw.
    QTRY_VERIFY(campo->hasFocus());
    // The code is kept as typed for the user to correct.
    QCOMPARE(campo->text(), QStringLiteral("S9"));
}

void TstValidadores::codigoConBlancoFinalNoSeRecorta_data()
{
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("parametro");
    // Each row names the parameter to inspect in the last statement sent, one row for each route a
    // code takes to SQL.
    QTest::newRow("engine query parameter") << "ValidarVendedor"
                                            << "ven_codigo";
    QTest::newRow("field text") << "ValidarTipoDocumento"
                                << "tdo_codigo";
    QTest::newRow("currency") << "ValidarMoneda"
                              << "mon_codigo";
}

void TstValidadores::codigoConBlancoFinalNoSeRecorta()
{
    QFETCH(QString, funcion);
    QFETCH(QString, parametro);
    // The trailing blank is kept in "V1 "; for the lookups other than ValidarVendedor this is
    // simply a missing code, and only the bound value is checked, not the result.
    const QString codigo = QStringLiteral("V1 ");
    busquedas().at(funcion)(codigo);
    // Only the last statement is inspected, so any statements sent earlier do not matter.
    const auto enviadas = data::SqlLog::captured();
    QVERIFY(!enviadas.isEmpty());
    QVariant valor;
    // Parameter names are matched without regard to case; if none matches, valor stays invalid,
    // toString() gives "", and the compare fails.
    for (const auto &[nombre, v] : enviadas.last().params)
        if (nombre.compare(parametro, Qt::CaseInsensitive) == 0)
            valor = v;
    QCOMPARE(valor.toString(), codigo);
}

void TstValidadores::sentenciasDeLasBusquedasEnTexto_data()
{
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("sql");
    // The expected texts are exact, newlines and indentation included, with the session company
    // '01' and the code written inline as a literal; DescripcionCompania uses the company it is
    // given, and status_notaid is compared unquoted, as a number.
    QTest::newRow("ValidarGrupoLocalidad")
        << "ValidarGrupoLocalidad"
        << "G1"
        << "select * from grupo_localidad\nwhere cia_codigo = '01'\nand glo_codigo = 'G1'";
    QTest::newRow("ValidarDivision") << "ValidarDivision"
                                     << "D1"
                                     << "select * from divisiones\nwhere cia_codigo = '01'\nand div_codigo = 'D1'";
    QTest::newRow("DescripcionCompania") << "DescripcionCompania"
                                         << "02"
                                         << "select *\n  from companias\n where cia_codigo = '02'";
    QTest::newRow("ValidarGrupoCliente")
        << "ValidarGrupoCliente"
        << "G1"
        << "select *\n  from clientes_grupos\n where cia_codigo = '01'\n   and cgr_codigo = 'G1'";
    QTest::newRow("ValidarStatusCliente")
        << "ValidarStatusCliente"
        << "A"
        << "select *\n  from status_clientes\n where cia_codigo = '01'\n   and stc_codigo = 'A'";
    QTest::newRow("ValidarStatusNota")
        << "ValidarStatusNota"
        << "1"
        << "select *\n  from status_nota\n where cia_codigo = '01'\n   and status_notaid = 1";
}

void TstValidadores::sentenciasDeLasBusquedasEnTexto()
{
    QFETCH(QString, funcion);
    QFETCH(QString, codigo);
    QFETCH(QString, sql);
    // Discards whatever was sent before, so exactly the statements of this one lookup are
    // compared, and there must be just one.
    test::SuiteServicios::sentencias();
    busquedas().at(funcion)(codigo);
    QCOMPARE(test::SuiteServicios::sentencias(), QStringList{sql});
}

void TstValidadores::comillaEnElCodigoNoRompeLaSentencia_data()
{
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("descripcion");
    // The expected results are each lookup's ordinary result for a miss, which shows the condition
    // matched no row.
    QTest::newRow("ValidarGrupoLocalidad") << "ValidarGrupoLocalidad"
                                           << "GRUPO DE LOCALIDAD NO EXISTE!!!";
    QTest::newRow("ValidarDivision") << "ValidarDivision"
                                     << "DIVISION NO EXISTE!!!";
    QTest::newRow("DescripcionCompania") << "DescripcionCompania"
                                         << "";
    QTest::newRow("ValidarGrupoCliente") << "ValidarGrupoCliente"
                                         << "";
    QTest::newRow("ValidarStatusCliente") << "ValidarStatusCliente"
                                          << "";
}

void TstValidadores::comillaEnElCodigoNoRompeLaSentencia()
{
    QFETCH(QString, funcion);
    QFETCH(QString, descripcion);
    // A quote typed in the code must neither break the statement nor widen it.
    QCOMPARE(busquedas().at(funcion)(QStringLiteral("x' or '1'='1")), descripcion);
    // There must be exactly one statement, with every quote doubled: "x' or '1'='1" appears as
    // 'x'' or ''1''=''1'', so the condition stays a single string.
    const QStringList enviadas = test::SuiteServicios::sentencias();
    QCOMPARE(enviadas.size(), 1);
    // The statement text is shown if the check fails.
    QVERIFY2(enviadas.first().contains(QStringLiteral("'x'' or ''1''=''1'")), qPrintable(enviadas.first()));
}

void TstValidadores::statusNotaNoNumericoSeRechazaSinSql_data()
{
    QTest::addColumn<QString>("id");
    // Each id fails a whole-number check: letters, an SQL fragment, empty text and a decimal.
    QTest::newRow("letters") << "abc";
    QTest::newRow("injection") << "1 or 1=1";
    QTest::newRow("empty") << "";
    QTest::newRow("decimal") << "1.5";
}

void TstValidadores::statusNotaNoNumericoSeRechazaSinSql()
{
    QFETCH(QString, id);
    // Clears the log so that the emptiness check below sees only this call.
    test::SuiteServicios::sentencias();
    try {
        ValidarStatusNota(id);
        // Reached only if no Error was thrown.
        QFAIL("a status-note id that is not a number was accepted");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("El valor de status de nota debe ser un número: ") + id);
    }
    // The rejection happens before any statement is sent and without a notice; the exception alone
    // reports it.
    QVERIFY(test::SuiteServicios::sentencias().isEmpty());
    QVERIFY(m_suite->mensajes.messages().isEmpty());
}

void TstValidadores::monedaEnCualquierCompania()
{
    session().CompaniaActual = QStringLiteral("02");
    // Switched to company 02, USD is still found, since currencies are not looked up per company.
    QCOMPARE(ValidarMoneda(QStringLiteral("USD")), QStringLiteral("Dólar"));
    // ... while company lookups follow the session's company, not a window's own field.
    QCOMPARE(ValidarVendedor(QStringLiteral("V9")), QStringLiteral("Otro"));
    // V1 belongs to company 01, so it gives an empty description here; the notice this miss posts
    // is not checked in this test.
    QCOMPARE(ValidarVendedor(QStringLiteral("V1")), QString());
}

void TstValidadores::accesosDeAlmacenYLocalidad()
{
    // A user in a company with access groups, granted no warehouse.
    m_suite->ejecutar(QStringLiteral("insert into usuarios_grupo (cia_codigo, ugr_codigo) values ('01','G');"));
    // ANA has no rows in usuarios_localidades until the grant further down.
    session().UsuarioActual = QStringLiteral("ANA");
    QLineEdit campo(QStringLiteral("A1"));

    try {
        ValidarAlmacen(&campo, true);
        // Reached only if A1, which does exist, was accepted.
        QFAIL("the warehouse access check did not run");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Usted no tiene acceso a este Almacen. Por favor verifique."));
    }
    // The refusal leaves the flag as the fixture set it.
    QVERIFY(session().VerificarAcceso);

    // With false the same user gets the description: the argument skips this call's access check
    // without clearing the session flag.
    QCOMPARE(ValidarAlmacen(&campo, false), QStringLiteral("Almacén Central"));
    QVERIFY(session().VerificarAcceso);

    // A miss with the check off leaves it on for the next lookup too.
    campo.setText(QStringLiteral("A9"));
    // A9 belongs to the other company, so the miss throws even with the check off; the next call,
    // with true, must then be refused for A1.
    QVERIFY_THROWS_EXCEPTION(Error, ValidarAlmacen(&campo, false));
    QVERIFY(session().VerificarAcceso);
    QVERIFY_THROWS_EXCEPTION(Error, ValidarAlmacenLocalidad(QStringLiteral("A1"), true));

    // A found location runs the location access check too.
    try {
        // Location 01 exists, so an Error here comes from the access check, not from a miss.
        ValidarLocalidad(QStringLiteral("01"));
        QFAIL("the location access check did not run");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
    }
    // Granting ANA location 01 lets the same lookup return its description.
    m_suite->ejecutar(QStringLiteral(
        "insert into usuarios_localidades (cia_codigo, usr_codigo, loc_codigo) values ('01','ANA','01');"));
    QCOMPARE(ValidarLocalidad(QStringLiteral("01")), QStringLiteral("Santo Domingo"));
}

void TstValidadores::limpiarCampos()
{
    // One widget of each kind, to show which ones LimpiarCampos empties and which it leaves alone.
    QWidget ventana;
    auto *codigo = new QLineEdit(QStringLiteral("01"), &ventana);
    auto *descripcion = new QLineEdit(QStringLiteral("Comercial Uno"), &ventana);
    // Read-only line edits are cleared as well, as the check further down shows.
    descripcion->setReadOnly(true);
    auto *memo = new QPlainTextEdit(QStringLiteral("01\n02"), &ventana);
    auto *rejilla = new QTableWidget(2, 2, &ventana);
    rejilla->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Valor")});
    // Only cell (1,1) has an item; the other cells have none.
    rejilla->setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
    auto *ligado = new QLineEdit(QStringLiteral("campo de registro"), &ventana);
    // A line edit bound to a data field through ui::setDataField keeps its text.
    ui::setDataField(ligado, QStringLiteral("dias"));
    auto *combo = new QComboBox(&ventana);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("Editable"));
    auto *fecha = new QDateEdit(QDate(2026, 6, 30), &ventana);
    auto *marca = new QCheckBox(&ventana);
    marca->setChecked(true);

    LimpiarCampos(&ventana);

    QVERIFY(codigo->text().isEmpty());
    QVERIFY(descripcion->text().isEmpty());
    QVERIFY(memo->toPlainText().isEmpty());
    // A cleared cell may be either removed or emptied, and both pass.
    QVERIFY(!rejilla->item(1, 1) || rejilla->item(1, 1)->text().isEmpty());
    // Header labels survive the clearing.
    QCOMPARE(rejilla->horizontalHeaderItem(0)->text(), QStringLiteral("Código"));
    QCOMPARE(ligado->text(), QStringLiteral("campo de registro"));
    // Editable combo boxes, date edits and check boxes keep their values.
    QCOMPARE(combo->currentText(), QStringLiteral("Editable"));
    QCOMPARE(fecha->date(), QDate(2026, 6, 30));
    QVERIFY(marca->isChecked());
}

// QTEST_MAIN builds the application object and runs each private slot, with its data rows, in
// declaration order.
QTEST_MAIN(TstValidadores)
#include "tst_validadores.moc"
