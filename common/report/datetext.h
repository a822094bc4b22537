#pragma once
// Dates typed in report fields: the workstation's short date format of the
// program's users, day/month/year with a four-digit year ("05/03/2026"; one
// digit for day or month is accepted too).

#include <QDate>
#include <QString>

namespace rbi::report {

// The typed date, blanks around it ignored. Anything else (a missing part, a
// two-digit year, 31/02/2026, letters) raises rbi::Refusal
// "'<texto>' no es una fecha válida." so that no statement is sent.
QDate parseDateText(const QString &text);

// The date as typed and shown: "dd/mm/yyyy".
QString dateText(const QDate &date);

} // namespace rbi::report
