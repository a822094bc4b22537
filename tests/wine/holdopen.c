/* Holds a file open the way Excel holds a workbook it shows: shared for
 * reading and writing but not for deletion, so that replacing or renaming
 * over it fails with a sharing violation until this program ends.
 *
 *     holdopen.exe FILE SECONDS
 *
 * Prints "abierto" once the file is open (a script waits for that line),
 * then sleeps. Used by scripts/windows-window-runs.py under Wine. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        fputs("uso: holdopen ARCHIVO SEGUNDOS\n", stderr);
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "no se pudo abrir (error %lu)\n", GetLastError());
        return 1;
    }
    puts("abierto");
    fflush(stdout);
    Sleep((DWORD)(_wtoi(argv[2]) * 1000));
    CloseHandle(file);
    return 0;
}
