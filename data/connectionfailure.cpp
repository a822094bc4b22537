#include "data/connectionfailure.h"

namespace rbi::data {

namespace {

// Native codes: SQL Server's message numbers (both drivers pass them on),
// Windows socket errors (Microsoft's drivers), FreeTDS's own (200xx) and
// the Windows security errors of a refused certificate.
ConnectionFault faultOfCode(int code)
{
    switch (code) {
    case 18456: // login failed for user
    case 18452: // login from an untrusted domain
    case 18470: // account disabled
    case 18486: // account locked out
        return ConnectionFault::LoginFailed;
    case 18487: // password expired
    case 18488: // password must be changed
        return ConnectionFault::PasswordExpired;
    case 4060: // cannot open database requested by the login
        return ConnectionFault::DatabaseMissing;
    case 258: // wait operation timed out
    case 10060: // WSAETIMEDOUT
    case 20003: // FreeTDS: server connection timed out
        return ConnectionFault::NoAnswer;
    case 10061: // WSAECONNREFUSED
    case 20009: // FreeTDS: unable to connect, server unavailable or does not exist
        return ConnectionFault::Refused;
    case 11001: // WSAHOST_NOT_FOUND
    case 20013: // FreeTDS: unknown host machine name
        return ConnectionFault::HostUnknown;
    case -2146893019: // SEC_E_UNTRUSTED_ROOT
    case -2146893022: // SEC_E_WRONG_PRINCIPAL
    case -2146762487: // CERT_E_UNTRUSTEDROOT
        return ConnectionFault::Certificate;
    default:
        return ConnectionFault::Unknown;
    }
}

ConnectionFault faultOfState(const QString &state)
{
    if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01"))
        return ConnectionFault::NoAnswer;
    if (state == QLatin1String("28000"))
        return ConnectionFault::LoginFailed;
    if (state == QLatin1String("IM002") || state == QLatin1String("IM003"))
        return ConnectionFault::DriverMissing;
    return ConnectionFault::Unknown;
}

} // namespace

ConnectionFault classifyOdbcLogin(const QList<OdbcDiagnostic> &diagnostics)
{
    // The server's own answer (a login or database refusal) tells more than
    // the driver's summary records around it; then the network's codes;
    // then the SQL states.
    ConnectionFault network = ConnectionFault::Unknown;
    for (const OdbcDiagnostic &d : diagnostics) {
        const ConnectionFault f = faultOfCode(d.nativeCode);
        if (f == ConnectionFault::LoginFailed || f == ConnectionFault::PasswordExpired
            || f == ConnectionFault::DatabaseMissing)
            return f;
        if (f != ConnectionFault::Unknown && network == ConnectionFault::Unknown)
            network = f;
    }
    // Microsoft's drivers add "HYT00 login timeout expired" to a refused
    // connection: the socket's code tells more.
    if (network != ConnectionFault::Unknown)
        return network;
    for (const OdbcDiagnostic &d : diagnostics) {
        const ConnectionFault f = faultOfState(d.sqlState);
        if (f != ConnectionFault::Unknown)
            return f;
    }
    return network;
}

QString connectionFailureMessage(const ConnectionSettings &settings, ConnectionFault fault, const QString &driverText)
{
    QString where = settings.host.isEmpty() ? settings.server : settings.host;
    if (settings.port > 0)
        where += QStringLiteral(", puerto %1").arg(settings.port);
    if (!settings.instance.isEmpty())
        where += QStringLiteral(" (instancia %1)").arg(settings.instance);
    const int seconds = settings.loginTimeout;
    QString reason;
    switch (fault) {
    case ConnectionFault::NoAnswer:
        reason = QStringLiteral("el servidor no respondió en %1 segundos (Connect Timeout)").arg(seconds);
        break;
    case ConnectionFault::Refused:
        reason = QStringLiteral("el servidor rechazó la conexión o no está disponible en esa dirección y puerto; "
                                "revise que el servicio SQL Server esté iniciado y acepte conexiones TCP/IP");
        break;
    case ConnectionFault::HostUnknown:
        reason = QStringLiteral("no se encuentra un equipo con ese nombre");
        break;
    case ConnectionFault::LoginFailed:
        reason = QStringLiteral("el servidor no aceptó el usuario \"%1\" o su contraseña").arg(settings.user);
        break;
    case ConnectionFault::PasswordExpired:
        reason = QStringLiteral("la contraseña del usuario \"%1\" venció o debe cambiarse").arg(settings.user);
        break;
    case ConnectionFault::DatabaseMissing:
        reason = QStringLiteral("la base de datos \"%1\" no existe o el usuario \"%2\" no tiene acceso a ella")
                     .arg(settings.database, settings.user);
        break;
    case ConnectionFault::Certificate:
        reason = QStringLiteral("el certificado del servidor no es de confianza; si el servidor usa un certificado "
                                "propio, agregue \"Trust Server Certificate=True\" a la cadena de conexión");
        break;
    case ConnectionFault::DriverMissing:
        reason = QStringLiteral("el controlador ODBC \"%1\" no está instalado").arg(settings.odbcDriver);
        break;
    case ConnectionFault::InstanceNoAnswer:
        reason = QStringLiteral("el servicio SQL Server Browser del servidor no respondió en %1 segundos (puerto UDP "
                                "1434); inicie ese servicio o indique el puerto de la instancia (servidor,puerto)")
                     .arg(seconds);
        break;
    case ConnectionFault::InstanceUnknown:
        reason = QStringLiteral("el servidor no tiene esa instancia o la instancia no acepta conexiones TCP/IP");
        break;
    case ConnectionFault::Unknown:
        reason = QStringLiteral("la conexión falló");
        break;
    }
    QString message = QStringLiteral("No se pudo conectar con el servidor %1: %2.").arg(where, reason);
    if (!driverText.trimmed().isEmpty())
        message += QStringLiteral(" Mensaje del controlador: ") + driverText.trimmed();
    return message;
}

} // namespace rbi::data
