// The keyboard and the remembered work in the main window, over every
// registered window on a small demo database:
//  - Alt with a letter that a child window underlines is the window's (its
//    button pressed, its field focused): no menu opens, no window closes or
//    opens; a letter the window does not underline still opens its menu;
//  - Enter presses the focused button; the common actions have keys shown
//    in the menu "Acciones";
//  - the company dialog's list takes the focus and Enter chooses the row;
//  - each window's last parameters come back for the same user (not for
//    another), "Limpiar" returns to the defaults, a first opening has them;
//  - written files are the user's recent files, the last one a key away.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/memoriatrabajo.h"
#include "app/menuprincipal.h"
#include "app/parametrosventana.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/ui/childwindow.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/mnemonics.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
#include "demo/demodatabase.h"
#include "output/outputservices.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace rbi;

namespace {

Qt::Key teclaDe(QChar letra)
{
    if (letra.isDigit())
        return Qt::Key(Qt::Key_0 + (letra.unicode() - '0'));
    return Qt::Key(Qt::Key_A + (letra.toLower().unicode() - 'a'));
}

void liberarCerradas()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The window's buttons count their clicks instead of doing their work (a
// report would run).
int *contarClics(QWidget *ventana)
{
    auto *clics = new int(0);
    auto *dueno = new QObject(ventana);
    QObject::connect(dueno, &QObject::destroyed, [clics] { delete clics; });
    for (QPushButton *b : ventana->findChildren<QPushButton *>()) {
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QAbstractButton::clicked, dueno, [clics] { ++*clics; });
    }
    return clics;
}

// The field a window's keyboard starts on (the window itself without one).
QWidget *primerCampo(QWidget *ventana)
{
    if (auto *informe = qobject_cast<report::ReportWindow *>(ventana); informe && informe->firstField())
        return informe->firstField();
    if (auto *hija = qobject_cast<ui::ChildWindow *>(ventana))
        for (QWidget *campo : hija->inputFields())
            if (campo->isEnabled() && campo->isVisible())
                return campo;
    return ventana;
}

} // namespace

class TestTeclado : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void mnemonicsBelongToTheWindow();
    void menuLettersStillOpenTheirMenus();
    void enterPressesTheFocusedButton();
    void commonActionsHaveKeys();
    void companyListTakesFocusAndEnterChooses();
    void parametersComeBack();
    void parametersOfEveryWindowComeBack();
    void recentFiles();

private:
    QWidget *abrir(const QString &menuItem);

    std::unique_ptr<test::TempBase> m_base;
    std::unique_ptr<test::MessageCapture> m_avisos;
    std::unique_ptr<TFDataModulo> m_modulo;
    std::unique_ptr<TFMenuPrincipal> m_principal;
    QStringList m_abiertos; // files the spreadsheet application was asked to open
};

void TestTeclado::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
    m_avisos = std::make_unique<test::MessageCapture>();
    output::setSpreadsheetLauncher([this](const QString &path) {
        m_abiertos << path;
        return true;
    });
    registerAllWindows();
    m_modulo = std::make_unique<TFDataModulo>(false);
    m_modulo->DataModuleCreate();
    m_principal = std::make_unique<TFMenuPrincipal>();
    TFMenuPrincipal::Ejecutores ejecutores;
    ejecutores.login = [](TFPassWord &login) {
        login.userName()->setText(QStringLiteral("ADMIN"));
        login.UserNameExit();
        login.password()->setText(QStringLiteral("ADMIN"));
        guarded([&] { login.btnOKClick(); });
        return login.result();
    };
    ejecutores.seleccion = [](TFSeleccionarCompania &s) {
        s.btnAceptarClick();
        return s.result();
    };
    m_principal->setEjecutores(ejecutores);
    m_principal->resize(1200, 800);
    m_principal->show();
    m_principal->FormCreate();
    QApplication::setActiveWindow(m_principal.get());
    QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
    QVERIFY2(m_avisos->sink.errors().isEmpty(), qPrintable(m_avisos->sink.errors().join(u'\n')));
}

void TestTeclado::cleanupTestCase()
{
    memoria::setActiva(false);
    m_principal.reset();
    m_modulo.reset();
    output::setSpreadsheetLauncher({});
    m_avisos.reset();
}

void TestTeclado::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    for (QMdiSubWindow *sub : m_principal->areaVentanas()->subWindowList())
        sub->close();
    liberarCerradas();
    memoria::setActiva(false);
}

QWidget *TestTeclado::abrir(const QString &menuItem)
{
    QWidget *ventana = AbrirVentana(menuItem);
    QApplication::setActiveWindow(m_principal.get());
    QCoreApplication::processEvents();
    return ventana;
}

void TestTeclado::mnemonicsBelongToTheWindow()
{
    int pulsadas = 0;
    for (const WindowKind &k : WindowRegistry::all()) {
        QPointer<QWidget> ventana = abrir(k.menuItem);
        QVERIFY2(ventana, qPrintable(k.menuItem));
        int *clics = contarClics(ventana);
        const QList<QChar> letras = ui::mnemonicLetters(ventana);
        for (QChar letra : letras) {
            const QString donde = k.menuItem + QStringLiteral(" Alt+") + letra;
            QWidget *campo = primerCampo(ventana);
            campo->setFocus();
            QCoreApplication::processEvents();
            const QList<QWidget *> objetivos = ui::mnemonicTargets(ventana, letra);
            const int antes = *clics;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : campo, teclaDe(letra),
                            Qt::AltModifier);
            QCoreApplication::processEvents();
            ++pulsadas;
            QVERIFY2(!QApplication::activePopupWidget(), qPrintable(donde + QStringLiteral(": a menu opened")));
            QVERIFY2(ventana && ventana->isVisible(), qPrintable(donde + QStringLiteral(": the window closed")));
            QCOMPARE(m_principal->areaVentanas()->subWindowList().size(), 1);
            QVERIFY2(m_principal->isVisible(), qPrintable(donde));
            if (objetivos.size() == 1 && qobject_cast<QPushButton *>(objetivos.first()))
                QVERIFY2(*clics == antes + 1, qPrintable(donde + QStringLiteral(": the button was not pressed")));
            else
                QVERIFY2(ventana->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(donde + QStringLiteral(": the focus left the window")));
        }
        ventana->close();
        liberarCerradas();
    }
    QVERIFY(pulsadas > 27);
}

void TestTeclado::menuLettersStillOpenTheirMenus()
{
    // A letter the window does not underline is the menu bar's.
    QWidget *ventana = abrir(QStringLiteral("mniAntiguedaddeSaldos1"));
    QAction *facturacion = m_principal->entradaMenu(QStringLiteral("mniFacturacin1"));
    QVERIFY(facturacion);
    const QChar letra = ui::mnemonicLetter(facturacion->text());
    QVERIFY(!letra.isNull());
    QVERIFY(ui::mnemonicTargets(ventana, letra).isEmpty());
    primerCampo(ventana)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), teclaDe(letra), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget(), facturacion->menu());
    QApplication::activePopupWidget()->close();

    // F10 takes the keyboard to the menu bar, whatever the window underlines.
    primerCampo(ventana)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(m_principal->MainMenu1()->activeAction());
    QTest::keyClick(m_principal->MainMenu1(), Qt::Key_Escape);
}

void TestTeclado::enterPressesTheFocusedButton()
{
    auto *ventana = qobject_cast<report::ReportWindow *>(abrir(QStringLiteral("mniAntiguedaddeSaldos1")));
    QVERIFY(ventana);
    int *clics = contarClics(ventana);
    ventana->btnLimpiar->setFocus();
    QTest::keyClick(ventana->btnLimpiar, Qt::Key_Return);
    QCOMPARE(*clics, 1);
    QTest::keyClick(ventana->btnLimpiar, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(*clics, 2);
    // In a plain field Enter still moves on, as Tab does.
    QWidget *campo = primerCampo(ventana);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != campo);
    QCOMPARE(*clics, 2);
}

void TestTeclado::commonActionsHaveKeys()
{
    // The keys, as the menu shows them.
    const QList<QPair<const char *, QKeySequence>> teclas{
        {"accImprimir", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"accBuscar", QKeySequence(Qt::Key_F3)},
        {"accCompania", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"accUltimoArchivo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
    };
    QMenu *acciones = m_principal->menuAcciones();
    QVERIFY(acciones);
    QVERIFY(acciones->menuAction()->isVisible());
    for (const auto &[nombre, tecla] : teclas) {
        auto *accion = acciones->findChild<QAction *>(QLatin1String(nombre));
        QVERIFY2(accion, nombre);
        QCOMPARE(accion->shortcut(), tecla);
        QVERIFY(accion->isShortcutVisibleInContextMenu());
    }

    // Ctrl+P presses the active report window's "Imprimir".
    auto *ventana = qobject_cast<report::ReportWindow *>(abrir(QStringLiteral("mniAntiguedaddeSaldos1")));
    int *clics = contarClics(ventana);
    QWidget *campo = primerCampo(ventana);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(*clics, 1);

    // F3 searches only in a field that has a list to search.
    auto *buscar = acciones->findChild<QAction *>(QStringLiteral("accBuscar"));
    QLineEdit *codigo = ventana->findChild<QLineEdit *>(QStringLiteral("editcia_codigo"));
    QVERIFY(codigo && ui::hasSearchMarker(codigo));
    codigo->setFocus();
    QTRY_VERIFY(buscar->isEnabled());
    ventana->btnLimpiar->setFocus();
    QTRY_VERIFY(!buscar->isEnabled());
    // Ctrl+Shift+E is there when the company can change.
    QCOMPARE(acciones->findChild<QAction *>(QStringLiteral("accCompania"))->isEnabled(),
             m_principal->spCiaLoc()->isEnabled());
}

void TestTeclado::companyListTakesFocusAndEnterChooses()
{
    data::DataSet &companias = dm().qry_companias;
    const QString antes = session().CompaniaActual;
    {
        TFSeleccionarCompania dialogo(m_principal.get());
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogo));
        QTRY_COMPARE(dialogo.focusWidget(), static_cast<QWidget *>(dialogo.DBGrid1()));
        QVERIFY(companias.recordCount() > 1);
        // On the last company, Enter chooses it: it neither walks nor wraps
        // to the first.
        companias.last();
        const QString ultima = companias.fieldByName(QStringLiteral("cia_codigo")).asString();
        QTest::keyClick(dialogo.DBGrid1(), Qt::Key_Return);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QVERIFY(!dialogo.isVisible());
        QCOMPARE(session().CompaniaActual, ultima);
    }
    // Back to the company the other tests expect.
    companias.locate(QStringLiteral("cia_codigo"), antes);
    QCOMPARE(session().CompaniaActual, antes);
}

void TestTeclado::parametersComeBack()
{
    QFile::remove(memoria::archivo());
    memoria::setActiva(true);
    const QString item = QStringLiteral("mniAntiguedaddeSaldos1");

    // A first opening has the window's defaults.
    QPointer<QWidget> ventana = abrir(item);
    const memoria::Valores iniciales = valoresDeVentana(ventana);
    QVERIFY(!iniciales.isEmpty());

    auto *cia = ventana->findChild<QLineEdit *>(QStringLiteral("editcia_codigo"));
    cia->setText(QStringLiteral("02"));
    QVERIFY(ui::runOnExit(cia));
    // A long name shows its beginning.
    auto *descripcion = ventana->findChild<QLineEdit *>(QStringLiteral("editcompania"));
    QVERIFY(descripcion && !descripcion->text().isEmpty());
    QCOMPARE(descripcion->cursorPosition(), 0);
    QCOMPARE(descripcion->toolTip(), descripcion->text());
    for (auto *grupo : ventana->findChildren<ui::RadioGroup *>())
        if (grupo->isEnabled() && grupo->count() > 1) {
            grupo->button(grupo->count() - 1)->click();
            break;
        }
    const memoria::Valores elegidos = valoresDeVentana(ventana);
    QVERIFY(elegidos != iniciales);
    ventana->close();
    liberarCerradas();
    QVERIFY(QFile::exists(memoria::archivo()));

    // Reopened: the same values, said in the status bar.
    ventana = abrir(item);
    QCOMPARE(valoresDeVentana(ventana), elegidos);
    QVERIFY(m_principal->findChild<QLabel *>(QStringLiteral("lblAviso"))->text().contains(QStringLiteral("Limpiar")));
    // "Limpiar" returns to the defaults.
    qobject_cast<report::ReportWindow *>(ventana.data())->btnLimpiar->click();
    QCOMPARE(valoresDeVentana(ventana), iniciales);
    ventana->close();
    liberarCerradas();

    // Another user does not get them.
    const QString usuario = session().UsuarioActual;
    session().UsuarioActual = QStringLiteral("OTRO");
    ventana = abrir(item);
    QCOMPARE(valoresDeVentana(ventana), iniciales);
    ventana->close();
    liberarCerradas();
    session().UsuarioActual = usuario;

    // Without the memory (the automation mode) a window opens as designed.
    memoria::setActiva(false);
    ventana = abrir(item);
    QCOMPARE(valoresDeVentana(ventana), iniciales);
}

void TestTeclado::parametersOfEveryWindowComeBack()
{
    QFile::remove(memoria::archivo());
    memoria::setActiva(true);
    for (const WindowKind &k : WindowRegistry::all()) {
        if (!k.report)
            continue;
        QPointer<QWidget> ventana = abrir(k.menuItem);
        // Each option group at its last item, each check box the other way.
        for (auto *grupo : ventana->findChildren<ui::RadioGroup *>())
            if (grupo->isEnabled() && grupo->count() > 1 && grupo->button(grupo->count() - 1)->isEnabled())
                grupo->button(grupo->count() - 1)->click();
        for (auto *casilla : ventana->findChildren<QCheckBox *>())
            if (casilla->isEnabled() && !qobject_cast<ui::DataGrid *>(casilla->parentWidget()))
                casilla->click();
        const memoria::Valores elegidos = valoresDeVentana(ventana);
        ventana->close();
        liberarCerradas();
        ventana = abrir(k.menuItem);
        QVERIFY2(valoresDeVentana(ventana) == elegidos, qPrintable(k.menuItem));
        ventana->close();
        liberarCerradas();
    }
}

void TestTeclado::recentFiles()
{
    QFile::remove(memoria::archivo());
    memoria::setActiva(true);
    QStringList escritos;
    for (const char *nombre : {"primero.xlsx", "segundo.pdf", "tercero.xlsx"})
        escritos << m_base->writeFile(QStringLiteral("documentos/") + QLatin1String(nombre), QStringLiteral("x"));
    for (const QString &path : std::as_const(escritos))
        output::announceWrittenFile(path);
    output::announceWrittenFile(escritos.first()); // written again: first again, once

    const QStringList esperados{escritos[0], escritos[2], escritos[1]};
    QStringList nativos;
    for (const QString &path : esperados)
        nativos << QDir::toNativeSeparators(path);
    QCOMPARE(memoria::archivosRecientes(session().UsuarioActual), nativos);
    QCOMPARE(m_principal->ultimoArchivo(), nativos.first());
    const QList<QAction *> lista = m_principal->menuRecientes()->actions();
    QCOMPARE(lista.size(), 3);
    QVERIFY(lista.first()->text().endsWith(QStringLiteral("primero.xlsx")));
    QVERIFY(lista.last()->text().endsWith(QStringLiteral("segundo.pdf")));

    // Ctrl+Shift+A opens the last file in the spreadsheet application.
    m_abiertos.clear();
    QTest::keyClick(m_principal.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_abiertos, QStringList{nativos.first()});

    // Another session of the same user finds them; a file gone is said.
    QFile::remove(escritos[0]);
    m_avisos->sink.clear();
    guarded([this] { m_principal->abrirUltimoArchivo(); });
    QCOMPARE(m_avisos->sink.errors().size(), 1);
    QVERIFY(m_avisos->sink.errors().first().contains(QStringLiteral("primero.xlsx")));
}

QTEST_MAIN(TestTeclado)
#include "tst_teclado.moc"
