#include "app/automation.h"

#include "app/descubrimiento.h"
#include "app/menuprincipal.h"
#include "app/password.h"
#include "app/plataformasinventanas.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/busqueda.h"
#include "common/datamodulo.h"
#include "common/permisosmenu.h"
#include "common/report/reportwindow.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/inputs/inputadapter.h"
#include "data/escapedtext.h"
#include "data/messages.h"
#include "data/paths.h"
#include "data/sqllog.h"
#include "output/outputservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <thread>

namespace rbi {

namespace {

SalidaAutomatizacion &salidaInstalada()
{
    static SalidaAutomatizacion salida;
    return salida;
}

// One line of the protocol. Its control characters are escaped
// (data::escapedControls): a value typed with a line break cannot start a
// line of its own ("archivo: ...") that a script reading the output would
// trust. Backslashes stay: a Windows path reads as it is.
void escribir(FILE *destino, const QString &linea)
{
    const QString escapada = data::escapedControls(linea);
    if (const SalidaAutomatizacion &salida = salidaInstalada()) {
        salida(escapada, destino == stderr);
        return;
    }
    const QByteArray bytes = (escapada + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), destino);
    std::fflush(destino);
}

// A dialog that a window opens modally would wait for a person forever: in
// the automation mode it is reported and closed.
class CierreDeDialogos : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialogo = qobject_cast<QDialog *>(watched); dialogo && dialogo->isModal()) {
                showError(QStringLiteral("Diálogo no disponible en modo automático: %1").arg(dialogo->windowTitle()));
                QPointer<QDialog> p = dialogo;
                QTimer::singleShot(0, dialogo, [p] {
                    if (p)
                        p->reject();
                });
            }
        }
        return false;
    }
};

QWidget *buscarWidget(QWidget *ventana, QWidget *principal, const QString &nombre)
{
    if (ventana) {
        if (ventana->objectName() == nombre)
            return ventana;
        if (auto *w = ventana->findChild<QWidget *>(nombre))
            return w;
    }
    return principal ? principal->findChild<QWidget *>(nombre) : nullptr;
}

// An answer of --list or --describe: several lines, written as they are.
void responder(const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// --documents: the folder is created when missing and must take a file; the
// run's outputs go there. The refusal, or "" when the folder is ready.
QString prepararCarpetaDocumentos(const QString &carpeta)
{
    const QString ruta = QFileInfo(carpeta).absoluteFilePath();
    const QString nombre = QDir::toNativeSeparators(ruta);
    if (!QDir().mkpath(ruta))
        return QStringLiteral("no se pudo crear la carpeta de documentos %1").arg(nombre);
    QTemporaryFile prueba(ruta + QStringLiteral("/.reporteria-XXXXXX"));
    if (!prueba.open())
        return QStringLiteral("no se puede escribir en la carpeta de documentos %1").arg(nombre);
    paths::setDocumentsFolder(ruta);
    return {};
}

ErrorUso noCabe(QWidget *widget, const QString &valor)
{
    return ErrorUso{QStringLiteral("el valor \"%1\" no es válido para %2").arg(valor, widget->objectName())};
}

} // namespace

OpcionesAutomatizacion leerOpcionesAutomatizacion(const QStringList &args)
{
    cli::LineaDeOrdenes linea = cli::leerLineaDeOrdenes(args);
    if (linea.modo == cli::Programa)
        linea = cli::leerLineaDeOrdenes(QStringList{QStringLiteral("--batch")} + args);
    if (linea.modo != cli::Automatizacion && linea.modo != cli::Lista && linea.modo != cli::Descripcion)
        throw ErrorUso{
            QStringLiteral("%1 no se usa en el modo de automatización").arg(linea.argumentos.value(0).opcion->nombre)};
    OpcionesAutomatizacion o;
    o.modo = linea.modo;
    QList<PasoAutomatizacion> pasos; // steps not yet given to a report
    for (const cli::Argumento &arg : std::as_const(linea.argumentos)) {
        const QString &a = arg.opcion->nombre;
        const QString &v = arg.valor;
        if (a == QLatin1String("--user"))
            o.usuario = v;
        else if (a == QLatin1String("--password"))
            o.clave = v;
        else if (a == QLatin1String("--company"))
            o.compania = v;
        else if (a == QLatin1String("--location"))
            o.localidad = v;
        else if (a == QLatin1String("--sql-log"))
            o.sqlLog = v;
        else if (a == QLatin1String("--open"))
            o.grupos.append({v, {}});
        else if (a == QLatin1String("--describe"))
            o.opcion = v;
        else if (a == QLatin1String("--documents"))
            o.documentos = v;
        else if (a == QLatin1String("--json"))
            o.json = true;
        else if (a == QLatin1String("--set")) {
            const int igual = v.indexOf(QLatin1Char('='));
            if (igual <= 0)
                throw ErrorUso{QStringLiteral("--set espera NOMBRE=VALOR: %1").arg(v)};
            pasos.append({PasoAutomatizacion::Set, v.left(igual), v.mid(igual + 1)});
        } else if (a == QLatin1String("--click")) {
            pasos.append({PasoAutomatizacion::Click, v, {}});
        }
        // Steps belong to the report opened last (those written before the
        // first --open, to the first).
        if (!o.grupos.isEmpty()) {
            o.grupos.last().pasos += pasos;
            pasos.clear();
        }
    }
    if (o.modo == cli::Automatizacion && o.grupos.isEmpty())
        throw ErrorUso{QStringLiteral("falta --open OPCION_DE_MENU")};
    if (o.modo == cli::Lista && o.usuario.isEmpty())
        throw ErrorUso{QStringLiteral("--list necesita --user y --password")};
    return o;
}

bool asignarValor(QWidget *widget, const QString &valor)
{
    const ui::InputAdapter *adaptador = ui::inputAdapterFor(widget);
    if (!adaptador)
        throw ErrorUso{QStringLiteral("%1 no recibe valores").arg(widget->objectName())};
    const ui::InputAdapter::Outcome resultado = adaptador->setText(widget, valor);
    switch (resultado.kind) {
    case ui::InputAdapter::Outcome::Unfit:
        throw noCabe(widget, resultado.unfit);
    case ui::InputAdapter::Outcome::Refused:
        return false;
    case ui::InputAdapter::Outcome::Editing:
        return true;
    case ui::InputAdapter::Outcome::Given:
        break;
    }
    return ui::runOnExit(widget);
}

void setSalidaAutomatizacion(SalidaAutomatizacion salida)
{
    salidaInstalada() = std::move(salida);
}

int ejecutarAutomatizacion(const QStringList &argumentos)
{
    OpcionesAutomatizacion o;
    try {
        o = leerOpcionesAutomatizacion(argumentos);
    } catch (const ErrorUso &e) {
        escribir(stderr, QStringLiteral("uso: ") + e.mensaje);
        escribir(stderr, cli::sugerenciaAyuda());
        return 2;
    }
    if (!o.documentos.isEmpty()) {
        const QString error = prepararCarpetaDocumentos(o.documentos);
        if (!error.isEmpty()) {
            escribir(stderr, QStringLiteral("uso: ") + error);
            return 2;
        }
    }
    if (!o.sqlLog.isEmpty())
        data::SqlLog::setFile(o.sqlLog);

    RecordingMessageSink avisos;
    avisos.answer = true;
    // An answer of --list or --describe is the whole standard output (a
    // scheduler parses it): what the program says on the way goes to the
    // error output.
    FILE *avisosA = o.modo == cli::Automatizacion ? stdout : stderr;
    avisos.onEntry = [avisosA](const RecordingMessageSink::Entry &e) {
        escribir(
            avisosA,
            (e.type == RecordingMessageSink::Entry::Error ? QStringLiteral("error: ") : QStringLiteral("mensaje: "))
                + e.text);
    };
    setMessageSink(&avisos);
    struct RestaurarAvisos {
        ~RestaurarAvisos() { setMessageSink(nullptr); }
    } restaurar;
    CierreDeDialogos cierre;
    qApp->installEventFilter(&cierre);
    setEjecutorDialogo([](QDialog &) { return int(QDialog::Rejected); });
    // Written files are announced ("archivo: PATH"), not opened; band
    // reports become PDF files instead of previews.
    int archivosEscritos = 0;
    output::setBatchMode(true, [&archivosEscritos](const QString &linea) {
        ++archivosEscritos;
        escribir(stdout, linea);
    });
    auto huboError = [&avisos] { return !avisos.errors().isEmpty(); };

    registerAllWindows();
    TFDataModulo modulo(false);
#ifdef Q_OS_WIN
    // Windows' font database is filled by the platform on the thread of the
    // application object: read on another thread, it brings the program down.
    completarFuentes();
    guarded([&] { modulo.DataModuleCreate(); });
#else
    {
        // The font database (fontconfig) is read while the data module opens
        // the database (each about a sixth of a short run); the main window
        // is the first to need a font.
        const std::jthread fuentes(completarFuentes);
        guarded([&] { modulo.DataModuleCreate(); });
    }
#endif

    TFMenuPrincipal principal;
    bool seleccionHecha = false;
    QString errorUso;
    TFMenuPrincipal::Ejecutores ejecutores;
    ejecutores.login = [&](TFPassWord &login) {
        if (o.usuario.isEmpty()) {
            // No user given: the login is cancelled, as a person would.
            login.btnCancelBtnClick();
            return int(QDialog::Rejected);
        }
        login.userName()->setText(o.usuario);
        // Leaving the name field looks the user up; an unknown one keeps OK
        // disabled, as on screen: the run ends there with that one message,
        // as an error (pressing OK would only say it again).
        RecordingMessageSink nombre;
        setMessageSink(&nombre);
        guarded([&] { login.UserNameExit(); });
        setMessageSink(&avisos);
        const bool conocido = login.okButton()->isEnabled();
        for (const RecordingMessageSink::Entry &e : std::as_const(nombre.entries)) {
            if (e.type == RecordingMessageSink::Entry::Message && conocido)
                showMessage(e.text);
            else
                showError(e.text);
        }
        if (!conocido) {
            if (nombre.entries.isEmpty())
                showError(QStringLiteral("Usuario no encontrado."));
            login.btnCancelBtnClick();
            return int(QDialog::Rejected);
        }
        login.password()->setText(o.clave);
        guarded([&] { login.btnOKClick(); });
        return login.result();
    };
    ejecutores.seleccion = [&](TFSeleccionarCompania &seleccion) {
        seleccionHecha = true;
        if (!o.compania.isEmpty() && !seleccion.seleccionarCompania(o.compania)) {
            errorUso = QStringLiteral("la compañía %1 no está entre las del usuario").arg(o.compania);
            return int(QDialog::Rejected);
        }
        if (!o.localidad.isEmpty() && !seleccion.seleccionarLocalidad(o.localidad)) {
            errorUso = QStringLiteral("la localidad %1 no está entre las del usuario").arg(o.localidad);
            return int(QDialog::Rejected);
        }
        guarded([&] { seleccion.btnAceptarClick(); });
        return seleccion.result();
    };
    principal.setEjecutores(ejecutores);
    // Nothing is looked at: the windows are laid out and take the focus as
    // on screen, but are never painted (the window area's picture alone was
    // a tenth of a short run's start).
    principal.setUpdatesEnabled(false);
    principal.show();

    auto terminarCon = [&](int codigo) {
        qApp->removeEventFilter(&cierre);
        setEjecutorDialogo({});
        output::setBatchMode(false);
        return codigo;
    };

    // Every menu item must exist and have a window, before anything is asked.
    QStringList opciones;
    if (o.modo == cli::Descripcion)
        opciones << o.opcion;
    for (const GrupoAutomatizacion &g : std::as_const(o.grupos))
        opciones << g.opcion;
    for (const QString &opcion : std::as_const(opciones)) {
        if (!principal.entradaMenu(opcion) || !WindowRegistry::find(opcion)) {
            escribir(stderr, QStringLiteral("uso: opción de menú desconocida: %1").arg(opcion));
            return terminarCon(2);
        }
    }

    // A window is described without a session when no user is given.
    const bool sinSesion = o.modo == cli::Descripcion && o.usuario.isEmpty();
    if (!huboError() && !sinSesion)
        guarded([&] { principal.FormCreate(); });
    // A connection that failed at start-up has been told (one message per
    // connection): nothing can run, and that is a failure.
    if (principal.terminar() || huboError() || modulo.sinConexion())
        return terminarCon(errorUso.isEmpty() ? 1 : 2);
    if (!seleccionHecha && (!o.compania.isEmpty() || !o.localidad.isEmpty()))
        guarded([&] { principal.spCiaLocClick(); });
    if (!errorUso.isEmpty()) {
        escribir(stderr, QStringLiteral("uso: ") + errorUso);
        return terminarCon(2);
    }
    if (huboError())
        return terminarCon(1);
    if (o.modo == cli::Lista) {
        const QJsonObject lista = opcionesDisponibles(principal.MainMenu1());
        responder(o.json ? QString::fromUtf8(QJsonDocument(lista).toJson()) : opcionesComoTexto(lista));
        return terminarCon(0);
    }

    // Opens a menu item's window as the menu does; null once an error was
    // shown.
    const auto abrir = [&](const QString &opcion) {
        QPointer<QWidget> ventana;
        if (!sinSesion && !OpcionVisible(principal.entradaMenu(opcion))) {
            showError(QStringLiteral("El usuario no tiene acceso a la opción %1.").arg(opcion));
            return ventana;
        }
        guarded([&] { ventana = AbrirVentana(opcion); });
        QCoreApplication::processEvents();
        if (huboError())
            ventana.clear();
        return ventana;
    };
    if (o.modo == cli::Descripcion) {
        const QPointer<QWidget> ventana = abrir(o.opcion);
        if (!ventana)
            return terminarCon(1);
        const QJsonObject d = describirVentana(ventana, *WindowRegistry::find(o.opcion));
        responder(o.json ? QString::fromUtf8(QJsonDocument(d).toJson()) : descripcionComoTexto(d));
        return terminarCon(0);
    }

    bool rechazado = false; // a report refused by a notice, nothing written
    qsizetype avisosAntes = 0; // the first report also answers for the log-in's notices
    for (const GrupoAutomatizacion &grupo : std::as_const(o.grupos)) {
        const int archivosAntes = archivosEscritos;
        QPointer<QWidget> ventana = abrir(grupo.opcion);
        if (!ventana)
            return terminarCon(1);
        bool imprimio = false; // a report's print button was pressed
        for (const PasoAutomatizacion &paso : grupo.pasos) {
            QWidget *w = buscarWidget(ventana, &principal, paso.nombre);
            try {
                if (!w)
                    throw ErrorUso{QStringLiteral("no existe el control %1").arg(paso.nombre)};
                if (paso.tipo == PasoAutomatizacion::Set) {
                    asignarValor(w, paso.valor);
                } else {
                    auto *boton = qobject_cast<QAbstractButton *>(w);
                    if (!boton)
                        throw ErrorUso{QStringLiteral("%1 no es un botón").arg(paso.nombre)};
                    if (!boton->isEnabled()) {
                        showError(QStringLiteral("El botón %1 está deshabilitado.").arg(paso.nombre));
                    } else {
                        auto *informe = qobject_cast<report::ReportWindow *>(ventana.data());
                        imprimio = imprimio || (informe && boton == informe->btnImprimir);
                        boton->click();
                    }
                }
            } catch (const ErrorUso &e) {
                escribir(stderr, QStringLiteral("uso: ") + e.mensaje);
                return terminarCon(2);
            }
            QCoreApplication::processEvents();
            if (huboError() || !ventana)
                break;
        }
        if (huboError())
            return terminarCon(1);
        const bool escribio = archivosEscritos > archivosAntes;
        const qsizetype avisosNuevos = avisos.messages().size() - avisosAntes;
        // A report that stopped without a word (on screen the focus alone
        // shows what is missing) still tells an unattended run why nothing
        // came.
        if (imprimio && !escribio && avisosNuevos == 0)
            showMessage(QStringLiteral("El informe no se generó: no se escribió ningún archivo."));
        // Refused by a notice ("No se encontraron registros.", a field that
        // took its value back) before anything was written: not a success
        // either.
        if (!escribio && avisos.messages().size() > avisosAntes)
            rechazado = true;
        avisosAntes = avisos.messages().size();
        // The next report starts from a window of its own, as when it is
        // opened from the menu with no earlier one open; nothing is asked
        // or saved on the way out (the run ends the same way).
        if (ventana) {
            if (auto *marco = qobject_cast<QMdiSubWindow *>(ventana->parentWidget()))
                delete marco;
            else
                delete ventana.data();
        }
        QCoreApplication::processEvents();
    }
    return terminarCon(rechazado ? 3 : 0);
}

} // namespace rbi
