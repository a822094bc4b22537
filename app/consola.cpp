#include "app/consola.h"

#ifdef _WIN32
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <windows.h>

#include <shellapi.h>
#endif

namespace rbi::consola {

namespace {

QStringList sinOpcionesDeQt(const QStringList &todos)
{
    QStringList out;
    for (qsizetype i = 0; i < todos.size(); ++i) {
        if (todos.at(i) == QLatin1String("-platform") && i + 1 < todos.size()) {
            ++i;
            continue;
        }
        out << todos.at(i);
    }
    return out;
}

#ifdef _WIN32
UINT g_paginaAnterior = 0;

void restaurarPagina()
{
    if (g_paginaAnterior)
        SetConsoleOutputCP(g_paginaAnterior);
}
#endif

} // namespace

QStringList argumentos(int argc, char *argv[])
{
    QStringList todos;
#ifdef _WIN32
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    int cuantos = 0;
    if (wchar_t **lista = CommandLineToArgvW(GetCommandLineW(), &cuantos)) {
        for (int i = 1; i < cuantos; ++i)
            todos << QString::fromWCharArray(lista[i]);
        LocalFree(lista);
    }
#else
    for (int i = 1; i < argc; ++i)
        todos << QString::fromLocal8Bit(argv[i]);
#endif
    return sinOpcionesDeQt(todos);
}

void preparar(bool programaDeConsola, bool escribeEnConsola)
{
#ifdef _WIN32
    if (!escribeEnConsola)
        return;
    if (!programaDeConsola) {
        // A windowed program has no console of its own: a redirected output
        // is used as it is; otherwise that of the console it was started from.
        const HANDLE salida = GetStdHandle(STD_OUTPUT_HANDLE);
        if (salida && salida != INVALID_HANDLE_VALUE)
            return;
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        std::FILE *f = nullptr;
        freopen_s(&f, "CONOUT$", "w", stdout);
        freopen_s(&f, "CONOUT$", "w", stderr);
    }
    // The messages are UTF-8; the console shows them as such for this run
    // and gets its code page back at the end.
    const UINT anterior = GetConsoleOutputCP();
    if (anterior && anterior != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        g_paginaAnterior = anterior;
        std::atexit(restaurarPagina);
    }
#else
    Q_UNUSED(programaDeConsola)
    Q_UNUSED(escribeEnConsola)
#endif
}

} // namespace rbi::consola
