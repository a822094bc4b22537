#pragma once
// One login through the ODBC driver manager, for its diagnostics: the SQL
// state and native code of every record the driver gives when the login
// fails. Qt's ODBC driver keeps only the last record's code (for FreeTDS
// always "08001", 0), which says nothing of why; this attempt is made first
// and, when it succeeds, closed again before Qt logs in.

#include <QList>
#include <QString>

namespace rbi::data {

struct OdbcDiagnostic {
    QString sqlState;
    int nativeCode = 0;
    QString text;
};

struct OdbcLoginResult {
    bool available = false; // the driver manager could be loaded
    bool connected = false;
    QList<OdbcDiagnostic> diagnostics;
};

// SQLDriverConnect with connectString, the login bounded by timeoutSeconds.
OdbcLoginResult tryOdbcLogin(const QString &connectString, int timeoutSeconds);

} // namespace rbi::data
