#pragma once
// Splicing of user-typed values into SQL text.
//
// Windows compose their statements line by line and splice codes between
// single quotes. Every spliced text goes through sql::text() so that a quote
// typed by the user is doubled: the statement stays valid and simply matches
// nothing, instead of failing or running what was typed. Values spliced
// without quotes (a year, a month, an id) go through sql::number() or
// sql::year(), which refuse anything that is not a number with a Spanish
// message (rbi::Refusal) before any SQL is sent.

#include <QString>
#include <QStringList>

namespace rbi::sql {

// The value with each single quote doubled; ordinary input comes back as is.
QString text(const QString &value);

// The value between single quotes, embedded quotes doubled: 'ABC', 'O''Neil'.
QString quoted(const QString &value);

// A whole number (optional leading minus), trimmed; otherwise rbi::Refusal
// "El valor de <what> debe ser un número: <value>".
QString number(const QString &value, const QString &what);

// A year of exactly four digits, trimmed; otherwise rbi::Refusal
// "El año debe ser un número de cuatro dígitos."
QString year(const QString &value);

// One parenthesised OR condition over a column for a list of codes, each
// quoted with embedded quotes doubled and trimmed of blanks; blank entries
// are skipped. Empty string when no code remains.
// orList("loc_codigo", {"01","02"}) == "(loc_codigo = '01' or loc_codigo = '02')"
QString orList(const QString &column, const QStringList &codes);

} // namespace rbi::sql
