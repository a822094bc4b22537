#pragma once
// OdbcLibrary: the system's ODBC driver manager, loaded once, at the first
// look-up, so that the program does not link against it (and starts on a
// machine without one): odbc32 on Windows, libodbc.so.2 (else libodbc.so)
// elsewhere. Every direct call into the manager finds its entry point here.

#include <QFunctionPointer>

namespace rbi::data {

class OdbcLibrary {
public:
    // The entry point named symbol; nullptr when the manager or the symbol
    // is missing.
    static QFunctionPointer resolve(const char *symbol);

    template<typename Function> static Function function(const char *symbol)
    {
        return reinterpret_cast<Function>(resolve(symbol));
    }
};

} // namespace rbi::data
