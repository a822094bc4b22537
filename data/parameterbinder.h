#pragma once
// Turns the ":name" parameters of a statement into positional "?" markers
// with their values in order. Parameter names are case-insensitive; the same
// name may appear several times. A parameter without a value raises
// rbi::DatabaseError instead of silently becoming NULL, and so does a null
// without a type (an invalid QVariant): SQL Server receives such a null as
// a binary value and refuses it in a date or number column (Msg 257).
//
// Values keep their SQL types: QDate is a `date`, QDateTime a `datetime`
// (the type of the suite's date columns, which T-SQL subtracts and adds
// days to), numbers are numbers, QString is text.

#include "data/cursor.h"
#include "data/sqltokenizer.h"

namespace rbi::data {

struct BoundStatement {
    QString sql; // the text sent, with "?" for each parameter
    QVector<QVariant> values; // one per "?"
    SqlParams used; // each parameter once, in order of first use (for the trace)
};

// For SQLite: every parameter becomes a "?".
BoundStatement bindParameters(const SqlTokens &tokens, const SqlParams &params);

// For SQL Server through Qt's ODBC driver, which chooses the wire types
// itself (a QDateTime goes as datetime2, text as varchar in the server's
// code page, where characters outside it become '?'):
//  - a QDateTime parameter is sent as convert(datetime, ?), so that
//    `:fecha - cxc_fecha_vence` is datetime arithmetic, as on the suite's
//    columns;
//  - text with a character beyond ASCII, in a parameter or in a literal of
//    the statement, goes as a Unicode literal N'...' (quotes doubled), the
//    one form every driver delivers intact; plain ASCII text stays as it is
//    (a varchar parameter or literal, which the server compares with its
//    varchar columns without converting them).
BoundStatement bindParametersForSqlServer(const SqlTokens &tokens, const SqlParams &params);

// Whether text holds a character beyond ASCII (it must travel as Unicode).
bool needsUnicode(const QString &text);

} // namespace rbi::data
