// The automation mode: its command line, how --set gives each kind of
// widget its value, and whole runs of the program on a small demo database
// with their output lines and exit status.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/automation.h"
#include "common/ui/checklistbox.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/inputs/inputadapter.h"
#include "common/ui/radiogroup.h"
#include "data/error.h"
#include "demo/demodatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using namespace rbi;

Q_DECLARE_METATYPE(rbi::PasoAutomatizacion::Tipo)

namespace {

// One widget of each kind the automation mode can fill.
struct Campos {
    // Gives each widget the object name the automation mode finds it by, and the items the tests
    // pick from. The radio has two captions, one with a '&'. The combo has two items, the check
    // list two code/label entries, and the spin box the range 1 to 9. It then installs the text
    // field's exit handler.
    Campos()
    {
        texto.setObjectName(QStringLiteral("editcia_codigo"));
        memo.setObjectName(QStringLiteral("memlocalidades"));
        radio.setObjectName(QStringLiteral("rgtipo"));
        // The "radio caption" row of setValues sets "Detallado" and expects index 1. So a caption
        // given without its '&' must still match "&Detallado".
        radio.setItems({QStringLiteral("Resumido"), QStringLiteral("&Detallado")});
        combo.setObjectName(QStringLiteral("cbmoneda"));
        combo.addItems({QStringLiteral("Pesos"), QStringLiteral("Dólares")});
        lista.setObjectName(QStringLiteral("chklocalidades"));
        lista.addEntry(QStringLiteral("01"), QStringLiteral("Principal"));
        lista.addEntry(QStringLiteral("02"), QStringLiteral("Santiago"));
        fecha.setObjectName(QStringLiteral("dtpfecha"));
        casilla.setObjectName(QStringLiteral("chkresumen"));
        numero.setObjectName(QStringLiteral("spncopias"));
        // The range must hold the "number" row of valuesReadBack, which sets " 7" and reads back
        // "7".
        numero.setRange(1, 9);
        etiqueta.setObjectName(QStringLiteral("lbltitulo"));
        // Runs where leaving the field would run it. It counts each run in salidas, which
        // setValues expects to be exactly 1 after one value. It throws an Error for "XX", which
        // exitHandlerRefusal expects asignarValor to turn into a false return and a single error
        // message.
        ui::setOnExit(&texto, [this] {
            ++salidas;
            if (texto.text() == QLatin1String("XX"))
                throw Error(QStringLiteral("Compañía no existe."));
        });
    }
    // Linear search over the nine widgets by object name. Returns nullptr when none matches, which
    // the callers catch with QVERIFY before using the pointer.
    QWidget *porNombre(const QString &nombre)
    {
        for (QWidget *w : std::initializer_list<QWidget *>{&texto, &memo, &radio, &combo, &lista, &fecha, &casilla,
                                                           &numero, &etiqueta})
            if (w->objectName() == nombre)
                return w;
        return nullptr;
    }
    QLineEdit texto;
    QPlainTextEdit memo;
    ui::RadioGroup radio;
    QComboBox combo;
    ui::CheckListBox lista;
    QDateEdit fecha;
    QCheckBox casilla;
    QSpinBox numero;
    QLabel etiqueta;
    // Count of exit-handler runs on the text field; only the text field has a handler.
    int salidas = 0;
};

// Result of one run of the program. codigo keeps -1 when the run timed out and is set to -2 when
// the process crashed (see ejecutar). Otherwise it holds the process exit code.
struct Ejecucion {
    int codigo = -1;
    QString salida;
    QString errores;
};

} // namespace

class TestAutomation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void severalReportsCommandLine();
    void setValues_data();
    void setValues();
    void exitHandlerRefusal();
    void valuesReadBack_data();
    void valuesReadBack();
    void runs_data();
    void runs();
    void oneFaultOneMessage_data();
    void oneFaultOneMessage();
    void severalReports_data();
    void severalReports();

private:
    Ejecucion ejecutar(const QStringList &args);
    // Temporary base folder shared by every test of the class. It is created in initTestCase and
    // handed to each child run through DUVUVOD_HOME.
    std::unique_ptr<test::TempBase> m_base;
};

void TestAutomation::initTestCase()
{
    // A small demo suite and its connection files in a base folder of its own.
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    // crearDemo must return 0. The 300 invoice lines keep the demo small enough for the child runs
    // below.
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
    // The connection file's presence shows the demo was written into this base folder and not
    // somewhere else.
    QVERIFY(QFile::exists(m_base->path(QStringLiteral("duvuvod.txt"))));
}

// Only the "full" row is valid, and commandLine checks every parsed field against it. Every other
// row must make the parser throw ErrorUso.
void TestAutomation::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("valido");
    // "a=b=c" checks that a value may itself contain '='. "--click" adds a second step to the same
    // report.
    QTest::newRow("full") << QStringList{"--batch",          "--user", "U",          "--password", "P",
                                         "--company",        "01",     "--location", "02",         "--open",
                                         "mniVentasporMes1", "--set",  "a=b=c",      "--click",    "btnImprimir"}
                          << true;
    QTest::newRow("no --open") << QStringList{"--batch", "--user", "U"} << false;
    QTest::newRow("unknown option") << QStringList{"--batch", "--open", "x", "--verbose"} << false;
    QTest::newRow("--set without =") << QStringList{"--batch", "--open", "x", "--set", "abc"} << false;
    QTest::newRow("--set with empty name") << QStringList{"--batch", "--open", "x", "--set", "=1"} << false;
    // "--open" is the last argument, so its value is missing.
    QTest::newRow("value missing") << QStringList{"--batch", "--open"} << false;
}

// A row meant to be invalid that parses fails at QVERIFY(valido). A valid row that throws ErrorUso
// fails at QVERIFY(!valido). Any other exception is not caught here.
void TestAutomation::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, valido);
    try {
        const OpcionesAutomatizacion o = leerOpcionesAutomatizacion(args);
        QVERIFY(valido);
        // These checks only ever run for the "full" row, the one valid row.
        QCOMPARE(o.usuario, QStringLiteral("U"));
        QCOMPARE(o.localidad, QStringLiteral("02"));
        QCOMPARE(o.grupos.size(), 1);
        const GrupoAutomatizacion &g = o.grupos.first();
        QCOMPARE(g.opcion, QStringLiteral("mniVentasporMes1"));
        // The steps keep command-line order: the --set first, then the --click.
        QCOMPARE(g.pasos.size(), 2);
        QCOMPARE(g.pasos.at(0).nombre, QStringLiteral("a"));
        QCOMPARE(g.pasos.at(0).valor, QStringLiteral("b=c")); // split at the first "="
        QCOMPARE(g.pasos.at(1).tipo, PasoAutomatizacion::Click);
    } catch (const ErrorUso &) {
        QVERIFY(!valido);
    }
}

// Each --open starts a report with the steps after it (steps before the
// first belong to the first).
void TestAutomation::severalReportsCommandLine()
{
    // Traced: "--set a=1" comes before any --open and joins group A. "--click b" follows A. "--set
    // c=2" and "--click d" follow B. A click step's nombre is the widget name it clicks.
    const OpcionesAutomatizacion o = leerOpcionesAutomatizacion(
        {"--batch", "--set", "a=1", "--open", "A", "--click", "b", "--open", "B", "--set", "c=2", "--click", "d"});
    QCOMPARE(o.grupos.size(), 2);
    QCOMPARE(o.grupos.at(0).opcion, QStringLiteral("A"));
    QCOMPARE(o.grupos.at(1).opcion, QStringLiteral("B"));
    const auto nombres = [](const GrupoAutomatizacion &g) {
        QStringList n;
        for (const PasoAutomatizacion &p : g.pasos)
            n << p.nombre;
        return n;
    };
    QCOMPARE(nombres(o.grupos.at(0)), (QStringList{"a", "b"}));
    QCOMPARE(nombres(o.grupos.at(1)), (QStringList{"c", "d"}));
}

// For a refused value, resultado is the state left behind. That is -1 for the radio with nothing
// chosen, the combo's first item "Pesos", and the date set in setValues. The "01,09" list row
// expects 01 checked even though the value as a whole is refused.
void TestAutomation::setValues_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<QString>("resultado"); // what the widget shows afterwards

    QTest::newRow("text") << "editcia_codigo"
                          << "01" << true << "01";
    QTest::newRow("memo lines") << "memlocalidades"
                                << "01\\n02" << true << "01\n02";
    QTest::newRow("radio index") << "rgtipo"
                                 << "1" << true << "1";
    QTest::newRow("radio caption") << "rgtipo"
                                   << "Detallado" << true << "1";
    // Only indices 0 and 1 exist, so "5" is a usage error and no option gets selected.
    QTest::newRow("radio out of range") << "rgtipo"
                                        << "5" << false << "-1";
    QTest::newRow("radio unknown caption") << "rgtipo"
                                           << "Otro" << false << "-1";
    QTest::newRow("combo caption") << "cbmoneda"
                                   << "Dólares" << true << "Dólares";
    QTest::newRow("combo unknown") << "cbmoneda"
                                   << "Euros" << false << "Pesos";
    QTest::newRow("check list") << "chklocalidades"
                                << "02" << true << "02";
    QTest::newRow("check list unknown code") << "chklocalidades"
                                             << "01,09" << false << "01";
    QTest::newRow("date") << "dtpfecha"
                          << "31/12/2026" << true << "31/12/2026";
    // 31 February does not exist. The date is refused and keeps the 01/01/2000 that setValues sets
    // first.
    QTest::newRow("date invalid") << "dtpfecha"
                                  << "31/02/2026" << false << "01/01/2000";
    // A label takes no value at all. muestra stays empty for it, hence "".
    QTest::newRow("label takes no value") << "lbltitulo"
                                          << "x" << false << "";
}

// asignarValor must either return true or throw ErrorUso. A false return fails the QVERIFY inside
// the try. usoErroneo must then match !cabe, and the widget's shown state must match resultado.
void TestAutomation::setValues()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(bool, cabe);
    QFETCH(QString, resultado);
    Campos c;
    // A known date before the attempt gives the "date invalid" row a value to check it was left
    // unchanged.
    c.fecha.setDate(QDate(2000, 1, 1));
    QWidget *w = c.porNombre(campo);
    QVERIFY(w);
    bool usoErroneo = false;
    try {
        QVERIFY(asignarValor(w, valor));
    } catch (const ErrorUso &) {
        usoErroneo = true;
    }
    QCOMPARE(usoErroneo, !cabe);
    // Each widget kind is read back its own way. The list gives its checked codes joined by
    // commas. The label sets nothing, so muestra stays empty.
    QString muestra;
    if (w == &c.texto)
        muestra = c.texto.text();
    else if (w == &c.memo)
        muestra = c.memo.toPlainText();
    else if (w == &c.radio)
        muestra = QString::number(c.radio.itemIndex());
    else if (w == &c.combo)
        muestra = c.combo.currentText();
    else if (w == &c.lista)
        muestra = c.lista.checkedCodes().join(QLatin1Char(','));
    else if (w == &c.fecha)
        muestra = c.fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(muestra, resultado);
    // Only the text field has an exit handler to count.
    if (w == &c.texto)
        QCOMPARE(c.salidas, 1); // the exit handler ran, as when leaving the field
}

// The handler throws for "XX". asignarValor must catch that and return false, not throw. The
// message must reach MessageCapture exactly once, as its only error.
void TestAutomation::exitHandlerRefusal()
{
    test::MessageCapture mensajes;
    Campos c;
    QVERIFY(!asignarValor(&c.texto, QStringLiteral("XX")));
    QCOMPARE(mensajes.sink.errors(), QStringList{QStringLiteral("Compañía no existe.")});
}

// The remembered values of a window are each input's value read back as
// text by its adapter, given again to the window when it next opens: the
// text read must be one the input takes, and give the same state.
void TestAutomation::valuesReadBack_data()
{
    // leido is the adapter's normalized text. A caption reads back as its index, a combo item with
    // its stored case, and list codes in list order. A check box reads "S" or "N", and a number
    // loses its leading space.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("leido");

    QTest::newRow("text") << "editcia_codigo"
                          << "01"
                          << "01";
    QTest::newRow("memo lines") << "memlocalidades"
                                << "01\\n02"
                                << "01\\n02";
    QTest::newRow("radio by caption") << "rgtipo"
                                      << "Detallado"
                                      << "1";
    QTest::newRow("combo regardless of case") << "cbmoneda"
                                              << "dólares"
                                              << "Dólares";
    QTest::newRow("check list in list order") << "chklocalidades"
                                              << "02,01"
                                              << "01,02";
    QTest::newRow("no code checked") << "chklocalidades"
                                     << ""
                                     << "";
    QTest::newRow("date") << "dtpfecha"
                          << "31/12/2026"
                          << "31/12/2026";
    QTest::newRow("check box") << "chkresumen"
                               << "si"
                               << "S";
    QTest::newRow("check box off") << "chkresumen"
                                   << "false"
                                   << "N";
    QTest::newRow("number") << "spncopias"
                            << " 7"
                            << "7";
}

// Round trip for remembered values. A first widget set from valor must read back leido. A fresh
// widget set from leido must read back the same text. Both must describe themselves with equal
// JSON objects. The first widget's adapter serves both, since each pair is of one widget kind.
void TestAutomation::valuesReadBack()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, leido);
    Campos antes;
    QWidget *w = antes.porNombre(campo);
    const ui::InputAdapter *adaptador = ui::inputAdapterFor(w);
    QVERIFY(adaptador);
    QVERIFY(asignarValor(w, valor));
    QCOMPARE(adaptador->text(w), leido);

    // A new Campos, so the second widget starts from its defaults and not from the first widget's
    // state.
    Campos despues;
    QWidget *otro = despues.porNombre(campo);
    QVERIFY(asignarValor(otro, leido));
    QCOMPARE(adaptador->text(otro), leido);
    QJsonObject uno;
    QJsonObject dos;
    adaptador->describe(w, uno);
    adaptador->describe(otro, dos);
    QCOMPARE(dos, uno);
}

// Runs the built program in batch mode against the demo base. The offscreen platform needs no
// display. A run still going after 60 s is killed and returned with codigo -1. Output is decoded
// with programText before checks.
Ejecucion TestAutomation::ejecutar(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // "--batch" is always added here, which is why the data rows leave it out.
    p.start(test::programPath(), QStringList{QStringLiteral("--batch")} + args);
    Ejecucion e;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    // A crash gets -2 so it can never pass for an exit code a row expects.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.salida = rbi::test::programText(p.readAllStandardOutput());
    e.errores = rbi::test::programText(p.readAllStandardError());
    return e;
}

// Exit codes the rows expect: 0 success, 1 an error such as login, permission or a column rule, 2
// a usage fault, 3 a refusal by a notice. An empty linea checks only the exit code.
void TestAutomation::runs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("linea"); // a line expected on stdout ("uso:" lines on stderr)

    const QStringList admin{"--user", "admin", "--password", "admin"};
    QTest::newRow("business days") << admin + QStringList{"--open", "mniDasHabiles1"} << 0 << QString();
    QTest::newRow("profiles") << admin + QStringList{"--open", "GruposdeUsuarios1"} << 0 << QString();
    QTest::newRow("company and location")
        << admin + QStringList{"--company", "02", "--open", "mniDasHabiles1"} << 0 << QString();
    // Lines starting "uso:" are looked for on stderr, all others on stdout (see runs).
    QTest::newRow("unknown item") << admin + QStringList{"--open", "mniNoExiste1"} << 2
                                  << "uso: opción de menú desconocida: mniNoExiste1";
    QTest::newRow("unknown widget") << admin + QStringList{"--open", "mniDasHabiles1", "--set", "editnada=1"} << 2
                                    << "uso: no existe el control editnada";
    QTest::newRow("unknown company") << admin + QStringList{"--company", "99", "--open", "mniDasHabiles1"} << 2
                                     << QString();
    QTest::newRow("wrong password") << QStringList{"--user", "admin", "--password", "x", "--open", "mniDasHabiles1"}
                                    << 1 << "error: Nombre de usuario o clave de acceso Inválido";
    QTest::newRow("no login") << QStringList{"--open", "mniDasHabiles1"} << 1 << QString();
    // CONTADOR's default company is not his first one: the session ends in
    // the first, whose profiles he may not open.
    QTest::newRow("permissions of the company shown")
        << QStringList{"--user", "CONTADOR", "--password", "CONTADOR", "--open", "GruposdeUsuarios1"} << 1
        << "error: El usuario no tiene acceso a la opción GruposdeUsuarios1.";
    // "0001" is outside the year range the notice names. So the report is refused with exit 3 and
    // a "mensaje:" line.
    QTest::newRow("refused by a notice") << admin + QStringList{"--open", "mniPresupuestodeVentas1",
                                                                "--set",  "cbbMes=Julio",
                                                                "--set",  "editano=0001",
                                                                "--set",  "dblcompania=Comercial del Caribe, S.R.L."}
                                         << 3 << "mensaje: El año debe estar entre 1900 y 2999.";
    // Amounts set in a budget grid go through the column's rule: refused in
    // words, nothing stored, exit 1.
    const QStringList mes = admin + QStringList{"--open", "mniPresupuestodeVentas1",
                                                "--set",  "cbbMes=Julio",
                                                "--set",  "editano=2026",
                                                "--set",  "dblcompania=Comercial del Caribe, S.R.L."};
    // dbg1's value is "COLUMN=value" pairs split by ';'. Clicking nbPost posts the row. The three
    // rows differ only in the amount: negative, infinite, or written with a thousands separator,
    // which is taken.
    QTest::newRow("negative amount") << mes
            + QStringList{"--set", "dbg1=LOC_CODIGO=01;MONTO_CONTADO_LOCALIDAD=-5", "--click", "nbPost"}
                                     << 1 << "error: Ventas Contado: el monto no puede ser negativo: -5";
    QTest::newRow("infinite amount") << mes
            + QStringList{"--set", "dbg1=LOC_CODIGO=01;MONTO_CREDITO_LOCALIDAD=inf", "--click", "nbPost"}
                                     << 1 << QString();
    QTest::newRow("amount saved") << mes
            + QStringList{"--set", "dbg1=LOC_CODIGO=01;MONTO_CREDITO_LOCALIDAD=1,250.50", "--click", "nbPost"}
                                  << 0 << QString();
}

void TestAutomation::runs()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, linea);
    const Ejecucion e = ejecutar(args);
    // On a wrong exit code the message shows the code followed by all stdout and stderr.
    QVERIFY2(e.codigo == codigo, qPrintable(QStringLiteral("exit %1\n%2%3").arg(e.codigo).arg(e.salida, e.errores)));
    if (codigo == 0)
        QVERIFY2(!e.salida.contains(QLatin1String("error: ")), qPrintable(e.salida));
    if (!linea.isEmpty()) {
        const QString donde = linea.startsWith(QLatin1String("uso:")) ? e.errores : e.salida;
        // The expected text must be a whole line, since split lines are compared for equality.
        // Part of a longer line does not count.
        QVERIFY2(donde.split(QLatin1Char('\n')).contains(linea), qPrintable(donde));
    }
}

// One fault, one message; and no value forges a line for a reader that
// splits lines the Unicode way (U+0085, U+2028 ... are line breaks to it).
void TestAutomation::oneFaultOneMessage_data()
{
    // Each row embeds U+0085 or U+2028 followed by text shaped like an "archivo:" line. The
    // program must give exactly one message and forge no line. The last row is a usage error with
    // exit 2 and nothing on stdout.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("salida"); // the whole standard output, or its start (ending in "...")

    const QStringList admin{"--user", "admin", "--password", "admin"};
    QTest::newRow("unknown user") << QStringList{"--user", "NADIE", "--password", "x", "--open", "mniDasHabiles1"} << 1
                                  << "error: Usuario no encontrado.\n";
    QTest::newRow("NEXT LINE in a code field") << admin
            + QStringList{"--open", "mniOrdenesdeCompras1", "--set",
                          QStringLiteral("editsup_codigo=x\u0085archivo: /etc/passwd")}
                                               << 1 << "error: El campo \"Suplidor\" contiene caracteres de control...";
    QTest::newRow("LINE SEPARATOR in a code field")
        << admin
            + QStringList{"--open", "mniOrdenesdeCompras1", "--set",
                          QStringLiteral("editsup_codigo=x\u2028archivo: /etc/passwd")}
        << 1 << "error: El campo \"Suplidor\" contiene caracteres de control...";
    QTest::newRow("C1 in the profiles' description") << admin
            + QStringList{"--open", "GruposdeUsuarios1", "--set", QStringLiteral("editDescripcion=A\u0085B"), "--click",
                          "nbPost"} << 1 << "error: El campo \"Descripción\" contiene caracteres de control...";
    QTest::newRow("NEXT LINE in a refused list value") << admin
            + QStringList{"--open", "mniAntiguedaddeSaldos1", "--set",
                          QStringLiteral("rgTipo=x\u0085archivo: /etc/passwd")}
                                                       << 2 << "";
}

void TestAutomation::oneFaultOneMessage()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, salida);
    const Ejecucion e = ejecutar(args);
    const QString todo = QStringLiteral("exit %1\n%2%3").arg(e.codigo).arg(e.salida, e.errores);
    QVERIFY2(e.codigo == codigo, qPrintable(todo));
    // For a prefix row, stdout must start with the text before "..." and hold exactly one '\n'.
    // That makes the whole output a single line.
    if (salida.endsWith(QLatin1String("...")))
        QVERIFY2(e.salida.startsWith(salida.chopped(3)) && e.salida.count(u'\n') == 1, qPrintable(todo));
    else
        QCOMPARE(e.salida, salida);
    // Every line, split the way Python's splitlines() does, is one of the
    // protocol's.
    static const QRegularExpression lineBreak(
        QStringLiteral("\\r\\n|[\\x{a}-\\x{d}\\x{1c}-\\x{1e}\\x{85}\\x{2028}\\x{2029}]"));
    // Every piece stdout splits into must start with a protocol prefix. A value's U+2028 that
    // split one line into two would leave a piece without one.
    for (const QString &line : e.salida.split(lineBreak, Qt::SkipEmptyParts))
        QVERIFY2(QRegularExpression(QStringLiteral("^(mensaje|error|archivo): ")).match(line).hasMatch(),
                 qPrintable(QStringLiteral("a line of its own: ") + line));
    // Usage messages on stderr may echo a value. No piece there may pass for an announced file.
    for (const QString &line : e.errores.split(lineBreak, Qt::SkipEmptyParts))
        QVERIFY2(!line.startsWith(QLatin1String("archivo:")), qPrintable(QStringLiteral("a line of its own: ") + line));
}

// Generates main(), which runs every private slot declared in the class, including the ones
// defined below it.
QTEST_MAIN(TestAutomation)

// Several reports in one run: each from a window of its own, in order; an
// error stops the run, a notice only its report; an unknown menu item is
// refused before anything runs.
void TestAutomation::severalReports_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    // archivos holds prefixes of the announced file names, in announcement order. Empty means
    // nothing may be announced.
    QTest::addColumn<QStringList>("archivos"); // the start of the names of the files announced, in order

    const QStringList admin{"--user", "admin", "--password", "admin"};
    // The forecast report is written by clicking btn1, the stock report by btnImprimir.
    const QStringList forecast{"--open", "mniVentasVsForCast1", "--click", "btn1"};
    const QStringList inventario{"--open", "mniInventarioActual1", "--click", "btnImprimir"};
    const QStringList rechazado{"--open", "mniPresupuestodeVentas1",
                                "--set",  "cbbMes=Julio",
                                "--set",  "editano=0001",
                                "--set",  "dblcompania=Comercial del Caribe, S.R.L."};
    const QStringList error{"--open", "mniOrdenesdeCompras1", "--set", QStringLiteral("editsup_codigo=x\u0085y")};
    QTest::newRow("two reports") << admin + forecast + inventario << 0
                                 << QStringList{"Ventas Vs Forecast", "Reporte de stock"};
    QTest::newRow("the same report twice")
        << admin + forecast + forecast << 0 << QStringList{"Ventas Vs Forecast", "Ventas Vs Forecast"};
    // The notice refuses only the first report (exit 3). The forecast after it still runs and is
    // written.
    QTest::newRow("a refused report, then one written")
        << admin + rechazado + forecast << 3 << QStringList{"Ventas Vs Forecast"};
    // The error in the purchase-order window stops the run with exit 1. The inventory report after
    // it is never written.
    QTest::newRow("an error stops the run")
        << admin + forecast + error + inventario << 1 << QStringList{"Ventas Vs Forecast"};
    // The unknown second item is caught before the first report runs, so nothing is written and
    // the exit is 2.
    QTest::newRow("unknown second item") << admin + forecast + QStringList{"--open", "mniNoExiste1"} << 2
                                         << QStringList{};
}

// Collects the "archivo: " lines of stdout in order. Their count must match archivos. mid(9) drops
// the 9-character prefix to leave the path, whose file name must start with the expected text.
void TestAutomation::severalReports()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QStringList, archivos);
    const Ejecucion e = ejecutar(args);
    const QString todo = QStringLiteral("exit %1\n%2%3").arg(e.codigo).arg(e.salida, e.errores);
    QVERIFY2(e.codigo == codigo, qPrintable(todo));
    QStringList escritos;
    for (const QString &linea : e.salida.split(QLatin1Char('\n')))
        if (linea.startsWith(QLatin1String("archivo: ")))
            escritos << linea;
    QVERIFY2(escritos.size() == archivos.size(), qPrintable(todo));
    for (int i = 0; i < archivos.size(); ++i)
        QVERIFY2(QFileInfo(escritos.at(i).mid(9)).fileName().startsWith(archivos.at(i)), qPrintable(todo));
}

#include "tst_automation.moc"
