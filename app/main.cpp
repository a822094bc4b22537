// Program start: the application, then the data module, the main window and
// the search dialog; the message loop runs until the main window closes.
//
//   reporteria-bi [--sql-log FILE]            the program
//   reporteria-bi --make-demo [--invoice-lines N]   builds the demo database
//   reporteria-bi --make-demo --server              loads it into the configured server
//   reporteria-bi --batch | --list | --describe ...  the automation mode (app/automation.h)
//   reporteria-bi --help | --version
//
// The options are read once against the program's option table
// (app/opciones.h); a wrong one ends the program with status 2.

#include "app/automation.h"
#include "app/cargademo.h"
#include "app/consola.h"
#include "app/iconoprograma.h"
#include "app/memoriatrabajo.h"
#include "app/menuprincipal.h"
#include "app/opciones.h"
#include "app/plataformasinventanas.h"
#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/messageboxes.h"
#include "data/messages.h"
#include "data/sqllog.h"
#include "demo/demodatabase.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <sqlite3.h>

namespace {

#ifdef RBI_PROGRAMA_DE_CONSOLA
constexpr bool kProgramaDeConsola = true;
#else
constexpr bool kProgramaDeConsola = false;
#endif

// Exceptions that escape an event handler reach the standard error box
// instead of ending the program.
class Aplicacion : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        bool resultado = false;
        rbi::guarded([&] { resultado = QApplication::notify(receiver, event); });
        return resultado;
    }
};

void imprimir(FILE *destino, const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), destino);
    std::fflush(destino);
}

int ejecutarPrograma(const rbi::cli::LineaDeOrdenes &linea)
{
    if (linea.tiene(QStringLiteral("--sql-log")))
        rbi::data::SqlLog::setFile(linea.valor(QStringLiteral("--sql-log")));
    rbi::registerAllWindows();
    // A person at the screen gets the last parameters and files back.
    rbi::memoria::setActiva(true);
    rbi::TFDataModulo modulo(false);
    rbi::guarded([&] { modulo.DataModuleCreate(); });
    rbi::TFMenuPrincipal principal;
    rbi::guarded([&] { principal.FormCreate(); });
    if (principal.terminar())
        return 0;
    // Without a window manager (a bare X server) maximising does nothing:
    // the frame is also given the whole screen.
    if (auto *pantalla = principal.screen())
        principal.setGeometry(pantalla->availableGeometry());
    principal.showMaximized();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList args = rbi::consola::argumentos(argc, argv);
    rbi::cli::LineaDeOrdenes linea;
    try {
        linea = rbi::cli::leerLineaDeOrdenes(args);
    } catch (const rbi::ErrorUso &e) {
        rbi::consola::preparar(kProgramaDeConsola, true);
        imprimir(stderr, QStringLiteral("uso: %1\n%2\n").arg(e.mensaje, rbi::cli::sugerenciaAyuda()));
        return 2;
    }
    rbi::consola::preparar(kProgramaDeConsola, linea.modo != rbi::cli::Programa);
    switch (linea.modo) {
    case rbi::cli::Ayuda:
        imprimir(stdout, rbi::cli::textoAyuda());
        return 0;
    case rbi::cli::Version:
        imprimir(stdout,
                 QStringLiteral("%1\nQt %2\nSQLite %3\n")
                     .arg(rbi::cli::nombreYVersion(), QString::fromLatin1(qVersion()),
                          QString::fromLatin1(sqlite3_libversion())));
        return 0;
    case rbi::cli::Demo: {
        // Building the demo needs no display.
        QCoreApplication app(argc, argv);
        if (linea.tiene(QStringLiteral("--server")))
            return rbi::cargarDemoEnServidor(args);
        return rbi::crearDemo(args);
    }
    default:
        break;
    }
    const bool automatico = linea.modo != rbi::cli::Programa;
    if (automatico)
        rbi::elegirPlataformaSinVentanas();

    Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reportería (BI)"));
    // Every window and dialog carries the program's icon. The automation
    // modes show no window and do not draw it (six sizes, half a millisecond).
    if (!automatico)
        QApplication::setWindowIcon(rbi::iconoPrograma());
    // Messages, errors and questions are shown in boxes (the automation mode
    // installs its own sink over them).
    rbi::installMessageBoxes();
    // The toolkit's own dialogs and buttons (Sí/No, Aceptar, the file and
    // print dialogs) speak Spanish, whatever the workstation's language.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::DominicanRepublic));
    // "qt_es.qm" is what windeployqt ships (and what the installer carries,
    // with the "qtbase_es.qm" it names); "qtbase_es.qm" alone is enough too.
    QTranslator traduccionQt;
    const QStringList carpetas{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    bool traducido = false;
    for (const QString &catalogo : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        for (const QString &carpeta : carpetas) {
            if (!traducido)
                traducido = traduccionQt.load(QLocale(QLocale::Spanish), catalogo, QStringLiteral("_"), carpeta);
        }
    }
    if (traducido)
        QApplication::installTranslator(&traduccionQt);

    if (automatico) {
        rbi::estiloSinIconos();
        return rbi::ejecutarAutomatizacion(args);
    }
    return ejecutarPrograma(linea);
}
