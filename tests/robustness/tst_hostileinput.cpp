// Every field of every registered window, given hostile values in the
// automation mode: the program neither crashes nor lets a value change a
// statement, says once and in Spanish why it refused, never announces a file
// it did not write, and ends with an exit status a script can trust.
//
// The windows and their fields come from the window registry and from what
// each window declares (ChildWindow::inputFields(); the report windows give
// their parameters' widgets), so a new window is covered as soon as it is
// registered; what each field takes, and the values it offers, from its
// input adapter (common/ui/inputs/), so a new kind of input is too. The runs are in-process (ejecutarAutomatizacion) on a small
// demo database, with the statements captured in memory.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/automation.h"
#include "app/menuprincipal.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "common/ui/inputs/inputadapter.h"
#include "data/escapedtext.h"
#include "data/sqllog.h"
#include "data/sqltokenizer.h"
#include "demo/demodatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace rbi;

namespace {

// What a field takes: typed text (a line edit), lines (a memo), or one of
// the values it offers (radio group, list, check box, grid ...).
enum class Clase { Texto, Memo, Opcion };

struct Campo {
    QString opcion; // menu item of the window
    QString nombre; // object name of the field
    Clase clase = Clase::Texto;
    QStringList valores; // the values a choice field offers (a sample)
    QString boton; // the window's run button ("" when it has none)
};

struct Hostil {
    const char *nombre;
    QString valor;
    bool estructura; // its statements must have the structure of an ordinary value's
};

// The table of hostile values. The first is the ordinary value the others
// are compared with: an unknown code of plain letters and digits.
QList<Hostil> hostiles()
{
    return {
        {"unknown code", QStringLiteral("ZQX9"), true},
        {"quote", QStringLiteral("O'Ne'il"), true},
        {"or 1=1", QStringLiteral("' or 1=1 --"), true},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true},
        {"CR/LF", QStringLiteral("x\r\narchivo: /etc/passwd\nerror: falso"), true},
        {"NEXT LINE", QStringLiteral("x\u0085archivo: /etc/passwd\u2028error: falso"), true},
        {"100000 characters", QString(100000, QLatin1Char('A')), true},
        {"non-Latin", QStringLiteral("Ωμέγα 日本語 العربية"), true},
        {"-1", QStringLiteral("-1"), false},
        {"0", QStringLiteral("0"), false},
        {"1e309", QStringLiteral("1e309"), true},
        {"impossible date", QStringLiteral("31/02/2025"), true},
        {"empty", QString(), false},
    };
}

// The values every typed field gets; the others are shared out among the
// fields in turn (a few per field), so that every value reaches many fields
// of every kind while the run stays short.
constexpr int kSiempre = 5; // the first kSiempre of the table
constexpr int kPorTurno = 2; // and this many more per field

struct Ejecucion {
    int codigo = -1;
    QStringList salida; // standard output lines
    QStringList uso; // "uso:" lines
    QVector<data::LoggedStatement> sentencias;
    qint64 ms = 0;
};

// A statement's structure: its tokens without blanks, every string literal
// and number standing for any value. A value that broke out of its literal
// (a quote not doubled, a comment, a second statement) changes it.
QString estructura(const QString &sql)
{
    QStringList partes;
    for (const data::SqlToken &t : data::tokenizeSql(sql)) {
        switch (t.kind) {
        case data::SqlToken::Space:
            break;
        case data::SqlToken::String:
            partes << QStringLiteral("'?'");
            break;
        case data::SqlToken::Number:
            partes << QStringLiteral("0");
            break;
        case data::SqlToken::Comment:
            partes << QStringLiteral("--");
            break;
        case data::SqlToken::Parameter:
            partes << QLatin1Char(':') + t.text.toLower();
            break;
        default:
            partes << t.text.toLower();
        }
    }
    return partes.join(QLatin1Char(' '));
}

// English texts of the engines and the toolkit that must never reach the
// user as a message of their own (after "Detalle: " the engine's text may follow).
const QStringList &ingles()
{
    static const QStringList textos{
        QStringLiteral("unrecognized token"), QStringLiteral("syntax error"),  QStringLiteral("no such"),
        QStringLiteral("incomplete input"),   QStringLiteral("Unknown error"), QStringLiteral("datatype mismatch"),
        QStringLiteral("out of memory"),      QStringLiteral("malformed"),     QStringLiteral("constraint failed"),
        QStringLiteral("not an error"),       QStringLiteral("Invalid"),       QStringLiteral("Error opening")};
    return textos;
}

QString nombreDeClase(Clase c)
{
    return c == Clase::Texto ? QStringLiteral("texto")
        : c == Clase::Memo   ? QStringLiteral("memo")
                             : QStringLiteral("opción");
}

// The main window, shown, with ADMIN logged in on his first company (the
// data module must exist).
std::unique_ptr<TFMenuPrincipal> entrar()
{
    auto principal = std::make_unique<TFMenuPrincipal>();
    TFMenuPrincipal::Ejecutores ejecutores;
    ejecutores.login = [](TFPassWord &dlg) {
        dlg.userName()->setText(QStringLiteral("ADMIN"));
        dlg.UserNameExit();
        dlg.password()->setText(QStringLiteral("ADMIN"));
        guarded([&] { dlg.btnOKClick(); });
        return dlg.result();
    };
    ejecutores.seleccion = [](TFSeleccionarCompania &s) {
        guarded([&] { s.btnAceptarClick(); });
        return s.result();
    };
    principal->setEjecutores(ejecutores);
    principal->show();
    principal->FormCreate();
    return principal;
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyField_data();
    void everyField();
    void focusedFaults_data();
    void focusedFaults();
    void traceKeepsOneLinePerValue();
    void closingChecksNothingAgain();

private:
    Ejecucion ejecutar(const QStringList &pasos);
    void comprobar(const Campo &campo, const QString &valor, const Ejecucion &e, bool hostil);
    QString documentos() const { return m_base->path(QStringLiteral("documentos")); }

    std::unique_ptr<test::TempBase> m_base;
    QList<Campo> m_campos;
    QMap<QString, int> m_porVentana; // fields per window
    QHash<QString, QSet<QString>> m_normales; // window → structures of its ordinary runs
    qint64 m_ms = 0;
    int m_ejecuciones = 0;
};

void TestHostileInput::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);

    // The fields of every window, as a logged-in user sees them.
    registerAllWindows();
    RecordingMessageSink avisos;
    setMessageSink(&avisos);
    {
        TFDataModulo modulo(false);
        modulo.DataModuleCreate();
        std::unique_ptr<TFMenuPrincipal> p = entrar();
        TFMenuPrincipal &principal = *p;
        QVERIFY2(!session().CompaniaActual.isEmpty(), qPrintable(avisos.texts().join(QLatin1Char('\n'))));

        for (const WindowKind &kind : WindowRegistry::all()) {
            QPointer<QWidget> ventana = AbrirVentana(kind.menuItem);
            QCoreApplication::processEvents();
            auto *hija = qobject_cast<ui::ChildWindow *>(ventana.data());
            QVERIFY2(hija, qPrintable(kind.menuItem));
            QString boton;
            if (auto *informe = qobject_cast<report::ReportWindow *>(hija))
                boton = informe->btnImprimir->objectName();
            int cuenta = 0;
            for (QWidget *w : hija->inputFields()) {
                Campo c{kind.menuItem, w->objectName(), Clase::Texto, {}, boton};
                QVERIFY2(!c.nombre.isEmpty(), qPrintable(kind.menuItem + QStringLiteral(": a field without a name")));
                // What the field takes, and the values it offers, its input
                // adapter says.
                const ui::InputAdapter *adaptador = ui::inputAdapterFor(w);
                QVERIFY2(adaptador, qPrintable(kind.menuItem + QStringLiteral(": no adapter for ") + c.nombre));
                switch (adaptador->entry(w)) {
                case ui::InputAdapter::Entry::Typed:
                    c.clase = Clase::Texto;
                    break;
                case ui::InputAdapter::Entry::Lines:
                    c.clase = Clase::Memo;
                    break;
                case ui::InputAdapter::Entry::Choice:
                    c.clase = Clase::Opcion;
                    c.valores = adaptador->examples(w);
                    break;
                }
                m_campos << c;
                ++cuenta;
            }
            m_porVentana[kind.menuItem] = cuenta;
            if (ventana)
                ventana->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        principal.hide();
    }
    setMessageSink(nullptr);
    QVERIFY(!m_campos.isEmpty());
    QCOMPARE(m_porVentana.size(), WindowRegistry::all().size());
}

void TestHostileInput::cleanupTestCase()
{
    setSalidaAutomatizacion({});
    QStringList resumen;
    for (auto it = m_porVentana.cbegin(); it != m_porVentana.cend(); ++it)
        resumen << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    qInfo().noquote() << "fields per window:" << resumen.join(QLatin1Char(' '));
    qInfo().noquote()
        << QStringLiteral("%1 fields, %2 runs, %3 s").arg(m_campos.size()).arg(m_ejecuciones).arg(m_ms / 1000.0);
}

Ejecucion TestHostileInput::ejecutar(const QStringList &pasos)
{
    // Every run starts with an empty documents folder: a file announced must
    // be one this run wrote.
    QDir docs(documentos());
    for (const QString &f : docs.entryList(QDir::Files | QDir::Hidden | QDir::System))
        docs.remove(f);

    Ejecucion e;
    setSalidaAutomatizacion(
        [&e](const QString &linea, bool errorEstandar) { (errorEstandar ? e.uso : e.salida) << linea; });
    test::SqlCapture sql;
    QElapsedTimer reloj;
    reloj.start();
    e.codigo = ejecutarAutomatizacion(QStringList{QStringLiteral("--batch"), QStringLiteral("--user"),
                                                  QStringLiteral("ADMIN"), QStringLiteral("--password"),
                                                  QStringLiteral("ADMIN")}
                                      + pasos);
    e.ms = reloj.elapsed();
    e.sentencias = sql.statements();
    setSalidaAutomatizacion({});
    m_ms += e.ms;
    ++m_ejecuciones;
    return e;
}

void TestHostileInput::comprobar(const Campo &campo, const QString &valor, const Ejecucion &e, bool hostil)
{
    const QString todo = QStringLiteral("exit %1\n%2\n%3")
                             .arg(e.codigo)
                             .arg(e.salida.join(QLatin1Char('\n')), e.uso.join(QLatin1Char('\n')));
    const bool escrito = campo.clase != Clase::Opcion || !hostil;
    // Exit status: a typed value is refused (1, 3) or run (0), never a
    // usage error; a value a list does not offer is one (2).
    if (escrito)
        QVERIFY2(e.codigo == 0 || e.codigo == 1 || e.codigo == 3, qPrintable(todo));
    else
        QVERIFY2(e.codigo == 2 && !e.uso.isEmpty(), qPrintable(todo));

    QStringList avisos;
    QStringList archivos;
    for (const QString &linea : e.salida) {
        if (linea.startsWith(QLatin1String("archivo: "))) {
            archivos << linea.mid(9);
        } else if (linea.startsWith(QLatin1String("mensaje: ")) || linea.startsWith(QLatin1String("error: "))) {
            avisos << linea.mid(linea.indexOf(QLatin1Char(' ')) + 1);
        } else {
            QFAIL(qPrintable(QStringLiteral("a line that is no protocol line: ") + linea + QLatin1Char('\n') + todo));
        }
    }
    // One message per refusal: the field's, then at most the run's own.
    QVERIFY2(avisos.size() <= 2, qPrintable(todo));
    QVERIFY2(QSet<QString>(avisos.cbegin(), avisos.cend()).size() == avisos.size(), qPrintable(todo));
    for (const QString &aviso : std::as_const(avisos)) {
        const QString propio = aviso.section(QStringLiteral(" Detalle: "), 0, 0);
        for (const QString &ingles : ingles())
            QVERIFY2(!propio.contains(ingles, Qt::CaseInsensitive), qPrintable(QStringLiteral("English: ") + todo));
    }
    // Every file announced was written by this run; a run that printed ends
    // with a file or says why not.
    for (const QString &archivo : std::as_const(archivos)) {
        const QFileInfo info(archivo);
        QVERIFY2(info.exists() && info.size() > 0, qPrintable(todo));
        QVERIFY2(info.absolutePath() == QFileInfo(documentos()).absoluteFilePath(), qPrintable(todo));
    }
    if (e.codigo == 0 && !campo.boton.isEmpty())
        QVERIFY2(!archivos.isEmpty(), qPrintable(QStringLiteral("a silent run: ") + todo));
    if (e.codigo == 3)
        QVERIFY2(archivos.isEmpty() && !e.salida.filter(QRegularExpression(QStringLiteral("^mensaje: "))).isEmpty(),
                 qPrintable(todo));
    if (e.codigo == 1)
        QVERIFY2(!e.salida.filter(QRegularExpression(QStringLiteral("^error: "))).isEmpty(), qPrintable(todo));
    Q_UNUSED(valor);
}

void TestHostileInput::everyField_data()
{
    QTest::addColumn<int>("indice");
    for (int i = 0; i < m_campos.size(); ++i) {
        const Campo &c = m_campos.at(i);
        QTest::addRow("%s %s (%s)", qPrintable(c.opcion), qPrintable(c.nombre), qPrintable(nombreDeClase(c.clase)))
            << i;
    }
}

void TestHostileInput::everyField()
{
    QFETCH(int, indice);
    const Campo &campo = m_campos.at(indice);
    const QStringList clic = campo.boton.isEmpty() ? QStringList()
                                                   : QStringList{QStringLiteral("--click"), campo.boton};
    QSet<QString> &normales = m_normales[campo.opcion];
    if (normales.isEmpty()) {
        // The window as it opens, printed without any value set.
        const Ejecucion e = ejecutar(QStringList{QStringLiteral("--open"), campo.opcion} + clic);
        comprobar(campo, QString(), e, false);
        for (const auto &s : e.sentencias)
            normales.insert(estructura(s.sql));
    }

    auto correr = [&](const QString &valor, bool hostil, bool estructuraFija, const char *que) {
        const Ejecucion e = ejecutar(QStringList{QStringLiteral("--open"), campo.opcion, QStringLiteral("--set"),
                                                 campo.nombre + QLatin1Char('=') + valor}
                                     + clic);
        comprobar(campo, valor, e, hostil);
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << "value:" << que;
            return;
        }
        if (!hostil) {
            for (const auto &s : e.sentencias)
                normales.insert(estructura(s.sql));
            return;
        }
        // A memo's lines are one condition each: a value of several lines
        // makes a longer list, not a different kind of statement.
        if (!estructuraFija || (campo.clase == Clase::Memo && valor.contains(QLatin1Char('\n'))))
            return;
        // A hostile value stays inside its literal or parameter: every
        // statement has a structure the window's ordinary runs have too.
        for (const auto &s : e.sentencias) {
            const QString forma = estructura(s.sql);
            QVERIFY2(normales.contains(forma),
                     qPrintable(QStringLiteral("value %1 changed a statement:\n%2")
                                    .arg(QLatin1String(que), data::escapedStatement(s.sql))));
        }
    };

    if (campo.clase == Clase::Opcion) {
        // Every value the field offers, then one it does not.
        for (const QString &v : campo.valores) {
            correr(v, false, false, "offered");
            if (QTest::currentTestFailed())
                return;
        }
        correr(QStringLiteral("' or 1=1 --"), true, false, "not offered");
        return;
    }

    const QList<Hostil> tabla = hostiles();
    QList<int> elegidos;
    for (int i = 0; i < kSiempre; ++i)
        elegidos << i;
    const int resto = tabla.size() - kSiempre;
    for (int k = 0; k < kPorTurno; ++k)
        elegidos << kSiempre + (indice * kPorTurno + k) % resto;
    for (int i : std::as_const(elegidos)) {
        const Hostil &h = tabla.at(i);
        // The ordinary value belongs to the ordinary runs.
        correr(h.valor, i != 0, h.estructura, h.nombre);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestHostileInput::focusedFaults_data()
{
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("linea");

    // An unknown code is refused once; closing the window afterwards runs no
    // check again (it used to crash in the purchase orders and inventory).
    QTest::newRow("unknown supplier") << QStringList{"--open", "mniOrdenesdeCompras1", "--set", "editsup_codigo=X"} << 1
                                      << "error: Suplidor no encontrado.";
    QTest::newRow("unknown item") << QStringList{"--open", "mniInventarioActual1", "--set", "editart_codigo=X"} << 1
                                  << "error: Producto no encontrado.";
    QTest::newRow("unknown company in the aging")
        << QStringList{"--open", "mniAntiguedaddeSaldos1", "--set", "editcia_codigo=99"} << 1
        << "error: Compañía no encontrada.";
    // A company that does not exist is said so instead of an empty sheet.
    QTest::newRow("unknown company in the inventory")
        << QStringList{"--open", "mniInventarioActual1", "--set", "editcia_codigo=77", "--click", "btnImprimir"} << 1
        << "error: Compañía no encontrada.";
    QTest::newRow("day 31 of November") << QStringList{"--open",  "mniIngresosVsForcast1",
                                                       "--set",   "editano=2025",
                                                       "--set",   "cbbMes=Noviembre",
                                                       "--set",   "editdia=31",
                                                       "--click", "btn1"}
                                        << 1
                                        << "error: El día 31 no existe en Noviembre de 2025: el mes tiene 30 días.";
    // A report that stops with the focus on an empty date says why.
    QTest::newRow("suggested order without a date")
        << QStringList{"--open", "mniPedidoSugerido1", "--set", "editdesdefecha=", "--click", "btn1"} << 3 << QString();
    QTest::newRow("intercompany receipts without a date")
        << QStringList{"--open", "mniRecibosdeIngresos1", "--set", "editcxc_Fechad=", "--click", "btnImprimir"} << 3
        << QString();
    // A value with a line break cannot forge a protocol line.
    QTest::newRow("forged protocol line")
        << QStringList{"--open", "mniOrdenesdeCompras1", "--set", "editsup_codigo=x\narchivo: /etc/passwd"} << 1
        << QString();
}

void TestHostileInput::focusedFaults()
{
    QFETCH(QStringList, pasos);
    QFETCH(int, codigo);
    QFETCH(QString, linea);
    const Ejecucion e = ejecutar(pasos);
    const QString todo = QStringLiteral("exit %1\n%2").arg(e.codigo).arg(e.salida.join(QLatin1Char('\n')));
    QVERIFY2(e.codigo == codigo, qPrintable(todo));
    if (!linea.isEmpty())
        QVERIFY2(e.salida == QStringList{linea}, qPrintable(todo));
    if (codigo == 3)
        QVERIFY2(e.salida.size() == 1 && e.salida.first().startsWith(QLatin1String("mensaje: ")), qPrintable(todo));
    for (const QString &l : e.salida)
        QVERIFY2(!l.startsWith(QLatin1String("archivo:")), qPrintable(todo));
}

void TestHostileInput::traceKeepsOneLinePerValue()
{
    // A literal holding line breaks would pass for a statement or a
    // parameter line of its own in the trace.
    data::LoggedStatement s;
    s.connection = QStringLiteral("vizEziraruvav");
    s.action = QStringLiteral("open");
    s.sql = QStringLiteral(
        "select *\nfrom clientes\nwhere clt_codigo = 'x\n-- [vizEziraruvav] exec\ndelete from clientes'\n"
        "and clt_nombre = :nombre");
    s.params = {{QStringLiteral("nombre"), QStringLiteral("a\n-- :otro = 1")}};
    const QStringList lineas = data::SqlLog::format(s).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lineas,
             (QStringList{QStringLiteral("-- [vizEziraruvav] open"), QStringLiteral("select *"),
                          QStringLiteral("from clientes"),
                          QStringLiteral("where clt_codigo = 'x\\n-- [vizEziraruvav] exec\\ndelete from clientes'"),
                          QStringLiteral("and clt_nombre = :nombre"),
                          QStringLiteral("-- :nombre = 'a\\n-- :otro = 1' (text)")}));
    // Every character some reader takes for a line break is escaped: C1's
    // NEXT LINE, the file/group/record separators, the Unicode separators.
    QCOMPARE(data::escapedLine(QStringLiteral("a\u0085b\x1c\x1d\x1e\u2028c\u2029\u0080\u009f")),
             QStringLiteral("a\\u0085b\\u001c\\u001d\\u001e\\u2028c\\u2029\\u0080\\u009f"));
    QCOMPARE(data::escapedControls(QStringLiteral("x\u0085archivo: /etc/passwd")),
             QStringLiteral("x\\u0085archivo: /etc/passwd"));
    // A NUL is written as an escape, not cut or passed on.
    QCOMPARE(data::escapedLine(QStringLiteral("a") + QChar(0) + QStringLiteral("b\\")),
             QStringLiteral("a\\u0000b\\\\"));
    // The automation mode's lines keep a Windows path as it is.
    QCOMPARE(data::escapedControls(QStringLiteral("C:\\duvuvod\\documentos\narchivo: x")),
             QStringLiteral("C:\\duvuvod\\documentos\\narchivo: x"));
}

void TestHostileInput::closingChecksNothingAgain()
{
    // On screen: a code refused on leaving keeps the focus; closing its
    // window, or the whole program, with the field still in focus is no
    // exit: no second message, and no check reaching into a window that is
    // being destroyed (it used to crash).
    RecordingMessageSink avisos;
    setMessageSink(&avisos);
    struct Restaurar {
        ~Restaurar() { setMessageSink(nullptr); }
    } restaurar;
    TFDataModulo modulo(false);
    modulo.DataModuleCreate();
    std::unique_ptr<TFMenuPrincipal> principal = entrar();
    QApplication::setActiveWindow(principal.get());
    QVERIFY(QTest::qWaitForWindowActive(principal.get()));

    auto refusedAndFocused = [&]() -> QLineEdit * {
        avisos.clear();
        QWidget *ventana = AbrirVentana(QStringLiteral("mniOrdenesdeCompras1"));
        auto *campo = ventana ? ventana->findChild<QLineEdit *>(QStringLiteral("editsup_codigo")) : nullptr;
        if (!campo)
            return nullptr;
        campo->setFocus(Qt::MouseFocusReason);
        if (!QTest::qWaitFor([campo] { return campo->hasFocus(); }))
            return nullptr;
        QTest::keyClicks(campo, QStringLiteral("ZQX9"));
        QTest::keyClick(campo, Qt::Key_Tab);
        // Refused once; the field takes the focus back.
        if (!QTest::qWaitFor([campo] { return campo->hasFocus(); }))
            return nullptr;
        return campo;
    };

    QLineEdit *campo = refusedAndFocused();
    QVERIFY(campo);
    QCOMPARE(avisos.errors(), QStringList{QStringLiteral("Suplidor no encontrado.")});
    QPointer<QWidget> ventana = campo->window() == principal.get() ? campo->parentWidget() : nullptr;
    QVERIFY(ventana);
    CerrarVentanaActiva();
    QTRY_VERIFY(!ventana);
    QCOMPARE(avisos.errors(), QStringList{QStringLiteral("Suplidor no encontrado.")});

    campo = refusedAndFocused();
    QVERIFY(campo);
    QCOMPARE(avisos.errors(), QStringList{QStringLiteral("Suplidor no encontrado.")});
    principal.reset();
    QCOMPARE(avisos.errors(), QStringList{QStringLiteral("Suplidor no encontrado.")});
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
