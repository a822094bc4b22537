#pragma once
// The automation mode (batch): opens a window of the menu without showing
// anything, fills its fields and presses its buttons, for scheduled reports
// and end-to-end tests. Each --open starts a report of its own, with the
// steps after it; several run one after another in one session, each window
// closed before the next opens.
//
//   reporteria-bi --batch [--user U --password P] [--company C]
//       [--location L] [--sql-log FILE] [--documents DIR]
//       --open MENU_ITEM [--set NAME=VALUE]... [--click NAME]...
//       [--open MENU_ITEM [--set NAME=VALUE]... [--click NAME]...]...
//   reporteria-bi --list --user U --password P [--company C] [--json]
//   reporteria-bi --describe MENU_ITEM [--user U --password P] [--json]
//
// Every message box becomes one line on standard output ("mensaje: TEXT",
// "error: TEXT"); a Yes/No question is answered Yes. Exit status: 0 when no
// error box was raised, 1 when one was (processing stops at the first
// one), 2 for a usage error (unknown option, menu item or widget, a value
// that does not fit the widget, a documents folder that cannot be written),
// reported on standard error as "uso: TEXT"; 3 when a notice was shown and
// no file was written by the report it was shown in (the reports after it
// still run).

#include "app/opciones.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace rbi {

struct PasoAutomatizacion {
    enum Tipo { Set, Click } tipo = Set;
    QString nombre; // objectName of the widget
    QString valor; // --set only
};

// One report of a run: the menu item opened and the steps applied to its
// window. Several --open in one run are several reports, run in order in one
// session (one start and one log-in for all of them).
struct GrupoAutomatizacion {
    QString opcion; // --open
    QList<PasoAutomatizacion> pasos;
};

struct OpcionesAutomatizacion {
    QString usuario;
    QString clave;
    QString compania;
    QString localidad;
    QString sqlLog;
    QString opcion; // the window of --describe
    QList<GrupoAutomatizacion> grupos; // --batch: one per --open, in order
    cli::Modo modo = cli::Automatizacion; // or --list, --describe
    bool json = false;
    QString documentos; // --documents: the folder of this run's files
};

// Parses the arguments after the program name (--batch included or not;
// --list and --describe run through the same session start). Throws ErrorUso.
OpcionesAutomatizacion leerOpcionesAutomatizacion(const QStringList &argumentos);

// Gives a widget a value as a user would, in the form its input adapter
// takes (common/ui/inputs/: a text, lines separated by "\n", an item's
// index or caption, codes separated by commas, dd/mm/yyyy, S/N ...), then
// runs the field's exit handler (a grid's row stays in editing instead).
// Throws ErrorUso when the value does not fit the widget (no such item,
// date or number) or the widget takes no value. A text a text edit cannot
// hold (longer than it takes, refused by its validator) is refused as the
// field refuses typing: an error is shown and false returned. Returns false
// also when the exit handler raised an error (shown).
bool asignarValor(QWidget *widget, const QString &valor);

// Runs the automation mode; the QApplication must exist. Returns the exit status.
int ejecutarAutomatizacion(const QStringList &argumentos);

// Where the mode's lines go (already escaped, without the line break):
// standard output, or standard error for the "uso:" lines (errorEstandar).
// A test that runs the mode in-process receives them here; an empty
// function restores the standard streams.
using SalidaAutomatizacion = std::function<void(const QString &linea, bool errorEstandar)>;
void setSalidaAutomatizacion(SalidaAutomatizacion salida);

} // namespace rbi
