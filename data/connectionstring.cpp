#include "data/connectionstring.h"

#include "data/error.h"

#include <QStringList>

namespace rbi::data {

namespace {

QString firstOf(const QHash<QString, QString> &values, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const auto it = values.constFind(QString::fromLatin1(k));
        if (it != values.constEnd())
            return *it;
    }
    return {};
}

// An ODBC attribute value, braced when it holds characters that would end it.
QString odbcValue(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}'))
        && value.trimmed() == value)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

int seconds(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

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

} // namespace

QHash<QString, QString> parseKeyValues(const QString &connectionString)
{
    QHash<QString, QString> values;
    const QString &s = connectionString;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        while (j < s.size() && s.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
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
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            value = s.mid(j, (semi < 0 ? s.size() : semi) - j).trimmed();
            i = semi < 0 ? s.size() : semi + 1;
        }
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
    cs.loginTimeout = seconds(firstOf(kv, {"connect timeout", "connection timeout", "logintimeout"}), 15);
    cs.commandTimeout = seconds(kv.value(QStringLiteral("command timeout")), 600);

    if (provider.startsWith(QLatin1String("sqlite"))) {
        if (source.isEmpty())
            throw DatabaseError(
                QStringLiteral("La cadena de conexión no indica el archivo de la base de datos (Data Source)."));
        cs.kind = ConnectionSettings::SQLite;
        cs.sqliteFile = source;
        return cs;
    }

    cs.kind = ConnectionSettings::Odbc;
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
    if (!provider.startsWith(QLatin1String("sqloledb")) && !provider.startsWith(QLatin1String("sqlncli"))
        && !provider.startsWith(QLatin1String("msoledbsql")))
        throw DatabaseError(QStringLiteral("Proveedor de datos no reconocido en la cadena de conexión: %1")
                                .arg(kv.value(QStringLiteral("provider"))));
    if (source.isEmpty())
        throw DatabaseError(QStringLiteral("La cadena de conexión no indica el servidor (Data Source)."));

    cs.server = source;
    cs.odbcDriver = kv.contains(QStringLiteral("driver")) ? kv.value(QStringLiteral("driver")) : defaultDriver();
    const bool freeTds = cs.odbcDriver.contains(QLatin1String("freetds"), Qt::CaseInsensitive)
        || cs.odbcDriver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
    QStringList parts;
    QString driver = cs.odbcDriver;
    if (!driver.startsWith(QLatin1Char('{')))
        driver = QLatin1Char('{') + driver + QLatin1Char('}');
    parts << QStringLiteral("DRIVER=") + driver;
    QString server = source;
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4);
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    if (freeTds && comma > 0) {
        // FreeTDS takes the port apart: "host,1433" -> SERVER=host;PORT=1433
        parts << QStringLiteral("SERVER=") + odbcValue(server.left(comma).trimmed())
              << QStringLiteral("PORT=") + server.mid(comma + 1).trimmed();
    } else {
        parts << QStringLiteral("SERVER=") + odbcValue(server);
    }
    const QString catalog = firstOf(kv, {"initial catalog", "database"});
    if (!catalog.isEmpty())
        parts << QStringLiteral("DATABASE=") + odbcValue(catalog);
    const QString integrated = firstOf(kv, {"integrated security", "trusted_connection"}).toLower();
    if (integrated == QLatin1String("sspi") || integrated == QLatin1String("true")
        || integrated == QLatin1String("yes")) {
        parts << QStringLiteral("Trusted_Connection=yes");
    } else {
        parts << QStringLiteral("UID=") + odbcValue(firstOf(kv, {"user id", "uid", "user"}))
              << QStringLiteral("PWD=") + odbcValue(firstOf(kv, {"password", "pwd"}));
    }
    // Microsoft's ODBC Driver 18 encrypts by default: a server with its own
    // certificate needs these two keys, passed on as given.
    if (kv.contains(QStringLiteral("encrypt")))
        parts << QStringLiteral("Encrypt=") + odbcValue(kv.value(QStringLiteral("encrypt")));
    if (kv.contains(QStringLiteral("trustservercertificate")))
        parts << QStringLiteral("TrustServerCertificate=")
                + odbcValue(kv.value(QStringLiteral("trustservercertificate")));
    if (freeTds)
        parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    cs.odbcString = parts.join(QLatin1Char(';'));
    return cs;
}

} // namespace rbi::data
