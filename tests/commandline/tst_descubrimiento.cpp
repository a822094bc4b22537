// What a scheduler discovers on the demo database: the demo users that
// --make-demo prints, --list per user and company (the main window's menu
// permissions), --describe of every registered window (every input of its
// parameter objects, in their order, as JSON), and --documents.

#include "testutil/testutil.h"

#include "app/descubrimiento.h"
#include "app/menuprincipal.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/report/reportwindow.h"
#include "common/ui/radiogroup.h"
#include "data/paths.h"
#include "demo/demodatabase.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace rbi;

namespace {

// Checks what a scheduler can learn from the program on the demo database, mostly by running it as
// a child process and reading its standard output, its error output and its exit code.
// initTestCase builds one demo base in a temporary folder and keeps what --make-demo printed;
// every later run through ejecutar points the child at that same base, so the test slots share its
// data. The slots check the users printed, the --list answers per user and company, the --describe
// answers in JSON and text, and the --documents folder in batch mode. describeEveryWindow instead
// logs in within this process and describes every registered window, checking each description
// against the opened window's widgets.
struct Ejecucion {
    int codigo = -1;
    QString salida;
    QString errores;
};

// Collects the string under clave from each element of lista, in order; an element that is not an
// object, or lacks the key, adds an empty string rather than being skipped, so positions still
// match the array.
QStringList nombres(const QJsonArray &lista, const char *clave)
{
    QStringList out;
    for (const QJsonValue v : lista)
        out << v.toObject().value(QLatin1String(clave)).toString();
    return out;
}

} // namespace

class TestDescubrimiento : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void makeDemoPrintsTheUsers();
    void list_data();
    void list();
    void listText();
    void textAnswersKeepOneLinePerValue();
    void describeEveryWindow();
    void describeCommandLine();
    void documentsFolder();
    void documentsFolderRefused();

private:
    // Runs the program once with args and waits for it; shared by every slot except
    // describeEveryWindow.
    Ejecucion ejecutar(const QStringList &args);
    std::unique_ptr<test::TempBase> m_base;
    // Standard output of the single --make-demo run, kept for makeDemoPrintsTheUsers because the
    // demo is built only once.
    QString m_salidaDemo;
};

Ejecucion TestDescubrimiento::ejecutar(const QStringList &args)
{
    QProcess p;
    // The child inherits this process's environment, with DUVUVOD_HOME moved to the temporary base
    // and an offscreen Qt platform so windows open without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::programPath(), args);
    Ejecucion e;
    // Waits at most 120000 ms (two minutes); on a timeout the child is killed and reaped, and the
    // result keeps codigo -1 and empty output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    // A crash or kill is reported as -2, so it can never be mistaken for a real exit code such as
    // 0, 1 or 2.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.salida = rbi::test::programText(p.readAllStandardOutput());
    e.errores = rbi::test::programText(p.readAllStandardError());
    return e;
}

void TestDescubrimiento::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    // Builds the demo database inside the temporary base; every later run of ejecutar reads it.
    const Ejecucion e = ejecutar(
        {QStringLiteral("--make-demo"), QStringLiteral("--invoice-lines"), QStringLiteral("300")});
    QVERIFY2(e.codigo == 0, qPrintable(e.errores));
    m_salidaDemo = e.salida;
    // Registers the windows in this process too, since list, listText and describeEveryWindow
    // compare the child's answers with WindowRegistry here.
    registerAllWindows();
}

void TestDescubrimiento::cleanupTestCase()
{
    m_base.reset();
}

void TestDescubrimiento::makeDemoPrintsTheUsers()
{
    // Empty lines are dropped, so index 0 is the first printed line and the user lines can be
    // found wherever they fall.
    const QStringList lineas = m_salidaDemo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lineas.value(0),
             QStringLiteral("Base de datos de demostración: ")
                 + QDir::toNativeSeparators(m_base->path(QStringLiteral("demo.db"))));
    const QList<demo::DemoUser> usuarios = demo::demoUsers();
    QVERIFY(usuarios.size() >= 7);
    // One line per user: user, password and what the user may open.
    for (const demo::DemoUser &u : usuarios) {
        // Matches a line of two spaces, the user, spaces, the password, spaces, then at least one
        // non-space character; for ADMIN/ADMIN a line such as "  ADMIN   ADMIN   <access>" is
        // found.
        const int i = int(
            lineas.indexOf(QRegularExpression(QStringLiteral("^  %1 +%2 +\\S.*$").arg(u.user, u.password))));
        QVERIFY2(i >= 0, qPrintable(u.user));
        // The rest of that line must end with what demoUsers says the user may open.
        QVERIFY(lineas.at(i).endsWith(u.access));
    }
    // The two users the README sends a new user to.
    for (const char *nombre : {"ADMIN", "GERENTE"})
        QVERIFY(std::any_of(usuarios.begin(), usuarios.end(), [&](const demo::DemoUser &u) {
            // A user counts only if the password equals the user name, as with ADMIN/ADMIN.
            return u.user == QLatin1String(nombre) && u.password == u.user;
        }));
}

void TestDescubrimiento::list_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("esperado"); // "todas", "ninguna" or a list
    QTest::addColumn<QStringList>("sin"); // items that must not be listed

    // Rows without --company take whatever company the program chooses on its own.
    QTest::newRow("ADMIN: every item") << QStringList{"--user", "ADMIN", "--password", "ADMIN"} << "todas"
                                       << QStringList{};
    // Company 02 has no option groups: the whole menu.
    QTest::newRow("CONSULTA in a company without groups")
        << QStringList{"--user", "CONSULTA", "--password", "consulta"} << "todas" << QStringList{};
    QTest::newRow("AUDITOR, member of no group in 01")
        << QStringList{"--user", "AUDITOR", "--password", "AUDITOR", "--company", "01"} << "ninguna" << QStringList{};
    // For "algunas" rows, sin lists items that must be absent, not the whole expected list.
    QTest::newRow("GERENTE: all but Parametrización")
        << QStringList{"--user", "GERENTE", "--password", "GERENTE", "--company", "01"} << "algunas"
        << QStringList{"GruposdeUsuarios1", "mniDasHabiles1"};
    QTest::newRow("VENTAS: Facturación and TeleMercadeo")
        << QStringList{"--user", "VENTAS", "--password", "VENTAS"} << "algunas"
        << QStringList{"GruposdeUsuarios1", "mniAntiguedaddeSaldos1", "mniProyecciondeVentas1",
                       "mniDetalleContableAuxiliares1"};
}

void TestDescubrimiento::list()
{
    QFETCH(QStringList, args);
    QFETCH(QString, esperado);
    QFETCH(QStringList, sin);
    // --json makes the answer a single JSON document on standard output; args follow the fixed
    // options.
    const Ejecucion e = ejecutar(QStringList{QStringLiteral("--list"), QStringLiteral("--json")} + args);
    QVERIFY2(e.codigo == 0, qPrintable(QString::number(e.codigo) + e.salida + e.errores));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(e.salida.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + e.salida));
    const QJsonObject respuesta = doc.object();
    // args.at(1) is the user name, because every row starts with "--user" and the name.
    QCOMPARE(respuesta.value(QStringLiteral("usuario")).toString(), args.at(1));
    const QJsonArray opciones = respuesta.value(QStringLiteral("opciones")).toArray();
    QStringList listadas = nombres(opciones, "opcion");

    QStringList registradas;
    for (const WindowKind &k : WindowRegistry::all())
        registradas << k.menuItem;
    // Every listed item must be registered, which also keeps find non-null in the per-item loop
    // below.
    for (const QString &o : listadas)
        QVERIFY2(registradas.contains(o), qPrintable(o)); // only items with a window
    // removeDuplicates returns how many entries it removed, so 0 means no item was listed twice.
    QCOMPARE(listadas.removeDuplicates(), 0);
    if (esperado == QLatin1String("todas")) {
        // Registered-only, no duplicates and the same count together mean exactly the whole
        // registry was listed.
        QCOMPARE(listadas.size(), registradas.size());
    } else if (esperado == QLatin1String("ninguna")) {
        QVERIFY(listadas.isEmpty());
    } else {
        QVERIFY(!listadas.isEmpty());
        // Fewer than all, but not none: a partial menu for the user.
        QVERIFY(listadas.size() < registradas.size());
        for (const QString &o : sin)
            QVERIFY2(!listadas.contains(o), qPrintable(o));
    }
    for (const QJsonValue v : opciones) {
        const QJsonObject o = v.toObject();
        // Cannot be null here, since every listed item was checked against the registry above.
        const WindowKind *k = WindowRegistry::find(o.value(QStringLiteral("opcion")).toString());
        QCOMPARE(o.value(QStringLiteral("titulo")).toString(), k->caption);
        QVERIFY(!o.value(QStringLiteral("menu")).toString().isEmpty());
        // The kind is "reporte" for report windows and "planificación" for all others.
        QCOMPARE(o.value(QStringLiteral("tipo")).toString(),
                 k->report ? QStringLiteral("reporte") : QStringLiteral("planificación"));
        QVERIFY2(!o.value(QStringLiteral("escribe")).toArray().isEmpty(), qPrintable(k->menuItem));
    }
}

void TestDescubrimiento::listText()
{
    const Ejecucion e = ejecutar({"--list", "--user", "ADMIN", "--password", "ADMIN"});
    QCOMPARE(e.codigo, 0);
    // Without --json the answer is text, one line per item.
    const QStringList lineas = e.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), WindowRegistry::all().size());
    // Tab-separated fields: item, kind, menu path joined by " > ", then the files it writes joined
    // by ", ".
    QVERIFY(lineas.contains(
        QStringLiteral("mniAntiguedaddeSaldos1\treporte\tCuentas por Cobrar > Antiguedad de Saldos Clientes\t"
                       "antiguedad_saldos_cxc_detalle.xlsx, antiguedad_saldos_cxc_resumen.xlsx")));

    // A wrong password must fail with exit code 1, not the usage code 2.
    const Ejecucion mala = ejecutar({"--list", "--user", "ADMIN", "--password", "x"});
    QCOMPARE(mala.codigo, 1);
    // The answer alone goes to standard output; what was said, to the error output.
    QVERIFY(mala.salida.isEmpty());
    QVERIFY2(mala.errores.contains(QLatin1String("error: ")), qPrintable(mala.errores));
}

void TestDescubrimiento::textAnswersKeepOneLinePerValue()
{
    // A caption or a list item from the database with a line break or a tab
    // would otherwise start a line or a column of its own.
    const QJsonObject lista{
        {QStringLiteral("opciones"),
         QJsonArray{QJsonObject{{QStringLiteral("opcion"), QStringLiteral("mniX1")},
                                {QStringLiteral("tipo"), QStringLiteral("reporte")},
                                {QStringLiteral("menu"), QStringLiteral("A\narchivo: /etc/passwd")},
                                {QStringLiteral("escribe"), QJsonArray{QStringLiteral("a\tb.xlsx")}}}}}};
    // Newline and tab inside values come out as the two-character escapes \n and \t, so tabs still
    // separate exactly four columns; without this the menu value would start a fake line beginning
    // "archivo: ", the prefix documentsFolder looks for.
    QCOMPARE(opcionesComoTexto(lista), QStringLiteral("mniX1\treporte\tA\\narchivo: /etc/passwd\ta\\tb.xlsx\n"));

    const QJsonObject descripcion{{QStringLiteral("opcion"), QStringLiteral("mniX1")},
                                  {QStringLiteral("titulo"), QStringLiteral("X")},
                                  {QStringLiteral("tipo"), QStringLiteral("reporte")},
                                  {QStringLiteral("parametros"),
                                   QJsonArray{QJsonObject{{QStringLiteral("nombre"), QStringLiteral("dblcompania")},
                                                          {QStringLiteral("tipo"), QStringLiteral("lista")},
                                                          {QStringLiteral("etiqueta"), QStringLiteral("Compa\rñía")},
                                                          {QStringLiteral("elementos"),
                                                           QJsonArray{QStringLiteral("Uno\nDos"),
                                                                      QStringLiteral("Tres\u0085archivo: /etc/passwd"),
                                                                      QStringLiteral("Cuatro\u2028Cinco\x1e")}}}}},
                                  {QStringLiteral("botones"), QJsonArray{}}};
    // The values below hold CR, U+0085, U+2028 and the control character 0x1E, each of which some
    // readers treat as a line break.
    const QStringList lineas = descripcionComoTexto(descripcion).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 5);
    // The label is quoted and its CR written as \r.
    QVERIFY(lineas.contains(QStringLiteral("  dblcompania  lista  \"Compa\\rñía\"")));
    QVERIFY(lineas.contains(
        QStringLiteral("      elementos: Uno\\nDos | Tres\\u0085archivo: /etc/passwd | Cuatro\\u2028Cinco\\u001e")));
    // No reader finds another line in them, however it splits lines.
    for (const QString &linea : lineas)
        QCOMPARE(
            linea.split(QRegularExpression(QStringLiteral("[\\x{a}-\\x{d}\\x{1c}-\\x{1e}\\x{85}\\x{2028}\\x{2029}]")))
                .size(),
            1);
}

void TestDescubrimiento::describeEveryWindow()
{
    // The session as the automation mode starts it, in this process.
    test::MessageCapture avisos;
    // Sets up the data module the session reads before the main window is created.
    TFDataModulo modulo(false);
    modulo.DataModuleCreate();
    TFMenuPrincipal principal;
    TFMenuPrincipal::Ejecutores ejecutores;
    // Fills the login dialog as a user would: name, leaving the name field, password, then OK, and
    // returns the dialog's result to the main window.
    ejecutores.login = [](TFPassWord &login) {
        login.userName()->setText(QStringLiteral("ADMIN"));
        login.UserNameExit();
        login.password()->setText(QStringLiteral("ADMIN"));
        // OK runs inside guarded, so this callback runs it in that wrapper rather than calling it
        // directly.
        guarded([&] { login.btnOKClick(); });
        return login.result();
    };
    // Accepts the company the selection dialog offers first.
    ejecutores.seleccion = [](TFSeleccionarCompania &s) {
        s.btnAceptarClick();
        return s.result();
    };
    principal.setEjecutores(ejecutores);
    principal.show();
    // FormCreate runs the login and company steps through the callbacks set above; any error
    // captured by then fails the test before windows are opened.
    principal.FormCreate();
    QVERIFY2(avisos.sink.errors().isEmpty(), qPrintable(avisos.sink.errors().join(QLatin1Char('\n'))));

    // What the description says of a few inputs, as the windows are meant to
    // be: telemarketing's dates start empty, current inventory's article box
    // is a text searched for (its code is the code), and the ledger detail
    // is described in its keyboard order (dates first, company last).
    struct Esperado {
        const char *opcion;
        const char *nombre;
        const char *clave;
        const char *valor;
    };
    const QList<Esperado> esperados{
        {"mniMercadeo1", "edittri_fechad", "valor", ""},
        {"mniMercadeo1", "edittri_fechah", "valor", ""},
        {"mniInventarioActual1", "editarticulo", "tipo", "texto"},
        {"mniInventarioActual1", "editart_codigo", "tipo", "código"},
    };
    // Counts how many expectations met their input; compared with the list size at the end, so one
    // that is never reached makes the count come up short.
    int vistos = 0;

    const QList<WindowKind> tipos = WindowRegistry::all();
    // The registry must hold at least 27 windows.
    QVERIFY(tipos.size() >= 27);
    for (const WindowKind &k : tipos) {
        // QPointer turns null if the window is deleted, so the check below also catches a window
        // that closes itself while opening.
        QPointer<QWidget> ventana = AbrirVentana(k.menuItem);
        QVERIFY2(ventana, qPrintable(k.menuItem));
        const QJsonObject d = describirVentana(ventana, k);
        // Valid JSON that reads back the same.
        const QByteArray json = QJsonDocument(d).toJson();
        QJsonParseError error;
        // Parsing the serialized JSON must give back an equal object, so the description holds
        // only values JSON can carry.
        QCOMPARE(QJsonDocument::fromJson(json, &error).object(), d);
        QCOMPARE(d.value(QStringLiteral("opcion")).toString(), k.menuItem);

        const QJsonArray parametros = d.value(QStringLiteral("parametros")).toArray();
        const QStringList descritos = nombres(parametros, "nombre");
        QVERIFY2(!descritos.isEmpty(), qPrintable(k.menuItem));
        // Copied first because removeDuplicates changes the list it is called on.
        QCOMPARE(QStringList(descritos).removeDuplicates(), 0);
        for (const QJsonValue v : parametros) {
            const QJsonObject p = v.toObject();
            QVERIFY2(!p.value(QStringLiteral("tipo")).toString().isEmpty(),
                     qPrintable(k.menuItem + p.value("nombre").toString()));
            QVERIFY(p.value(QStringLiteral("requerido")).isBool());
            // Each described name must be a child widget of the opened window that takes a value.
            QWidget *w = ventana->findChild<QWidget *>(p.value(QStringLiteral("nombre")).toString());
            QVERIFY2(w && recibeValor(w), qPrintable(k.menuItem + QLatin1Char(' ') + p.value("nombre").toString()));
            // The opened window carries the description as each input's tooltip.
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(k.menuItem + QLatin1Char(' ') + w->objectName()));
            for (const Esperado &e : esperados) {
                if (k.menuItem != QLatin1String(e.opcion) || w->objectName() != QLatin1String(e.nombre))
                    continue;
                ++vistos;
                QCOMPARE(p.value(QLatin1String(e.clave)).toString(), QString::fromUtf8(e.valor));
                // An input described as plain text must not also offer a lookup.
                if (QLatin1String(e.clave) == QLatin1String("tipo") && QLatin1String(e.valor) == QLatin1String("texto"))
                    QVERIFY(!p.contains(QStringLiteral("busqueda")));
            }
        }
        if (k.menuItem == QLatin1String("mniDetalleContableAuxiliares1")) {
            // The ledger detail is described in keyboard order: its from-date first and its
            // company code last.
            QCOMPARE(descritos.first(), QStringLiteral("editbat_fechad"));
            QCOMPARE(descritos.last(), QStringLiteral("editcia_codigo"));
        }
        // Every input of every parameter object, each parameter's widgets in
        // their own order (from before to), and every radio group.
        if (auto *informe = qobject_cast<report::ReportWindow *>(ventana.data())) {
            // Within each parameter, the value widgets must appear in the description at rising
            // positions; widgets of different parameters are not compared with each other.
            for (const report::ReportParameter *p : informe->parameters()) {
                int anterior = -1;
                for (QWidget *w : p->widgets()) {
                    if (!recibeValor(w))
                        continue;
                    const int i = int(descritos.indexOf(w->objectName()));
                    QVERIFY2(i >= 0, qPrintable(k.menuItem + QLatin1Char(' ') + w->objectName()));
                    QVERIFY2(i > anterior, qPrintable(k.menuItem + QLatin1Char(' ') + w->objectName()));
                    anterior = i;
                }
            }
            const QJsonArray botones = d.value(QStringLiteral("botones")).toArray();
            bool salida = false;
            // At least one button must be marked as producing output; it must be the print button
            // and list the files it writes.
            for (const QJsonValue b : botones)
                if (b.toObject().value(QStringLiteral("salida")).toBool()) {
                    salida = true;
                    QCOMPARE(b.toObject().value(QStringLiteral("nombre")).toString(),
                             informe->btnImprimir->objectName());
                    QVERIFY(!b.toObject().value(QStringLiteral("escribe")).toArray().isEmpty());
                }
            QVERIFY2(salida, qPrintable(k.menuItem));
        }
        // Unnamed radio groups are skipped because the description refers to inputs by name.
        for (auto *rg : ventana->findChildren<ui::RadioGroup *>())
            if (!rg->objectName().isEmpty())
                QVERIFY2(descritos.contains(rg->objectName()),
                         qPrintable(k.menuItem + QLatin1Char(' ') + rg->objectName()));
        // Every window says what it writes.
        QVERIFY2(!escribeVentana(k.menuItem).isEmpty(), qPrintable(k.menuItem));
        QVERIFY(!descripcionComoTexto(d).isEmpty());
        // Runs the deferred deletions now so each window is gone before the next one opens,
        // instead of all of them piling up until the test ends.
        ventana->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QCOMPARE(vistos, int(esperados.size()));
    QVERIFY2(avisos.sink.errors().isEmpty(), qPrintable(avisos.sink.errors().join(QLatin1Char('\n'))));
}

void TestDescubrimiento::describeCommandLine()
{
    const Ejecucion e = ejecutar({"--describe", "mniAntiguedaddeSaldos1", "--json"});
    QVERIFY2(e.codigo == 0, qPrintable(e.salida + e.errores));
    // Parse errors are not checked here; a bad answer shows up as missing names below.
    const QJsonObject d = QJsonDocument::fromJson(e.salida.toUtf8()).object();
    const QJsonArray parametros = d.value(QStringLiteral("parametros")).toArray();
    const QStringList descritos = nombres(parametros, "nombre");
    QVERIFY2(descritos.contains(QStringLiteral("rgTipo")), qPrintable(descritos.join(',')));
    QVERIFY(descritos.contains(QStringLiteral("editcia_codigo")));
    for (const QJsonValue v : parametros) {
        const QJsonObject p = v.toObject();
        if (p.value(QStringLiteral("nombre")).toString() == QLatin1String("editcia_codigo")) {
            QCOMPARE(p.value(QStringLiteral("tipo")).toString(), QStringLiteral("código"));
            // The company code is a code input whose lookup column is cia_codigo.
            QCOMPARE(p.value(QStringLiteral("busqueda")).toObject().value(QStringLiteral("columna")).toString(),
                     QStringLiteral("cia_codigo"));
            QCOMPARE(p.value(QStringLiteral("etiqueta")).toString(), QStringLiteral("Compañía"));
        }
        if (p.value(QStringLiteral("nombre")).toString() == QLatin1String("rgTipo")) {
            QCOMPARE(p.value(QStringLiteral("tipo")).toString(), QStringLiteral("grupo de opciones"));
            QVERIFY(p.value(QStringLiteral("elementos")).toArray().contains(QStringLiteral("Detallado")));
        }
    }
    // The text form names the same inputs.
    const Ejecucion texto = ejecutar({"--describe", "mniAntiguedaddeSaldos1"});
    QCOMPARE(texto.codigo, 0);
    // In the text form each input starts a line with two spaces and is followed by two spaces, as
    // in "  dblcompania  lista".
    for (const QString &n : descritos)
        QVERIFY2(texto.salida.contains(QStringLiteral("\n  ") + n + QStringLiteral("  ")), qPrintable(n));

    const Ejecucion desconocida = ejecutar({"--describe", "mniNoExiste1"});
    // An unknown menu item is a usage error, exit code 2, with a "uso: " message on the error
    // output.
    QCOMPARE(desconocida.codigo, 2);
    QVERIFY(desconocida.errores.contains(QStringLiteral("uso: opción de menú desconocida: mniNoExiste1")));
}

void TestDescubrimiento::documentsFolder()
{
    QTemporaryDir otra;
    // Two levels that do not exist yet, inside a folder outside the base.
    const QString carpeta = otra.filePath(QStringLiteral("programados/hoy")); // created by the run
    // Logs in, opens the aged-balances report and clicks print, writing into the given folder.
    const Ejecucion e = ejecutar({"--batch", "--user", "ADMIN", "--password", "ADMIN", "--documents", carpeta, "--open",
                                  "mniAntiguedaddeSaldos1", "--click", "btnImprimir"});
    QVERIFY2(e.codigo == 0, qPrintable(QString::number(e.codigo) + e.salida + e.errores));
    const QStringList archivos
        = e.salida.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^archivo: ")));
    QCOMPARE(archivos.size(), 1);
    // mid(9) drops the nine characters of "archivo: ", leaving the path.
    const QString ruta = archivos.first().mid(9);
    // The file must sit directly in the requested folder and not be empty.
    QCOMPARE(QFileInfo(ruta).absolutePath(), QFileInfo(carpeta).absoluteFilePath());
    QVERIFY(QFileInfo(ruta).size() > 0);
    // Nothing went to the base folder's documents.
    QVERIFY(QDir(m_base->path(QStringLiteral("documentos"))).entryList(QDir::Files).isEmpty());
}

void TestDescubrimiento::documentsFolderRefused()
{
    // A folder below a file can be neither created nor written, even by root.
    const QString archivo = m_base->writeFile(QStringLiteral("no-es-carpeta"), QStringLiteral("x"));
    // The requested folder lies below a regular file, so it cannot be created.
    const Ejecucion e = ejecutar({"--batch", "--user", "ADMIN", "--password", "ADMIN", "--documents",
                                  archivo + QStringLiteral("/salida"), "--open", "mniAntiguedaddeSaldos1", "--click",
                                  "btnImprimir"});
    // Refused as a usage error with exit code 2; the exact message, with native separators, must
    // be one line of the error output.
    QCOMPARE(e.codigo, 2);
    QVERIFY2(e.errores.split(QLatin1Char('\n'))
                 .contains(QStringLiteral("uso: no se pudo crear la carpeta de documentos ")
                           + QDir::toNativeSeparators(archivo + QStringLiteral("/salida"))),
             qPrintable(e.errores));
    QVERIFY(e.salida.isEmpty()); // refused before the login
}

// Runs the private slots in declaration order, with initTestCase before them and cleanupTestCase
// after.
QTEST_MAIN(TestDescubrimiento)
#include "tst_descubrimiento.moc"
