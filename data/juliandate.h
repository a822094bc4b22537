#pragma once
// Dates on SQLite are stored as Julian day numbers (REAL): midnight of
// 2026-12-12 is 2461386.5, the value julianday('2026-12-12') gives. The
// difference of two such numbers is a number of days, as on SQL Server.

#include <QDate>
#include <QDateTime>

namespace rbi::data {

double julianFromDate(const QDate &date);
double julianFromDateTime(const QDateTime &dateTime);
QDate dateFromJulian(double julian);
QDateTime dateTimeFromJulian(double julian);

// A date or date-time written as text ("2026-12-12", "2026-12-12 08:30:00",
// "12/12/2026"); invalid when the text is none of these.
QDateTime dateTimeFromText(const QString &text);

} // namespace rbi::data
