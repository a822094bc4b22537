// The catalogue of windows: every registered window has its menu entry and
// the identity it was registered with, and the README's table of windows
// (menu item, class, source, templates, tests) is the one the code gives.
// RBI_UPDATE_CATALOGUE=1 writes the table into the README instead of
// comparing it.

#include "login/suiteprueba.h"
#include "testutil/testutil.h"

#include "app/menuprincipal.h"
#include "app/windowregistry.h"
#include "common/session.h"

#include <QDirIterator>
#include <QFile>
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

// The table of windows the code gives, one row per registered window in
// menu item order.
QString catalogo()
{
    const auto fuentes = archivos({QStringLiteral("app"), QStringLiteral("common"), QStringLiteral("reports")},
                                  {QStringLiteral("*.h")});
    const auto pruebas = archivos({QStringLiteral("tests")}, {QStringLiteral("*.cpp")});
    QList<WindowKind> ventanas = WindowRegistry::all();
    std::sort(ventanas.begin(), ventanas.end(),
              [](const WindowKind &a, const WindowKind &b) { return a.menuItem < b.menuItem; });
    QStringList filas{QStringLiteral("| menu item | window class | source | templates | tests |"),
                      QStringLiteral("|---|---|---|---|---|")};
    static const QRegularExpression plantilla(QStringLiteral("\\bt_[a-z0-9_]+\\.xlsx?\\b"));
    for (const WindowKind &k : std::as_const(ventanas)) {
        QString fuente;
        const QRegularExpression declaracion(QStringLiteral("\\bclass %1\\b[^;]*\\{").arg(k.className));
        for (const auto &[ruta, texto] : fuentes)
            if (fuente.isEmpty() && declaracion.match(texto).hasMatch())
                fuente = ruta.chopped(2) + QStringLiteral(".cpp");
        QStringList plantillas;
        for (auto it = plantilla.globalMatch(leer(raiz() + fuente)); it.hasNext();) {
            QString nombre = it.next().captured();
            if (nombre.endsWith(QLatin1String(".xls")))
                nombre += QLatin1Char('x');
            if (!plantillas.contains(nombre))
                plantillas << nombre;
        }
        plantillas.sort();
        QStringList usan;
        const QRegularExpression nombrada(QStringLiteral("\\b(%1|%2)\\b").arg(k.className, k.menuItem));
        for (const auto &[ruta, texto] : pruebas)
            if (nombrada.match(texto).hasMatch())
                usan << ruta;
        filas << QStringLiteral("| `%1` | `%2` | %3 | %4 | %5 |")
                     .arg(k.menuItem, k.className, fuente.isEmpty() ? QStringLiteral("?") : fuente,
                          plantillas.isEmpty() ? QStringLiteral("—") : plantillas.join(QStringLiteral(", ")),
                          usan.isEmpty() ? QStringLiteral("—") : usan.join(QStringLiteral(", ")));
    }
    return filas.join(QLatin1Char('\n'));
}

} // namespace

class TestCatalogo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void everyWindowHasItsEntryAndIdentity();
    void readmeTableIsTheCodes();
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
    }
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
        QVERIFY2(QFileInfo::exists(raiz() + celdas.at(2)), qPrintable(fila));
        if (celdas.at(3) != QStringLiteral("—"))
            for (const QString &p : celdas.at(3).split(QStringLiteral(", ")))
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
