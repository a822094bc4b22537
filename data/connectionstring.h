#pragma once
// Reading of the connection strings the program is configured with:
//
//   Provider=SQLite;Data Source=/path/suite.db
//   Provider=SQLOLEDB.1;Data Source=SERVER\INST;Initial Catalog=DB;User ID=U;Password=P
//
// The OLE DB form is translated to an ODBC connection string for Qt's ODBC
// driver: FreeTDS on Linux and macOS, "SQL Server" on Windows; the
// environment variable REPORTERIA_ODBC_DRIVER, or a "Driver" key in the
// string, names another driver. "Connect Timeout" (seconds, default 15)
// bounds the login and "Command Timeout" (default 600) each statement.
// A string without a provider but with a Driver or DSN key is handed to
// ODBC as it is.
//
// Values reach each driver intact: Microsoft's drivers read a braced value
// with "}}" standing for "}"; FreeTDS ends a braced value at the first "}"
// followed by ";" and keeps "}}" as written, so each driver gets its own
// quoting (a value holding "};" cannot be given to FreeTDS and is refused).
// The OLE DB keys an administrator writes are translated for both drivers:
//   Integrated Security=SSPI       Trusted_Connection=Yes
//   Use Encryption for Data=True   Encrypt=yes / Encryption=require
//   Trust Server Certificate=True  TrustServerCertificate=yes (FreeTDS
//                                  checks no certificate unless its own
//                                  configuration names a CA file)
//   Application Name, Workstation ID   APP, WSID
//   Persist Security Info          none: it only decides whether OLE DB
//                                  shows the password back to the program
// "Data Source" may name an instance (host\INSTANCE): its port is looked up
// by the program with the connect time-out (see sqlbrowser.h).

#include <QHash>
#include <QString>

namespace rbi::data {

struct ConnectionSettings {
    enum Kind { SQLite, Odbc } kind = SQLite;
    QString sqliteFile; // SQLite
    QString odbcString; // Odbc: the string handed to the driver
    QString odbcDriver; // Odbc: the driver's name
    QString server; // Odbc: as given, for messages
    QString host; // Odbc: the server's host name without instance or port
    QString instance; // Odbc: the named instance, when given without a port
    int port = 0; // Odbc: the TCP port when given, else 0
    bool freeTds = false; // Odbc: the driver is FreeTDS
    QString database; // Odbc: the catalog, for messages
    QString user; // Odbc: the login, for messages
    QString original; // the connection string as configured
    int loginTimeout = 15; // seconds
    int commandTimeout = 600; // seconds
};

// Key = value pairs separated by ';'; keys lower-cased and trimmed; values
// may be written between single or double quotes.
QHash<QString, QString> parseKeyValues(const QString &connectionString);

// Throws rbi::DatabaseError with a Spanish message when the string names
// no database the program can reach.
ConnectionSettings parseConnectionString(const QString &connectionString);

// The ODBC string of settings with the instance replaced by the TCP port
// it was found at (host and port for either driver).
QString odbcStringForPort(const ConnectionSettings &settings, int port);

// A value written into an ODBC connection string as the driver reads it
// back; throws rbi::DatabaseError when FreeTDS cannot be given it ("};").
QString odbcValue(const QString &value, bool freeTds, const QString &what);

// A value written into an OLE DB connection string (double-quoted when it
// holds ';', quotes or blanks at its ends).
QString oleDbValue(const QString &value);

} // namespace rbi::data
