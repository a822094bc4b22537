#pragma once
// The command line and the console as the program sees them on every system.
//
// On Windows the C runtime's argv holds the arguments in the ANSI code page,
// where a folder named "Begoña" may not survive, and the console shows text
// in its own OEM code page; the program reads the UTF-16 command line and
// writes UTF-8 to a console switched to UTF-8. Elsewhere both are UTF-8
// already.

#include <QStringList>

namespace rbi::consola {

// The arguments after the program's name. Qt's own "-platform NAME" is left
// out: QApplication reads it (the way to run headless under Wine, where the
// QT_QPA_PLATFORM variable may not reach the program).
QStringList argumentos(int argc, char *argv[]);

// Prepares standard output and error for the program's messages. A console
// program (reporteria-bi-cli.exe) switches its console to UTF-8 for the run;
// the windowed program, started from a console for --help, --version or
// automation, writes to that console unless its output is redirected.
void preparar(bool programaDeConsola, bool escribeEnConsola);

} // namespace rbi::consola
