#pragma once
// Exceptions raised by the program. A refusal that must stop the running
// handler raises rbi::Error with a Spanish message; the engines raise
// rbi::DatabaseError with the database's own message. Whatever escapes an
// event handler is shown by the application's standard error box.

#include <QByteArray>
#include <QString>
#include <exception>

namespace rbi {

class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An error reported by a database engine (connection, SQL, conversion).
class DatabaseError : public Error {
public:
    using Error::Error;
};

// An update or deletion found no row as it was read: another user changed
// or deleted it since. Nothing was written.
class ConcurrencyError : public DatabaseError {
public:
    ConcurrencyError() : DatabaseError(message()) {}
    static QString message()
    {
        return QStringLiteral("El registro fue modificado por otro usuario. Se recargarán los datos.");
    }
};

// Abandons the running operation without a further message, for a handler
// that has already told the user why (a refused deletion). rbi::guarded()
// swallows it; nothing is shown.
class Abort : public Error {
public:
    Abort() : Error(QString()) {}
};

// The user cancelled a running report (the progress dialog's "Cancelar"):
// the database work was interrupted and nothing was written.
class Cancelled : public Error {
public:
    Cancelled() : Error(QStringLiteral("Proceso cancelado por el usuario. No se escribió ningún archivo.")) {}
};

} // namespace rbi
