#pragma once
// What the program remembers of each user's work from one session to the
// next, in the file "ultimos.json" of the base folder (beside the window
// places of "ventanas.ini"):
//  - the values each window's parameters had when the user last printed
//    from it or closed it, with the date and time;
//  - the last files the program wrote for the user (newest first, at most
//    kMaxRecientes, each once).
//
// The memory is off unless the program turns it on (the interactive
// program does; the automation mode, --list and --describe never do, so a
// scheduled run depends only on its command line).
//
// The file is written whole or not at all: a failed write leaves the
// previous file as it was and returns the reason, in Spanish. A missing or
// unreadable file is an empty memory.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace rbi::memoria {

inline constexpr int kMaxRecientes = 8;

void setActiva(bool activa);
bool activa();

// The file's path.
QString archivo();

// A window's remembered values: each input's object name and its value in
// the form the automation mode's --set takes, in screen order.
using Valores = QList<QPair<QString, QString>>;
struct ValoresVentana {
    QDateTime cuando; // invalid when nothing is remembered
    Valores valores;
};

ValoresVentana valoresVentana(const QString &usuario, const QString &ventana);
// Remembers the values (now); false with *error set when the file could
// not be written.
bool guardarValores(const QString &usuario, const QString &ventana, const Valores &valores, QString *error);

QStringList archivosRecientes(const QString &usuario);
// Puts path first in the user's recent files.
bool anotarArchivo(const QString &usuario, const QString &path, QString *error);

// Writes contents to path whole or not at all (data::AtomicFile: every
// write checked, then put in its place). False with *error in Spanish when
// it could not; the earlier file is then unchanged.
bool escribirArchivoEntero(const QString &path, const QByteArray &contents, QString *error);

} // namespace rbi::memoria
