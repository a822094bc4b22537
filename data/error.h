#pragma once
// Exceptions raised by the program, in two families that are caught apart.
//
// Failures (rbi::Error and below) carry a Spanish message for the user:
//  - Refusal: a value the user typed was refused (a validator, a field
//    check); the field has usually taken the focus back.
//  - DatabaseError: the database engine failed (connection, SQL,
//    conversion); it also carries the engine's native code, the SQL state
//    and the statement, for the SQL trace, never for the message box.
//  - Error itself: any other failure with its own message.
//
// Interruptions (rbi::Interruption and below) are not failures and do not
// derive from rbi::Error nor std::exception, so that no handler meant for a
// failure swallows them on the way: Abort (the handler already told the user
// why it stopped) and Cancelled (the user stopped a running report). They
// travel up to rbi::guarded(), which stays silent on an Abort and reports a
// Cancelled as an information message.

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

namespace rbi {

class Error : public std::exception {
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    { }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A value typed by the user that a check refused, with the Spanish reason.
class Refusal : public Error {
public:
    using Error::Error;
};

// What the engine said about a failure, beyond the text shown to the user.
struct DatabaseErrorDetails {
    QString nativeCode; // the engine's own error number ("208", SQLite's extended code "2067")
    QString sqlState; // the five-character SQLSTATE ("42S02"); empty when the engine has none
    QString statement; // the statement that failed, as it was sent; empty outside a statement
};

// An error reported by a database engine (connection, SQL, conversion).
class DatabaseError : public Error {
public:
    explicit DatabaseError(QString message, DatabaseErrorDetails details = {})
        : Error(std::move(message))
        , m_details(std::move(details))
    { }
    const QString &nativeCode() const noexcept { return m_details.nativeCode; }
    const QString &sqlState() const noexcept { return m_details.sqlState; }
    const QString &statement() const noexcept { return m_details.statement; }
    const DatabaseErrorDetails &details() const noexcept { return m_details; }
    // The data layer names the statement where it knows it, above the engine
    // that raised the error.
    void setStatement(const QString &statement) { m_details.statement = statement; }

private:
    DatabaseErrorDetails m_details;
};

// An update or deletion found no row as it was read: another user changed
// or deleted it since. Nothing was written.
class ConcurrencyError : public DatabaseError {
public:
    ConcurrencyError()
        : DatabaseError(message())
    { }
    static QString message()
    {
        return QStringLiteral("El registro fue modificado por otro usuario. Se recargarán los datos.");
    }
};

// The running operation was stopped on purpose. Not a failure: see above.
class Interruption {
public:
    virtual ~Interruption() = default;
    // What to tell the user; empty when nothing is to be said.
    virtual QString message() const = 0;

protected:
    Interruption() = default;
    Interruption(const Interruption &) = default;
    Interruption &operator=(const Interruption &) = default;
};

// Abandons the running operation without a further message, for a handler
// that has already told the user why (a refused deletion). rbi::guarded()
// swallows it; nothing is shown.
class Abort : public Interruption {
public:
    QString message() const override { return {}; }
};

// The user cancelled a running report (the progress dialog's "Cancelar"):
// the database work was interrupted and nothing was written.
class Cancelled : public Interruption {
public:
    QString message() const override
    {
        return QStringLiteral("Proceso cancelado por el usuario. No se escribió ningún archivo.");
    }
};

} // namespace rbi
