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

#include <QHash>
#include <QString>

namespace rbi::data {

struct ConnectionSettings {
    enum Kind { SQLite, Odbc } kind = SQLite;
    QString sqliteFile; // SQLite
    QString odbcString; // Odbc: the string handed to the driver
    QString odbcDriver; // Odbc: the driver's name
    QString server; // Odbc: as given, for messages
    int loginTimeout = 15; // seconds
    int commandTimeout = 600; // seconds
};

// Key = value pairs separated by ';'; keys lower-cased and trimmed; values
// may be written between single or double quotes.
QHash<QString, QString> parseKeyValues(const QString &connectionString);

// Throws rbi::DatabaseError with a Spanish message when the string names
// no database the program can reach.
ConnectionSettings parseConnectionString(const QString &connectionString);

} // namespace rbi::data
