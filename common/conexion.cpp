/*
 * Finds the folder of the connection files, reads them as text lines and turns them into the
 * values and strings that open the desktop-engine, OLE DB and taxpayer-registry connections.
 * RefrescarConexion drives the rest. It resets the shared DatosConexion from datosConexion() and
 * fills it from vadorussl.txt only when RutaBase has no login.pwd. It then reads the duvuvod.txt
 * template once and builds both suite strings from it, the desktop-engine one with the login's
 * credentials put in by conCredenciales. Every file goes through leerLineasArchivo and every
 * folder through withSeparator, so RutaBase may come with or without its final separator.
 */
#include "common/conexion.h"

#include "common/session.h"
#include "data/connectionstring.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/paths.h"
#include "data/scrambler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace rbi {

namespace {

// Turns native separators into '/' and adds a final '/' when absent: "C:\app" gives "C:/app/", and
// an empty folder gives "/".
QString withSeparator(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Decodes as UTF-8 first. Only when that hits an invalid sequence is the whole buffer decoded
// again, as Windows-1252, or as Latin-1 when that codec is not available, so one text never mixes
// two decodings.
QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("Windows-1252");
    return ansi.isValid() ? ansi(bytes) : QString::fromLatin1(bytes);
}

} // namespace

DatosConexion &datosConexion()
{
    static DatosConexion datos;
    return datos;
}

QString servidorPorDefecto()
{
    return QStringLiteral("localhost");
}

QString cadenaConexionDgii()
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;User ID=dgii;Password=dgii;"
                          "Initial Catalog=dgii;Data Source=localhost");
}

QString calcularRutaBase(const QString &executableFolder)
{
    const QString folder = withSeparator(executableFolder);
    // The emptiness test is needed because withSeparator turns an empty folder into "/", which
    // would look for login.pwd at the root.
    if (!executableFolder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("login.pwd")))
        return folder;
    return paths::baseFolder();
}

QStringList leerLineasArchivo(const QString &path)
{
    QFile file(path);
    // The message tells a file that exists but cannot be opened apart from one that is not there.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se puede abrir el archivo \"%1\". %2")
                        .arg(QDir::toNativeSeparators(path),
                             file.exists() ? QStringLiteral("Acceso denegado.")
                                           : QStringLiteral("El sistema no puede encontrar el archivo especificado.")));
    QString text = decodeText(file.readAll());
    // A UTF-8 byte order mark survives decoding as U+FEFF and would otherwise stick to the first
    // line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one final empty entry is dropped: "a\r\nb\r\n" gives two lines, an empty file gives an
    // empty list, and blank lines inside the file are kept.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

DatosConexion leerVadorussl(const QString &rutaBase)
{
    const QStringList lines = leerLineasArchivo(withSeparator(rutaBase) + QStringLiteral("vadorussl.txt"));
    // Missing lines read as empty strings, so a short file does not throw; only a missing file
    // does.
    auto line = [&](int i) { return i < lines.size() ? lines[i] : QString(); };
    DatosConexion datos;
    datos.ServidorBaseDatos = DescifrarTexto(line(0));
    datos.InstanciaBaseDatos = DescifrarTexto(line(1));
    // The "vadoru" test is trimmed and case-insensitive, and when it matches the instance is
    // ignored. Otherwise a non-blank instance is joined with a backslash, so server "srv" and
    // instance "inst" give "srv\inst".
    if (datos.ServidorBaseDatos.trimmed().toLower() == QLatin1String("vadoru"))
        datos.ServidorBaseDatos = servidorPorDefecto();
    else if (!datos.InstanciaBaseDatos.trimmed().isEmpty())
        datos.ServidorBaseDatos += QLatin1Char('\\') + datos.InstanciaBaseDatos;
    datos.NombreBaseDatos = DescifrarTexto(line(2));
    datos.UsuarioBaseDatos = DescifrarTexto(line(3));
    datos.ClaveBaseDatos = DescifrarTexto(line(4));
    return datos;
}

namespace {

// Replaces every occurrence of placeholder by value written as an OLE DB
// value: quoted when it holds ';', quotes or blanks at its ends, so that a
// password such as "Se;cr}et a{b" stays one value. A placeholder the
// template already quotes gets the value with that quote doubled.
void reemplazar(QString &cadena, const QString &placeholder, const QString &value)
{
    // Scanning resumes after the written value, so a value that itself contains the placeholder is
    // not replaced again within this call.
    qsizetype at = 0;
    while ((at = cadena.indexOf(placeholder, at, Qt::CaseSensitive)) >= 0) {
        const QChar before = at > 0 ? cadena.at(at - 1) : QChar();
        QString written;
        // The character just before the placeholder decides the writing: after a template quote
        // the value is only escaped by doubling that quote, so Password='@password' with "it's"
        // gives Password='it''s'.
        if (before == QLatin1Char('"') || before == QLatin1Char('\'')) {
            written = value;
            written.replace(before, QString(2, before));
        } else {
            written = data::oleDbValue(value);
        }
        cadena.replace(at, placeholder.size(), written);
        at += written.size();
    }
}

} // namespace

QString construirCadenaConexion(const QString &plantilla, const DatosConexion &datos)
{
    QString cadena = plantilla;
    reemplazar(cadena, QStringLiteral("@servername"), datos.ServidorBaseDatos);
    reemplazar(cadena, QStringLiteral("@database"), datos.NombreBaseDatos);
    reemplazar(cadena, QStringLiteral("@password"), datos.ClaveBaseDatos);
    reemplazar(cadena, QStringLiteral("@username"), datos.UsuarioBaseDatos);
    return cadena;
}

QString leerPlantillaConexion(const QString &rutaBase)
{
    const QStringList lines = leerLineasArchivo(withSeparator(rutaBase) + QStringLiteral("duvuvod.txt"));
    // An empty file gives an empty template rather than an error.
    return lines.isEmpty() ? QString() : lines.first();
}

LoginPuntoventa puntoventaLogin(const QString &rutaBase, const DatosConexion &datos)
{
    LoginPuntoventa login;
    // The login file of rutaBase wins over the base folder's; the values of datos are used only
    // when neither exists.
    QString file = withSeparator(rutaBase) + QStringLiteral("login.pwd");
    if (!QFileInfo::exists(file))
        file = paths::baseFolder() + QStringLiteral("login.pwd");
    if (QFileInfo::exists(file)) {
        login.parametros = leerLineasArchivo(file);
        for (const QString &p : std::as_const(login.parametros)) {
            const qsizetype eq = p.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            // Names are matched trimmed and upper-cased, while the value is everything after the
            // first '=' untouched, spaces included; with repeated lines the last one wins.
            const QString name = p.left(eq).trimmed().toUpper();
            if (name == QLatin1String("USER NAME"))
                login.usuario = p.mid(eq + 1);
            else if (name == QLatin1String("PASSWORD"))
                login.clave = p.mid(eq + 1);
        }
    } else {
        login.usuario = datos.UsuarioBaseDatos;
        login.clave = datos.ClaveBaseDatos;
    }
    // set rewrites the first line whose name matches, normalising it to "NAME=value", and appends
    // a line when none does. Without a login file the list starts empty and ends with exactly
    // these three lines.
    auto set = [&](const QString &name, const QString &value) {
        for (QString &p : login.parametros) {
            if (p.section(QLatin1Char('='), 0, 0).trimmed().toUpper() == name) {
                p = name + QLatin1Char('=') + value;
                return;
            }
        }
        login.parametros << name + QLatin1Char('=') + value;
    };
    set(QStringLiteral("USER NAME"), login.usuario);
    set(QStringLiteral("PASSWORD"), login.clave);
    set(QStringLiteral("DATABASE NAME"), datos.NombreBaseDatos);
    return login;
}

QString conCredenciales(const QString &cadena, const QString &usuario, const QString &clave)
{
    // An SQLite string carries no credentials, so it is passed on as it is.
    if (data::parseConnectionString(cadena).kind == data::ConnectionSettings::SQLite)
        return cadena;
    // Rebuilds the key=value list (keys in lower case, which the parser
    // accepts) with the user and password replaced.
    const auto quote = [](const QString &v) { return data::oleDbValue(v); };
    QStringList parts;
    const auto values = data::parseKeyValues(cadena);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("user id") || key == QLatin1String("uid") || key == QLatin1String("user")
            || key == QLatin1String("password") || key == QLatin1String("pwd"))
            continue;
        parts << key + QLatin1Char('=') + quote(it.value());
    }
    // The kept pairs are sorted, and the credentials always come last. For example, "Data
    // Source=x;Pwd=a;Initial Catalog=y" with user u and password p gives "data source=x;initial
    // catalog=y;User ID=u;Password=p".
    parts.sort();
    parts << QStringLiteral("User ID=") + quote(usuario) << QStringLiteral("Password=") + quote(clave);
    return parts.join(QLatin1Char(';'));
}

namespace {

// Opens the configured database. A SQLite file that is not there is never
// created (a mistyped path would leave an empty database behind): the user
// is told which path was looked for.
void abrirExistente(data::Connection &conexion, const QString &cadena)
{
    const data::ConnectionSettings datos = data::parseConnectionString(cadena);
    if (datos.kind == data::ConnectionSettings::SQLite && !QFileInfo(datos.sqliteFile).isFile())
        throw Error(QStringLiteral("No se encuentra la base de datos \"%1\": revise la ruta (Data Source) del "
                                   "archivo de conexión duvuvod.txt.")
                        .arg(QDir::toNativeSeparators(QFileInfo(datos.sqliteFile).absoluteFilePath())));
    conexion.open(cadena);
}

} // namespace

bool RefrescarConexion(data::Connection &puntoventa, data::Connection &vizEziraruvav, data::Connection &dgii)
{
    // RutaBase must already be in the session; DataModuleCreate sets it before calling this.
    const QString rutaBase = session().RutaBase;
    DatosConexion &datos = datosConexion();
    // The shared values are reset before every refresh. With a login.pwd present, the server, user
    // and password therefore stay empty and the database name stays "default", instead of keeping
    // an earlier refresh's values.
    datos = DatosConexion();
    if (!QFileInfo::exists(withSeparator(rutaBase) + QStringLiteral("login.pwd")))
        datos = leerVadorussl(rutaBase); // a missing file is not caught here
    // Both suite connections are closed even when the template cannot be read, so a failed refresh
    // does not leave the previous ones open.
    puntoventa.close();
    vizEziraruvav.close();
    bool todas = true;

    // Both suite connections are built from the one template: a template
    // that cannot be read is one fault, told once.
    QString plantilla;
    try {
        plantilla = leerPlantillaConexion(rutaBase);
    } catch (const Error &e) {
        showMessage(QStringLiteral("No se puede refrescar la conexion (duvuvod.txt) debido al siguiente mensaje: ")
                    + e.message());
        todas = false;
    }

    if (todas) {
        // Desktop engine: the same database, logged in by puntoventaLogin.
        try {
            // The desktop-engine string is the template with its credentials replaced by the
            // login's, while the OLE DB string keeps those of vadorussl.txt.
            const LoginPuntoventa login = puntoventaLogin(rutaBase, datos);
            abrirExistente(puntoventa,
                           conCredenciales(construirCadenaConexion(plantilla, datos), login.usuario, login.clave));
        } catch (const Error &e) {
            showMessage(QStringLiteral("No se puede refrescar la conexion(BDE) debido al siguiente mensaje: ")
                        + e.message());
            todas = false;
        }

        // OLE DB.
        try {
            // The OLE DB string is stored in the shared values before opening, so it is kept even
            // when the open fails.
            datos.CadenaConexionAdo = construirCadenaConexion(plantilla, datos);
            abrirExistente(vizEziraruvav, datos.CadenaConexionAdo);
        } catch (const Error &e) {
            showMessage(QStringLiteral("No se puede refrescar la conexion (duvuvod.txt) debido al siguiente mensaje: ")
                        + e.message());
            todas = false;
        }
    }

    // Taxpayer registry, only when dgii.txt is there (its content is never read).
    if (QFileInfo::exists(withSeparator(rutaBase) + QStringLiteral("dgii.txt"))) {
        try {
            // The registry connection is closed only here, so without dgii.txt it stays as it was.
            // Its failure is shown but does not change the result.
            dgii.close();
            abrirExistente(dgii, cadenaConexionDgii());
        } catch (const Error &e) {
            showMessage(QStringLiteral("No se puede refrescar la conexion (dgii.txt) debido al siguiente mensaje: ")
                        + e.message());
        }
    }
    return todas;
}

void actualizarControladorBaseDatos(const data::Connection &puntoventa)
{
    // Records the driver name whether or not the connection opened.
    session().ControladorBaseDatos = puntoventa.driverName();
}

} // namespace rbi
