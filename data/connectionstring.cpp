/*
 * Turns a configured connection string into ConnectionSettings and, for the OLE DB SQL Server
 * form, builds the ODBC string handed to the driver. parseKeyValues splits the text into
 * lower-cased keys and unquoted values. parseConnectionString reads the provider, source and
 * time-outs from that map, splits the source into host, instance and port, then calls
 * buildOdbcString, which quotes each value for the chosen driver through odbcValue.
 * odbcStringForPort rebuilds the ODBC string from settings.original for a given port. Every
 * rejection is thrown as DatabaseError with a Spanish message.
 */
#include "data/connectionstring.h"

#include "data/error.h"

#include <QStringList>

namespace rbi::data {

namespace {

// Synonyms are tried in the order given and the first key present wins, even when its value is
// empty. Keys must be written in lower case, as parseKeyValues stores them.
QString firstOf(const QHash<QString, QString> &values, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const auto it = values.constFind(QString::fromLatin1(k));
        if (it != values.constEnd())
            return *it;
    }
    return {};
}

// Text that is not a number, or is zero or negative, gives fallback: " 30 " gives 30, while "0" or
// "abc" with fallback 15 gives 15.
int seconds(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

// An empty environment variable counts as unset and falls through to the platform default.
QString defaultDriver()
{
    const QString env = qEnvironmentVariable("REPORTERIA_ODBC_DRIVER");
    if (!env.isEmpty())
        return env;
#ifdef Q_OS_WIN
    return QStringLiteral("SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

// Trimmed and case-insensitive: " SSPI " and "Yes" are true, while "false", "no", an empty value
// or anything else is false.
bool isTrue(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("sspi")
        || v == QLatin1String("1");
}

// Braces are needed when the value has blanks at either end, which would otherwise be trimmed, or
// holds ';', '{', '}' or '='. "a b" stays bare; " ab" and "p;w" are braced.
bool needsBraces(const QString &value)
{
    static const QString special = QStringLiteral(";{}=");
    if (value.trimmed() != value)
        return true;
    for (QChar c : value)
        if (special.contains(c))
            return true;
    return false;
}

// The ODBC keys of an OLE DB SQL Server string, for a driver; server is the
// SERVER value (host, host,port or host\INSTANCE).
QString buildOdbcString(const QHash<QString, QString> &kv, const ConnectionSettings &cs, const QString &host,
                        const QString &instance, int port)
{
    const bool freeTds = cs.freeTds;
    QStringList parts;
    QString driver = cs.odbcDriver;
    // A driver name that is not already braced gets braces, so "FreeTDS" becomes "{FreeTDS}".
    if (!driver.startsWith(QLatin1Char('{')))
        driver = QLatin1Char('{') + driver + QLatin1Char('}');
    parts << QStringLiteral("DRIVER=") + driver;
    if (port > 0 && freeTds) {
        // FreeTDS takes the port apart: "host,1433" -> SERVER=host;PORT=1433
        parts << QStringLiteral("SERVER=") + odbcValue(host, true, QStringLiteral("El servidor"))
              << QStringLiteral("PORT=") + QString::number(port);
    } else {
        // For Microsoft drivers, and for FreeTDS without a port, the instance and port are folded
        // into SERVER. Host "db1" with instance "INST" gives SERVER=db1\INST. Port 1433 with no
        // instance gives SERVER=db1,1433.
        QString server = host;
        if (!instance.isEmpty())
            server += QLatin1Char('\\') + instance;
        if (port > 0)
            server += QLatin1Char(',') + QString::number(port);
        parts << QStringLiteral("SERVER=") + odbcValue(server, freeTds, QStringLiteral("El servidor"));
    }
    if (!cs.database.isEmpty())
        parts << QStringLiteral("DATABASE=")
                + odbcValue(cs.database, freeTds, QStringLiteral("El nombre de la base de datos"));
    // Integrated security sends Trusted_Connection instead of credentials. Any other value, or
    // none, sends UID and PWD even when they are empty.
    if (isTrue(firstOf(kv, {"integrated security", "trusted_connection"}))) {
        parts << QStringLiteral("Trusted_Connection=Yes");
    } else {
        parts << QStringLiteral("UID=")
                + odbcValue(firstOf(kv, {"user id", "uid", "user"}), freeTds, QStringLiteral("El usuario"))
              << QStringLiteral("PWD=")
                + odbcValue(firstOf(kv, {"password", "pwd"}), freeTds, QStringLiteral("La contraseña"));
    }
    const QString app = firstOf(kv, {"application name", "app"});
    if (!app.isEmpty())
        parts << QStringLiteral("APP=") + odbcValue(app, freeTds, QStringLiteral("El nombre de la aplicación"));
    const QString wsid = firstOf(kv, {"workstation id", "wsid"});
    if (!wsid.isEmpty())
        parts << QStringLiteral("WSID=") + odbcValue(wsid, freeTds, QStringLiteral("El nombre del equipo"));
    // Encryption: OLE DB "Use Encryption for Data", ADO.NET and ODBC "Encrypt".
    const QString encrypt = firstOf(kv, {"use encryption for data", "encrypt"});
    const QString trust = firstOf(kv, {"trust server certificate", "trustservercertificate"});
    // FreeTDS gets Encryption=require only for a true encrypt value. The trust key is not sent to
    // it, and the TDS version and UTF-8 client charset are always added.
    if (freeTds) {
        if (!encrypt.isEmpty() && isTrue(encrypt))
            parts << QStringLiteral("Encryption=require");
        // FreeTDS checks a certificate only when its configuration names a
        // CA file: trusting the server's certificate needs no key.
        parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    } else {
        // Microsoft drivers get Encrypt and TrustServerCertificate only when the string names
        // them, so a missing key leaves the driver's own default.
        if (!encrypt.isEmpty())
            parts << QStringLiteral("Encrypt=") + (isTrue(encrypt) ? QStringLiteral("yes") : QStringLiteral("no"));
        if (!trust.isEmpty())
            parts << QStringLiteral("TrustServerCertificate=")
                    + (isTrue(trust) ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace

// A value that needs no braces is returned as written. Microsoft drivers get each '}' doubled
// inside the braces: "a}b;c" becomes "{a}}b;c}". FreeTDS gets the value braced but undoubled.
QString odbcValue(const QString &value, bool freeTds, const QString &what)
{
    if (!needsBraces(value))
        return value;
    if (freeTds) {
        // FreeTDS ends a braced value at the first "};" and does not undo "}}".
        if (value.contains(QLatin1String("};")))
            throw DatabaseError(QStringLiteral("%1 contiene la secuencia \"};\", que el controlador FreeTDS no puede "
                                               "recibir en la cadena de conexión; cámbielo o use otro controlador.")
                                    .arg(what));
        return QLatin1Char('{') + value + QLatin1Char('}');
    }
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// A value with no ';', no quote of either kind and no edge blanks passes unchanged. Otherwise it
// is double-quoted with each '"' doubled: p;"w becomes "p;""w", and single quotes stay as they
// are. parseKeyValues undoes this.
QString oleDbValue(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\''))
        && value.trimmed() == value)
        return value;
    QString q = value;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The original string is parsed again for its keys. The instance is passed empty, so SERVER (or
// SERVER and PORT on FreeTDS) carries only the host and port.
QString odbcStringForPort(const ConnectionSettings &settings, int port)
{
    return buildOdbcString(parseKeyValues(settings.original), settings, settings.host, QString(), port);
}

QHash<QString, QString> parseKeyValues(const QString &connectionString)
{
    QHash<QString, QString> values;
    const QString &s = connectionString;
    qsizetype i = 0;
    while (i < s.size()) {
        // The scan stops when no '=' is left, so trailing text without '=' is dropped.
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        // Only spaces are skipped here, so a quote after leading spaces still opens a quoted
        // value.
        qsizetype j = eq + 1;
        while (j < s.size() && s.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        // Inside a quoted value a doubled quote of the same kind stands for one quote. Anything
        // between the closing quote and the next ';' is discarded. Password='a''b;c' x;User=u
        // gives the password a'b;c and then the user u. An unclosed quote takes the rest of the
        // string.
        if (j < s.size() && (s.at(j) == QLatin1Char('"') || s.at(j) == QLatin1Char('\''))) {
            const QChar quote = s.at(j);
            ++j;
            while (j < s.size()) {
                if (s.at(j) == quote) {
                    if (j + 1 < s.size() && s.at(j + 1) == quote) {
                        value += quote;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += s.at(j++);
            }
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? s.size() : semi + 1;
        } else {
            // An unquoted value runs to the next ';' and is trimmed: "Data Source = db1 ;" gives
            // "db1".
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            value = s.mid(j, (semi < 0 ? s.size() : semi) - j).trimmed();
            i = semi < 0 ? s.size() : semi + 1;
        }
        // A pair with an empty key, such as "=x", is dropped. A repeated key keeps its last value,
        // because insert replaces the earlier one.
        if (!key.isEmpty())
            values.insert(key, value);
    }
    return values;
}

ConnectionSettings parseConnectionString(const QString &connectionString)
{
    const QHash<QString, QString> kv = parseKeyValues(connectionString);
    const QString provider = kv.value(QStringLiteral("provider")).trimmed().toLower();
    const QString source = firstOf(kv, {"data source", "server", "address", "addr", "network address"}).trimmed();
    ConnectionSettings cs;
    // Time-outs are read before the provider is checked, so both SQLite and ODBC settings carry
    // them, with 15 and 600 seconds when they are missing or invalid.
    cs.loginTimeout = seconds(firstOf(kv, {"connect timeout", "connection timeout", "logintimeout"}), 15);
    cs.commandTimeout = seconds(kv.value(QStringLiteral("command timeout")), 600);

    // The provider is matched by prefix on the lower-cased value, so "SQLite" and "sqlite3" both
    // select SQLite. The source is then the file path.
    if (provider.startsWith(QLatin1String("sqlite"))) {
        if (source.isEmpty())
            throw DatabaseError(
                QStringLiteral("La cadena de conexión no indica el archivo de la base de datos (Data Source)."));
        cs.kind = ConnectionSettings::SQLite;
        cs.sqliteFile = source;
        return cs;
    }

    cs.kind = ConnectionSettings::Odbc;
    // Such a string is passed on as written. host, instance and port stay empty, and odbcDriver is
    // empty for a string with only a DSN.
    if (provider.isEmpty() && (kv.contains(QStringLiteral("driver")) || kv.contains(QStringLiteral("dsn")))) {
        cs.odbcString = connectionString;
        cs.odbcDriver = kv.value(QStringLiteral("driver"));
        cs.server = source;
        return cs;
    }
    if (provider.isEmpty() && kv.contains(QStringLiteral("file name")))
        throw DatabaseError(QStringLiteral("Los archivos de vínculo de datos (%1) no se pueden usar; "
                                           "indique la conexión en duvuvod.txt.")
                                .arg(kv.value(QStringLiteral("file name"))));
    // Only SQLOLEDB, SQLNCLI and MSOLEDBSQL prefixes are accepted. A string without a provider and
    // without Driver, DSN or File Name also ends here, with an empty provider in the message.
    if (!provider.startsWith(QLatin1String("sqloledb")) && !provider.startsWith(QLatin1String("sqlncli"))
        && !provider.startsWith(QLatin1String("msoledbsql")))
        throw DatabaseError(QStringLiteral("Proveedor de datos no reconocido en la cadena de conexión: %1")
                                .arg(kv.value(QStringLiteral("provider"))));
    if (source.isEmpty())
        throw DatabaseError(QStringLiteral("La cadena de conexión no indica el servidor (Data Source)."));

    cs.server = source;
    cs.original = connectionString;
    cs.odbcDriver = kv.contains(QStringLiteral("driver")) ? kv.value(QStringLiteral("driver")) : defaultDriver();
    // The match is a case-insensitive substring test, so a path such as one ending in
    // libtdsodbc.so also selects FreeTDS quoting.
    cs.freeTds = cs.odbcDriver.contains(QLatin1String("freetds"), Qt::CaseInsensitive)
        || cs.odbcDriver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
    cs.database = firstOf(kv, {"initial catalog", "database"});
    cs.user = firstOf(kv, {"user id", "uid", "user"});
    QString server = source;
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4);
    // A comma at position 0 is not taken as a port separator. "tcp:db1\INST,1433" gives port 1433,
    // then host db1 and instance INST. The port must lie in 1..65535, so "db1,abc" throws.
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    if (comma > 0) {
        bool ok = false;
        cs.port = server.mid(comma + 1).trimmed().toInt(&ok);
        if (!ok || cs.port <= 0 || cs.port > 65535)
            throw DatabaseError(
                QStringLiteral("El puerto del servidor \"%1\" no es válido (Data Source).").arg(source));
        server = server.left(comma).trimmed();
    }
    // The instance is split off after the port has been removed. It is kept in cs.instance even
    // when a port is given, for messages.
    const qsizetype slash = server.indexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        cs.instance = server.mid(slash + 1).trimmed();
        server = server.left(slash).trimmed();
    }
    cs.host = server;
    // With a port the instance plays no part in reaching the server.
    cs.odbcString = buildOdbcString(kv, cs, cs.host, cs.port > 0 ? QString() : cs.instance, cs.port);
    return cs;
}

} // namespace rbi::data
