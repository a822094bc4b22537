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

// A date and time as the database keeps it: the day and the clock, with no
// time zone. Kept as UTC so it never meets this machine's zone: a local
// time that a daylight-saving change skips (02:30 on a spring-forward
// night, or midnight where the clocks change then) would be invalid and
// show as blank, and each local conversion reads the zone's rules again.
QDateTime wallClock(const QDate &date, const QTime &time = QTime(0, 0));
// The same value with the day and clock of any date-time or date.
QDateTime wallClock(const QDateTime &dateTime);

// A date or date-time written as text ("2026-12-12", "2026-12-12 08:30:00",
// "12/12/2026"); invalid when the text is none of these.
QDateTime dateTimeFromText(const QString &text);

} // namespace rbi::data
