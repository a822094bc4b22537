#include "data/odbclibrary.h"

#include <QLibrary>

namespace rbi::data {

namespace {

// Destroying a QLibrary leaves the library loaded: the entry points stay
// valid for the life of the program.
struct DriverManager {
    QLibrary library;

    DriverManager()
    {
#ifdef Q_OS_WIN
        library.setFileName(QStringLiteral("odbc32"));
#else
        library.setFileNameAndVersion(QStringLiteral("odbc"), 2);
        if (!library.load())
            library.setFileName(QStringLiteral("odbc"));
#endif
    }
};

} // namespace

QFunctionPointer OdbcLibrary::resolve(const char *symbol)
{
    static DriverManager manager;
    return manager.library.resolve(symbol);
}

} // namespace rbi::data
