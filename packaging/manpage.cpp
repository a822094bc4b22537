// Writes the manual page reporteria-bi.1 from the program's option table
// (app/opciones.h), the same text as "reporteria-bi --help". Run by the
// build; needs no display and no database.

#include "app/opciones.h"

#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: reporteria-bi-manpage ARCHIVO\n");
        return 2;
    }
    QFile archivo(QString::fromLocal8Bit(argv[1]));
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || archivo.write(rbi::cli::paginaManual().toUtf8()) < 0 || !archivo.flush()) {
        std::fprintf(stderr, "No se pudo escribir %s.\n", argv[1]);
        return 1;
    }
    return 0;
}
