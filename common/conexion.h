#pragma once
// Start-up connection pieces of the data module: where the connection files
// are (RutaBase), reading them, building the connection strings and
// connecting the three connections.
//
// Files in RutaBase:
//   login.pwd      NAME=value lines; its "USER NAME" and "PASSWORD" log the
//                  desktop-engine connection (puntoventa) in
//   vadorussl.txt  five scrambled lines (CifrarTexto): server (or "vadoru"
//                  for the fixed default server), instance, database, user,
//                  password; read only when RutaBase holds no login.pwd
//   duvuvod.txt    first line: the connection string template, with
//                  "@servername", "@database", "@password", "@username"
//   dgii.txt       present: the taxpayer-registry connection is opened

#include "data/connection.h"

#include <QString>
#include <QStringList>

namespace rbi {

// The connection variables, filled by RefrescarConexion().
struct DatosConexion {
    QString ServidorBaseDatos;
    QString InstanciaBaseDatos;
    QString NombreBaseDatos = QStringLiteral("default");
    QString UsuarioBaseDatos;
    QString ClaveBaseDatos;
    QString CadenaConexionAdo;
};
DatosConexion &datosConexion();

// The server "vadoru" in vadorussl.txt stands for.
QString servidorPorDefecto();

// The taxpayer registry's connection string.
QString cadenaConexionDgii();

// RutaBase: executableFolder when it holds "login.pwd", else the base folder
// (paths::baseFolder()). Ends with a separator.
QString calcularRutaBase(const QString &executableFolder);

// The lines of a text file (UTF-8, or Windows-1252 when it is not valid
// UTF-8), line ends removed. Throws rbi::Error when it cannot be read.
QStringList leerLineasArchivo(const QString &path);

// Reads vadorussl.txt of rutaBase into the connection variables (the "vadoru"
// and instance rules included). Throws rbi::Error when the file is missing.
DatosConexion leerVadorussl(const QString &rutaBase);

// The template with every occurrence (case-sensitive) of "@servername",
// "@database", "@password" and "@username" replaced, in that order; each
// value is written so that it reads back whole (quoted when it holds ';',
// quotes or blanks at its ends).
QString construirCadenaConexion(const QString &plantilla, const DatosConexion &datos);

// The template: first line of rutaBase + "duvuvod.txt" (rbi::Error when missing).
QString leerPlantillaConexion(const QString &rutaBase);

// The desktop-engine login: the login file's parameter lines (when there is
// one) with "USER NAME", "PASSWORD" and "DATABASE NAME" set.
struct LoginPuntoventa {
    QStringList parametros; // NAME=value
    QString usuario;
    QString clave;
};
// Login file: rutaBase + "login.pwd", else the base folder's "login.pwd";
// without one, the user and password of datos.
LoginPuntoventa puntoventaLogin(const QString &rutaBase, const DatosConexion &datos);

// A connection string with its user and password replaced (SQL Server
// strings; an SQLite string is returned unchanged).
QString conCredenciales(const QString &cadena, const QString &usuario, const QString &clave);

// Reads the connection files of session().RutaBase and reconnects the three
// connections. Each connection's failure is shown with rbi::showMessage, once,
// and the next one is tried; a duvuvod.txt that cannot be read is told once
// for both suite connections. A missing vadorussl.txt (without login.pwd)
// throws rbi::Error. Returns whether both suite connections are open.
bool RefrescarConexion(data::Connection &puntoventa, data::Connection &vizEziraruvav, data::Connection &dgii);

// session().ControladorBaseDatos from the desktop-engine connection.
void actualizarControladorBaseDatos(const data::Connection &puntoventa);

} // namespace rbi
