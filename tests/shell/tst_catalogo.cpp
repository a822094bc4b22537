// The catalogue of windows: every registered window has its menu entry, the
// identity and kind it was registered with, and is in every list generated
// from the declarations (the main menu, the demo's permission rows, the
// README's table of windows, the benchmark's list of outputs); the README's
// table (menu item, menu, kind, class, source, files, templates, tests) and
// bench/windows/salidas.tsv are the ones the code gives.
// RBI_UPDATE_CATALOGUE=1 writes both instead of comparing them.

#include "login/suiteprueba.h"
#include "testutil/testutil.h"

#include "app/cargademo.h"
#include "app/descubrimiento.h"
#include "app/menuarbol.h"
#include "app/menuprincipal.h"
#include "app/windowregistry.h"
#include "common/report/reportwindow.h"
#include "common/session.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace rbi;

namespace {

const QString kInicio = QStringLiteral("<!-- catalogo:inicio -->");
const QString kFin = QStringLiteral("<!-- catalogo:fin -->");

QString raiz()
{
    return QDir(test::sourceDir() + QStringLiteral("/..")).canonicalPath() + QLatin1Char('/');
}

QString leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file below the folders, relative to the root, with its text.
QList<QPair<QString, QString>> archivos(const QStringList &carpetas, const QStringList &filtros)
{
    QList<QPair<QString, QString>> out;
    for (const QString &carpeta : carpetas) {
        QDirIterator it(raiz() + carpeta, filtros, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            out.append({ruta.mid(raiz().size()), leer(ruta)});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString rutaBanco()
{
    return raiz() + QStringLiteral("bench/windows/salidas.tsv");
}

// The menu path of an item ("Cuentas por Cobrar > Antiguedad de Saldos Clientes").
QString rutaMenu(const QString &item)
{
    for (const MenuItem &top : menuTree()) {
        if (top.name == item)
            return top.caption;
        for (const MenuItem &e : top.entries)
            if (e.name == item)
                return top.caption + QStringLiteral(" > ") + e.caption;
    }
    return QString();
}

QList<WindowKind> ventanasOrdenadas()
{
    QList<WindowKind> ventanas = WindowRegistry::all();
    std::sort(ventanas.begin(), ventanas.end(),
              [](const WindowKind &a, const WindowKind &b) { return a.menuItem < b.menuItem; });
    return ventanas;
}

// The table of windows the code gives, one row per registered window in
// menu item order.
QString catalogo()
{
    const auto fuentes = archivos({QStringLiteral("app"), QStringLiteral("common"), QStringLiteral("reports")},
                                  {QStringLiteral("*.h")});
    const auto pruebas = archivos({QStringLiteral("tests")}, {QStringLiteral("*.cpp")});
    QStringList filas{
        QStringLiteral("| menu item | menu | kind | window class | source | writes | templates | tests |"),
        QStringLiteral("|---|---|---|---|---|---|---|---|")};
    for (const WindowKind &k : ventanasOrdenadas()) {
        QString fuente;
        const QRegularExpression declaracion(QStringLiteral("\\bclass %1\\b[^;]*\\{").arg(k.className));
        for (const auto &[ruta, texto] : fuentes)
            if (fuente.isEmpty() && declaracion.match(texto).hasMatch())
                fuente = ruta.chopped(2) + QStringLiteral(".cpp");
        QStringList plantillas;
        for (const ui::WindowOutput &o : k.outputs) {
            QString nombre = o.templateName.section(QLatin1Char('/'), -1);
            if (nombre.endsWith(QLatin1String(".xls")))
                nombre += QLatin1Char('x');
            if (!nombre.isEmpty() && !plantillas.contains(nombre))
                plantillas << nombre;
        }
        plantillas.sort();
        QStringList usan;
        const QRegularExpression nombrada(QStringLiteral("\\b(%1|%2)\\b").arg(k.className, k.menuItem));
        for (const auto &[ruta, texto] : pruebas)
            if (nombrada.match(texto).hasMatch())
                usan << ruta;
        QStringList escribe = escribeVentana(k.menuItem);
        escribe.replaceInStrings(QStringLiteral("{ventana}"), k.objectName);
        filas << QStringLiteral("| `%1` | %2 | %3 | `%4` | %5 | %6 | %7 | %8 |")
                     .arg(k.menuItem, rutaMenu(k.menuItem),
                          k.report ? QStringLiteral("reporte") : QStringLiteral("planificación"), k.className,
                          fuente.isEmpty() ? QStringLiteral("?") : fuente, escribe.join(QStringLiteral(", ")),
                          plantillas.isEmpty() ? QStringLiteral("—") : plantillas.join(QStringLiteral(", ")),
                          usan.isEmpty() ? QStringLiteral("—") : usan.join(QStringLiteral(", ")));
    }
    return filas.join(QLatin1Char('\n'));
}

// The benchmark's list: one line per declared output of every report
// window, tab-separated: menu item, output button, file (or "PDF"), the
// --set steps that choose it (";"-separated).
QString listaBanco(const QHash<QString, QString> &botones)
{
    QStringList lineas;
    for (const WindowKind &k : ventanasOrdenadas())
        for (const ui::WindowOutput &o : k.outputs)
            lineas << QStringList{k.menuItem, botones.value(k.menuItem), o.band() ? QStringLiteral("PDF") : o.fileName,
                                  o.settings.join(QLatin1Char(';'))}
                          .join(QLatin1Char('\t'));
    return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Whether the file at `ruta` holds `esperado`; writes it there instead when
// RBI_UPDATE_CATALOGUE=1.
bool alDia(const QString &ruta, const QString &esperado)
{
    if (qEnvironmentVariableIntValue("RBI_UPDATE_CATALOGUE") == 1) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && f.write(esperado.toUtf8()) == esperado.toUtf8().size();
    }
    return leer(ruta) == esperado;
}

} // namespace

class TestCatalogo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void everyWindowHasItsEntryAndIdentity();
    void menuPlacesAreSound();
    void readmeTableIsTheCodes();
    void benchListIsTheCodes();
    void everyWindowInEveryList(); // after the two above, which write the lists when asked

private:
    QHash<QString, QString> m_botones; // a report window's output button
};

void TestCatalogo::everyWindowHasItsEntryAndIdentity()
{
    test::SuitePrueba suite;
    session().CompaniaActual = QStringLiteral("01");
    session().LocalidadActual = QStringLiteral("01");
    session().UsuarioActual = QStringLiteral("ADMIN");
    TFMenuPrincipal principal;
    QVERIFY(!WindowRegistry::all().isEmpty());
    for (const WindowKind &k : WindowRegistry::all()) {
        QAction *entrada = principal.entradaMenu(k.menuItem);
        QVERIFY2(entrada, qPrintable(QStringLiteral("sin entrada de menú: ") + k.menuItem));
        QVERIFY2(entrada->isEnabled(), qPrintable(k.menuItem));
        std::unique_ptr<QWidget> w;
        QVERIFY2(guarded([&] { w.reset(k.create(nullptr)); }) && w, qPrintable(k.menuItem));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(w->objectName(), k.objectName);
        QCOMPARE(w->windowTitle(), k.caption);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1), k.className);
        // Declared a report exactly when it is one: the automation mode and
        // --describe look for its output button.
        auto *informe = qobject_cast<report::ReportWindow *>(w.get());
        QVERIFY2(k.report == (informe != nullptr), qPrintable(k.menuItem));
        QVERIFY2(k.report ? !k.outputs.isEmpty() && k.tables.isEmpty() : k.outputs.isEmpty() && !k.tables.isEmpty(),
                 qPrintable(k.menuItem));
        if (informe)
            m_botones.insert(k.menuItem, informe->btnImprimir->objectName());
    }
}

void TestCatalogo::menuPlacesAreSound()
{
    QVERIFY2(menuFaults().isEmpty(), qPrintable(menuFaults().join(u'\n')));
    // The main menu as the permissions list it: every top item before its
    // entries, each entry one level below.
    const QList<MenuRow> filas = menuRows();
    QVERIFY(!filas.isEmpty());
    QCOMPARE(filas.constFirst().level, 0);
    QCOMPARE(filas.constLast().name, QStringLiteral("Salir1"));
}

// A window missing from any list generated from the declarations is one a
// user cannot reach, a demo user cannot see, or one nobody measures.
void TestCatalogo::everyWindowInEveryList()
{
    QStringList demo;
    for (const demo::MenuOption &o : opcionesDemo().menu)
        demo << o.name;
    const QString readme = leer(raiz() + QStringLiteral("README.md"));
    const QString banco = leer(rutaBanco());
    for (const WindowKind &k : WindowRegistry::all()) {
        QVERIFY2(!rutaMenu(k.menuItem).isEmpty(), qPrintable(QStringLiteral("fuera del menú: ") + k.menuItem));
        QVERIFY2(demo.contains(k.menuItem),
                 qPrintable(QStringLiteral("sin fila de permisos en la demostración: ") + k.menuItem));
        QVERIFY2(readme.contains(QStringLiteral("\n| `%1` |").arg(k.menuItem)),
                 qPrintable(QStringLiteral("fuera del catálogo del README: ") + k.menuItem));
        QVERIFY2(!escribeVentana(k.menuItem).isEmpty(), qPrintable(k.menuItem));
        if (k.report)
            QVERIFY2(banco.contains(k.menuItem + QLatin1Char('\t')),
                     qPrintable(QStringLiteral("fuera de la lista del banco de pruebas: ") + k.menuItem));
    }
}

void TestCatalogo::benchListIsTheCodes()
{
    QVERIFY(!m_botones.isEmpty());
    const QString esperado = listaBanco(m_botones);
    QVERIFY2(alDia(rutaBanco(), esperado),
             "bench/windows/salidas.tsv no es la del código: ejecute esta prueba con RBI_UPDATE_CATALOGUE=1");
}

void TestCatalogo::readmeTableIsTheCodes()
{
    const QString ruta = raiz() + QStringLiteral("README.md");
    QString readme = leer(ruta);
    const int inicio = readme.indexOf(kInicio);
    const int fin = readme.indexOf(kFin);
    QVERIFY2(inicio >= 0 && fin > inicio, "README.md sin el bloque del catálogo");
    const QString esperado = catalogo();
    // Every source, template and test named exists.
    for (const QString &fila : esperado.split(QLatin1Char('\n')).mid(2)) {
        const QStringList celdas = fila.split(QStringLiteral(" | "));
        QVERIFY2(QFileInfo::exists(raiz() + celdas.at(4)), qPrintable(fila));
        if (celdas.at(6) != QStringLiteral("—"))
            for (const QString &p : celdas.at(6).split(QStringLiteral(", ")))
                QVERIFY2(QFileInfo::exists(raiz() + QStringLiteral("templates/") + p), qPrintable(fila));
    }
    const QString actual = readme.mid(inicio + kInicio.size(), fin - inicio - kInicio.size()).trimmed();
    if (qEnvironmentVariableIntValue("RBI_UPDATE_CATALOGUE") == 1) {
        readme.replace(inicio + kInicio.size(), fin - inicio - kInicio.size(),
                       QLatin1Char('\n') + esperado + QLatin1Char('\n'));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(readme.toUtf8());
        return;
    }
    QVERIFY2(actual == esperado,
             "El catálogo de ventanas del README no es el del código: ejecute esta prueba con RBI_UPDATE_CATALOGUE=1");
}

QTEST_MAIN(TestCatalogo)
#include "tst_catalogo.moc"
