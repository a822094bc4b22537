/*
 * Keeps each user's remembered window values and recent files in one JSON object, under
 * "usuarios", keyed by the normalized user code, each user holding a "ventanas" object and a
 * "recientes" array. Reads go through leer and delUsuario, where any missing level yields an empty
 * object. Writes go through cambiarUsuario, which reads the whole file, lets a lambda edit only
 * that user's object and rewrites everything with escribirArchivoEntero. g_activa is only stored
 * here: the read and write functions never check it themselves.
 */
#include "app/memoriatrabajo.h"

#include "data/atomicfile.h"
#include "data/error.h"
#include "data/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rbi::memoria {

namespace {

bool g_activa = false;

const QString kUsuarios = QStringLiteral("usuarios");
const QString kVentanas = QStringLiteral("ventanas");
const QString kRecientes = QStringLiteral("recientes");
const QString kCuando = QStringLiteral("cuando");
const QString kValores = QStringLiteral("valores");

// Users are told apart as the login tells them apart: by the trimmed code,
// whatever its case.
QString claveUsuario(const QString &usuario)
{
    // Example: " ab1 " and "Ab1" both become "AB1", so they share one entry.
    return usuario.trimmed().toUpper();
}

QJsonObject leer()
{
    QFile file(archivo());
    // A missing file, unreadable file or non-object JSON gives an empty object; a later write then
    // starts the file from only the new user's part.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.isObject() ? doc.object() : QJsonObject{};
}

// Changes the part of one user and writes the whole file again.
template<typename Cambio> bool cambiarUsuario(const QString &usuario, Cambio cambio, QString *error)
{
    // The whole object is read first, so other users' parts and other top-level keys are written
    // back unchanged.
    QJsonObject todo = leer();
    QJsonObject usuarios = todo.value(kUsuarios).toObject();
    QJsonObject propio = usuarios.value(claveUsuario(usuario)).toObject();
    cambio(propio);
    usuarios.insert(claveUsuario(usuario), propio);
    todo.insert(kUsuarios, usuarios);
    return escribirArchivoEntero(archivo(), QJsonDocument(todo).toJson(QJsonDocument::Indented), error);
}

QJsonObject delUsuario(const QString &usuario)
{
    return leer().value(kUsuarios).toObject().value(claveUsuario(usuario)).toObject();
}

} // namespace

void setActiva(bool activa)
{
    g_activa = activa;
}

bool activa()
{
    return g_activa;
}

QString archivo()
{
    return QDir(paths::baseFolder()).filePath(QStringLiteral("ultimos.json"));
}

ValoresVentana valoresVentana(const QString &usuario, const QString &ventana)
{
    // Any absent user, window or key yields an empty object through toObject, which gives an empty
    // result.
    const QJsonObject guardada = delUsuario(usuario).value(kVentanas).toObject().value(ventana).toObject();
    ValoresVentana out;
    out.cuando = QDateTime::fromString(guardada.value(kCuando).toString(), Qt::ISODate);
    for (const QJsonValue par : guardada.value(kValores).toArray()) {
        const QJsonArray nombreValor = par.toArray();
        // Entries that are not exactly two strings are skipped rather than failing the whole
        // window.
        if (nombreValor.size() == 2 && nombreValor.at(0).isString() && nombreValor.at(1).isString())
            out.valores.append({nombreValor.at(0).toString(), nombreValor.at(1).toString()});
    }
    // A stored date with no usable pairs still reads as nothing remembered, keeping the rule that
    // an invalid cuando means empty.
    if (out.valores.isEmpty())
        out.cuando = QDateTime();
    return out;
}

bool guardarValores(const QString &usuario, const QString &ventana, const Valores &valores, QString *error)
{
    return cambiarUsuario(
        usuario,
        [&](QJsonObject &propio) {
            QJsonArray pares;
            for (const auto &par : valores)
                pares.append(QJsonArray{par.first, par.second});
            QJsonObject ventanas = propio.value(kVentanas).toObject();
            // Replaces the window's entry whole, so inputs missing from valores are forgotten.
            ventanas.insert(
                ventana, QJsonObject{{kCuando, QDateTime::currentDateTime().toString(Qt::ISODate)}, {kValores, pares}});
            propio.insert(kVentanas, ventanas);
        },
        error);
}

QStringList archivosRecientes(const QString &usuario)
{
    QStringList out;
    // Duplicates keep their first, newest position: ["a","b","a"] becomes ["a","b"].
    for (const QJsonValue valor : delUsuario(usuario).value(kRecientes).toArray())
        if (valor.isString() && !out.contains(valor.toString()))
            out << valor.toString();
    return out.mid(0, kMaxRecientes);
}

bool anotarArchivo(const QString &usuario, const QString &path, QString *error)
{
    return cambiarUsuario(
        usuario,
        [&](QJsonObject &propio) {
            // Rereads the file inside the lambda; propio comes from an equally fresh read.
            // Example: ["a","b","c"] with path "b" becomes ["b","a","c"]; with eight entries and a
            // new path, the eighth drops.
            QStringList lista = archivosRecientes(usuario);
            lista.removeAll(path);
            lista.prepend(path);
            propio.insert(kRecientes, QJsonArray::fromStringList(lista.mid(0, kMaxRecientes)));
        },
        error);
}

bool escribirArchivoEntero(const QString &path, const QByteArray &contents, QString *error)
{
    // The result of mkpath is not checked; only the AtomicFile steps decide success.
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        data::AtomicFile file(path);
        file.write(contents);
        file.commit();
    } catch (const rbi::Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace rbi::memoria
