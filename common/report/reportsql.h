#pragma once
// SQL building blocks the report windows share.
//
//  - monthColumnLines(): one line per month built from NombreMes, so that a
//    month suffix never comes from a widget's text:
//      monthColumnLines("sum(neto_%1) neto_%1,")  ->  "sum(neto_Enero) neto_Enero," ...
//    %1 is the month name, %2 the month number (1..12).
//  - monthPeriods(): twelve (or n) consecutive months from a start date, each
//    with its first and last day and its label "Julio-2022".
//  - dayOfMonth(): a typed day that must be a whole number 1..31.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace rbi::report {

QStringList monthColumnLines(const QString &pattern, int firstMonth = 1, int lastMonth = 12);

struct MonthPeriod {
    int year = 0;
    int month = 0; // 1..12
    QDate first; // first day of the period
    QDate last; // last day of the period
    QString label; // "Julio-2022"
};

// count consecutive calendar periods starting at start: the first runs from
// start to the day before the same day of the next month, and so on (a start
// on the 1st gives calendar months). The label names the period's first month.
QList<MonthPeriod> monthPeriods(const QDate &start, int count = 12);

// The day as a number 1..31; rbi::Refusal "El día debe ser un número entero
// entre 1 y 31." (focus is the caller's) otherwise.
int dayOfMonth(const QString &text);

} // namespace rbi::report
