#pragma once
// Why a connection to SQL Server failed, told in Spanish: the server (and
// instance) it was for, the reason for the common cases recognised by the
// drivers' SQL states and native codes (Microsoft's drivers and FreeTDS),
// then the driver's own text.

#include "data/connectionstring.h"
#include "data/odbclogin.h"

namespace rbi::data {

enum class ConnectionFault {
    Unknown,
    NoAnswer, // nothing answered within the connect time-out
    Refused, // refused, or nothing listening at that address and port
    HostUnknown, // the server's name does not resolve
    LoginFailed, // user or password refused
    PasswordExpired,
    DatabaseMissing, // the catalog does not exist or the login may not use it
    Certificate, // the server's certificate is not trusted
    DriverMissing, // the ODBC driver named is not installed
    InstanceNoAnswer, // no SQL Server Browser answer for the instance
    InstanceUnknown, // the browser answered without the instance's TCP port
};

ConnectionFault classifyOdbcLogin(const QList<OdbcDiagnostic> &diagnostics);

// "No se pudo conectar con el servidor S (instancia I): REASON. Mensaje del
// controlador: TEXT" (the last part only when there is driver text).
QString connectionFailureMessage(const ConnectionSettings &settings, ConnectionFault fault,
                                 const QString &driverText = {});

} // namespace rbi::data
