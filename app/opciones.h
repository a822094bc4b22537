#pragma once
// The program's command line: one table of options, each with its one-line
// help, from which the arguments are read, "--help" is written and the
// manual page is generated, so that the three never disagree. An option
// that is not in the table is refused; an option of another mode too.
//
// Depends on QtCore only: the manual page generator links it alone.

#include <QList>
#include <QString>
#include <QStringList>

namespace rbi {

// A usage error (exit status 2), reported as "uso: TEXT".
struct ErrorUso {
    QString mensaje;
};

namespace cli {

// What a run does, chosen by one of its options (the window by default).
enum Modo : unsigned {
    Programa = 1, // the main window
    Automatizacion = 2, // --batch
    Lista = 4, // --list
    Descripcion = 8, // --describe
    Demo = 16, // --make-demo
    Ayuda = 32, // --help
    Version = 64, // --version
};

struct Opcion {
    QString nombre; // "--user"
    QString alias; // "-h", or empty
    QString argumento; // "USUARIO", or empty when the option takes no value
    QString ayuda; // one line, Spanish
    unsigned modos = 0; // the modes that accept it
    Modo elige{}; // the mode it chooses, or 0
};

// Every option the program accepts, in the order --help lists them.
const QList<Opcion> &opciones();

// One option given on the command line, with its value ("" when it takes none).
struct Argumento {
    const Opcion *opcion = nullptr;
    QString valor;
};

struct LineaDeOrdenes {
    Modo modo = Programa;
    QList<Argumento> argumentos; // in the order given

    bool tiene(const QString &nombre) const;
    // The value of the last occurrence ("" when absent).
    QString valor(const QString &nombre) const;
};

// Reads the arguments after the program name: "--name VALUE" or
// "--name=VALUE". Throws ErrorUso for an unknown option, a missing value,
// two modes at once, or an option that the chosen mode does not use.
LineaDeOrdenes leerLineaDeOrdenes(const QStringList &argumentos);

// "Reportería (BI) 12.2"
QString nombreYVersion();

// The text of --help, and the same content as a manual page (troff, man(7)).
QString textoAyuda();
QString paginaManual();

// The line that follows a usage error on standard error.
QString sugerenciaAyuda();

} // namespace cli
} // namespace rbi
