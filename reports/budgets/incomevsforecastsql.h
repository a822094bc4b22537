#pragma once
// The statement of "Ingresos Vs Forcast", as a pure function of the fields:
// for one month of one year, each company's (or division's) income budget of
// the month beside twelve correlated sub-selects of the actual income of the
// same key from the 1st of the month up to a day: cash sales, cash returns,
// initial payments, ordinary and legal collections and late-payment
// charges, and the "NDC" receivable documents split the same way.

#include <QString>
#include <QStringList>

namespace rbi::budget {

struct IncomeVsForecastParams {
    bool byDivision = true; // per division, else per company
    QString year; // the year's checked digits
    QString day; // the day's checked digits
    QString monthName; // "Enero" ... : it picks the budget columns
    int month = 1;
    // The lookup chain's keys ("": every one); the division only per division.
    QString company;
    QString division;
};

QStringList incomeVsForecastLines(const IncomeVsForecastParams &p);

} // namespace rbi::budget
