// The command line: --help, --version and the manual page come from the
// option table the arguments are read against, so an option the program
// accepts cannot be missing from them; wrong command lines end with status 2
// and a pointer to --help.

#include "testutil/testutil.h"

#include "app/opciones.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace rbi;

namespace {

// Result of one run of the program. codigo stays -1 when the run did not end within the wait, and
// ejecutar sets it to -2 after a crash, so neither can be taken for a real exit status.
struct Ejecucion {
    int codigo = -1;
    QString salida;
    QString errores;
};

// Runs the built program with the given arguments and collects its exit status and both output
// streams, decoded with test::programText. It waits up to 60000 ms. On a timeout it kills the
// process and returns an Ejecucion with codigo -1 and empty texts.
Ejecucion ejecutar(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display, for example on a machine
    // with no window system.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::programPath(), args);
    Ejecucion e;
    if (!p.waitForFinished(60000)) {
        // The second wait after kill() lets the killed process finish before the QProcess goes out
        // of scope.
        p.kill();
        p.waitForFinished();
        return e;
    }
    // exitCode() only means something after a normal exit, so a crash is recorded as -2.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.salida = rbi::test::programText(p.readAllStandardOutput());
    e.errores = rbi::test::programText(p.readAllStandardError());
    return e;
}

// How troff writes a text (hyphens are minus signs).
QString enTroff(QString texto)
{
    // Takes the text by value and replaces every '-' with "\-". For example, "--help" becomes
    // "\-\-help", the form manualPageIsTheHelp looks for after ".B ".
    return texto.replace(QLatin1Char('-'), QStringLiteral("\\-"));
}

} // namespace

// Each slot is a separate test case. helpListsEveryOption and wrongCommandLines take their rows
// from the matching _data slots.
class TestOpciones : public QObject {
    Q_OBJECT
private slots:
    void everyOptionHasHelp();
    void helpListsEveryOption_data();
    void helpListsEveryOption();
    void manualPageIsTheHelp();
    void version();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void parsing();
};

void TestOpciones::everyOptionHasHelp()
{
    // Checks the option table itself without running the program. Every entry must start with
    // "--", have one non-blank line of help, belong to at least one mode (modos nonzero), and
    // appear only once by name.
    QStringList vistos;
    for (const cli::Opcion &o : cli::opciones()) {
        QVERIFY2(o.nombre.startsWith(QLatin1String("--")), qPrintable(o.nombre));
        QVERIFY2(!o.ayuda.trimmed().isEmpty(), qPrintable(o.nombre + QStringLiteral(" sin ayuda")));
        QVERIFY2(!o.ayuda.contains(QLatin1Char('\n')), qPrintable(o.nombre)); // one line each
        QVERIFY2(o.modos != 0, qPrintable(o.nombre + QStringLiteral(" no se usa en ningún modo")));
        // vistos holds the names seen so far, so a second entry with the same name fails here.
        QVERIFY2(!vistos.contains(o.nombre), qPrintable(o.nombre));
        vistos << o.nombre;
    }
    // The options every user and script relies on.
    for (const char *nombre :
         {"--help", "--version", "--batch", "--user", "--password", "--company", "--location", "--open", "--set",
          "--click", "--sql-log", "--make-demo", "--invoice-lines", "--list", "--describe", "--documents", "--json"})
        QVERIFY2(vistos.contains(QLatin1String(nombre)), nombre);
}

void TestOpciones::helpListsEveryOption_data()
{
    QTest::addColumn<QString>("opcion");
    // The third row checks that --help still wins when other options, including a batch option
    // with its value, come before it.
    QTest::newRow("--help") << "--help";
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help wins over the rest") << "--batch --open x --help";
}

void TestOpciones::helpListsEveryOption()
{
    QFETCH(QString, opcion);
    // Splitting on single spaces is enough because no argument in these rows contains a space.
    const Ejecucion e = ejecutar(opcion.split(QLatin1Char(' ')));
    // Help must exit with status 0 and write nothing to stderr. Its stdout must equal
    // cli::textoAyuda() character for character, so the text built in-process and the program's
    // output cannot differ.
    QCOMPARE(e.codigo, 0);
    QVERIFY(e.errores.isEmpty());
    QCOMPARE(e.salida, cli::textoAyuda());
    const QStringList lineas = e.salida.split(QLatin1Char('\n'));
    // Every option of the parser, on a line of its own with its help.
    for (const cli::Opcion &o : cli::opciones()) {
        // An option counts as found when some trimmed line starts with its alias (or its name if
        // it has no alias) and also contains its full name. For example, the line "-h, --help ..."
        // matches alias "-h" with name "--help".
        bool encontrada = false;
        for (const QString &l : lineas)
            encontrada = encontrada
                || (l.trimmed().startsWith(o.alias.isEmpty() ? o.nombre : o.alias) && l.contains(o.nombre));
        QVERIFY2(encontrada, qPrintable(o.nombre));
        // simplified() collapses runs of whitespace on both sides, so help that is wrapped or
        // padded in the output still matches the one-line table entry.
        QVERIFY2(e.salida.simplified().contains(o.ayuda.simplified()), qPrintable(o.nombre));
    }
    // The exit statuses, the environment and where to read more.
    for (const char *texto : {"ESTADO DE SALIDA", "DUVUVOD_HOME", "REPORTERIA_ODBC_DRIVER", "REPORTERIA_SQL_LOG",
                              "REPORTERIA_SQLITE_MMAP_MB", "REPORTERIA_SQLITE_CACHE_MB", "README.md", "archivo: RUTA"})
        QVERIFY2(e.salida.contains(QString::fromUtf8(texto)), texto);
    // Each exit status must start a line: two spaces, the digit, one space, then at least one
    // character of explanation.
    for (const char *estado : {"  0 ", "  1 ", "  2 ", "  3 "})
        QVERIFY2(
            lineas.indexOf(QRegularExpression(QStringLiteral("^") + QString::fromLatin1(estado) + QStringLiteral(".+")))
                >= 0,
            estado);
    // No line of the help may be longer than 100 characters.
    for (const QString &l : lineas)
        QVERIFY2(l.size() <= 100, qPrintable(l));
}

void TestOpciones::manualPageIsTheHelp()
{
    // paginaManual builds the troff page in-process. The test checks its header and that every
    // option appears after a bold ".B" request in troff form. It also checks the line rules and
    // that the page file the build wrote is identical.
    const QString pagina = cli::paginaManual();
    // The hyphen in the title is written as "\-", the same rule enTroff applies to option names.
    QVERIFY(pagina.startsWith(QLatin1String(".TH REPORTERIA\\-BI 1 ")));
    for (const cli::Opcion &o : cli::opciones())
        QVERIFY2(pagina.contains(QStringLiteral(".B ") + enTroff(o.alias.isEmpty() ? o.nombre : o.alias)),
                 qPrintable(o.nombre));
    // Every line is a request or text: none starts with a quote or a dot
    // that troff would take for an unknown request.
    static const QRegularExpression peticion(QStringLiteral("^\\.(TH|SH|TP|PP|B) ?"));
    // Empty lines are skipped. The regular expression accepts only the requests TH, SH, TP, PP and
    // B, so a text line such as ".SS" or ".Ejemplo" fails here.
    for (const QString &l : pagina.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(!l.startsWith(QLatin1Char('\'')) && (!l.startsWith(QLatin1Char('.')) || peticion.match(l).hasMatch()),
                 qPrintable(l));

        // The page the build wrote (and the package installs) is this one.
#ifdef Q_OS_WIN
    QSKIP("Windows no tiene páginas de manual: la compilación no escribe reporteria-bi.1");
#endif
    // The page is looked for as reporteria-bi.1 in the directory of the program under test. On
    // Windows the QSKIP above ends the test before this point.
    const QString construida = QFileInfo(test::programPath()).absolutePath() + QStringLiteral("/reporteria-bi.1");
    QFile archivo(construida);
    QVERIFY2(archivo.open(QIODevice::ReadOnly), qPrintable(construida));
    // Read as UTF-8 and compared whole, so any character that differs from paginaManual() fails
    // the test.
    QCOMPARE(QString::fromUtf8(archivo.readAll()), pagina);
}

void TestOpciones::version()
{
    // --version must exit with status 0 and print exactly three non-empty lines: the program name
    // with 12.2, then "Qt 6.x.y" and "SQLite 3.x.y", each ending in two dot-separated numbers.
    const Ejecucion e = ejecutar({QStringLiteral("--version")});
    QCOMPARE(e.codigo, 0);
    const QStringList lineas = e.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 3);
    QCOMPARE(lineas.at(0), QStringLiteral("Reportería (BI) 12.2"));
    QVERIFY2(QRegularExpression(QStringLiteral("^Qt 6\\.\\d+\\.\\d+$")).match(lineas.at(1)).hasMatch(),
             qPrintable(lineas.at(1)));
    QVERIFY2(QRegularExpression(QStringLiteral("^SQLite 3\\.\\d+\\.\\d+$")).match(lineas.at(2)).hasMatch(),
             qPrintable(lineas.at(2)));
}

void TestOpciones::wrongCommandLines_data()
{
    // Each row pairs a wrong command line with one line the program must print on stderr, in
    // Spanish as the program writes it.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("uso");
    QTest::newRow("unknown") << QStringList{"--verbose"} << "uso: opción desconocida: --verbose";
    // The unknown option comes after a valid batch command, which shows the refusal is not limited
    // to the first argument.
    QTest::newRow("unknown in batch") << QStringList{"--batch", "--open", "x", "--verbos"}
                                      << "uso: opción desconocida: --verbos";
    QTest::newRow("two modes") << QStringList{"--batch", "--list"} << "uso: --batch y --list no se usan juntas";
    QTest::newRow("option of another mode")
        << QStringList{"--make-demo", "--user", "A"} << "uso: --user no se usa con --make-demo";
    // --open on its own is refused because it only belongs to a mode chosen by another option.
    QTest::newRow("batch option without --batch")
        << QStringList{"--open", "mniVentasporMes1"} << "uso: --open solo se usa con otra opción (véase --help)";
    QTest::newRow("value missing") << QStringList{"--sql-log"} << "uso: falta el valor de --sql-log";
    // A flag given a value through "=" is refused even when a valid mode option is present.
    QTest::newRow("value on a flag") << QStringList{"--json=1", "--list"} << "uso: --json no lleva valor";
    QTest::newRow("list without user") << QStringList{"--list"} << "uso: --list necesita --user y --password";
    QTest::newRow("batch without --open") << QStringList{"--batch"} << "uso: falta --open OPCION_DE_MENU";
}

void TestOpciones::wrongCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, uso);
    test::TempBase base; // no connection files: nothing may be reached before the refusal
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child process finds its base folder through DUVUVOD_HOME, here the empty temporary
    // folder.
    env.insert(QStringLiteral("DUVUVOD_HOME"), base.path());
    p.setProcessEnvironment(env);
    p.start(test::programPath(), args);
    // Unlike ejecutar, a timeout here fails the test at once.
    QVERIFY(p.waitForFinished(60000));
    // Status 2 is the one every wrong command line must end with.
    QCOMPARE(p.exitCode(), 2);
    const QStringList lineas
        = rbi::test::programText(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expected text must be a whole line of stderr, not just part of one. Empty lines were
    // already dropped by SkipEmptyParts.
    QVERIFY2(lineas.contains(uso), qPrintable(lineas.join(QLatin1Char('\n'))));
    // Every refusal of the command line points to --help.
    QCOMPARE(lineas.last(), QStringLiteral("Use --help para ver las opciones."));
    // A refusal writes nothing to stdout.
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

void TestOpciones::parsing()
{
    // Parsed in-process. The nine strings give six arguments, because each option counts once
    // whether its value is joined by "=" or follows as the next string: --batch, --set=a=b, --set
    // c=d, --user=U, --click btn, and --documents "/tmp/x y".
    const cli::LineaDeOrdenes l = cli::leerLineaDeOrdenes(
        {"--batch", "--set=a=b", "--set", "c=d", "--user=U", "--click", "btn", "--documents", "/tmp/x y"});
    // --batch selects the Automatizacion mode.
    QCOMPARE(l.modo, cli::Automatizacion);
    QCOMPARE(l.argumentos.size(), 6);
    QCOMPARE(l.argumentos.at(1).valor, QStringLiteral("a=b")); // split at the first "="
    QCOMPARE(l.argumentos.at(2).valor, QStringLiteral("c=d"));
    QCOMPARE(l.valor(QStringLiteral("--user")), QStringLiteral("U"));
    // The value with a space stays whole because it arrives as one string.
    QCOMPARE(l.valor(QStringLiteral("--documents")), QStringLiteral("/tmp/x y"));
    QVERIFY(!l.tiene(QStringLiteral("--password")));
    // With no arguments at all the mode is Programa.
    QCOMPARE(cli::leerLineaDeOrdenes({}).modo, cli::Programa);
    QCOMPARE(cli::leerLineaDeOrdenes({"--describe", "mniX", "--json"}).valor("--describe"), QStringLiteral("mniX"));
    // The mode is Version even though "--nada" after it is not an option.
    QCOMPARE(cli::leerLineaDeOrdenes({"--version", "--nada"}).modo, cli::Version);
    // A value that looks like an option is still the value.
    QCOMPARE(cli::leerLineaDeOrdenes({"--batch", "--password", "--x--"}).valor("--password"), QStringLiteral("--x--"));
}

// The test process itself needs no GUI. The programs it starts run on the offscreen platform.
QTEST_GUILESS_MAIN(TestOpciones)
#include "tst_opciones.moc"
