#pragma once
// The month a budget entry window prepares and shows.

#include <QString>

namespace rbi::budget {

// The company, year and month of a prepared month. The year is kept as it is
// spliced (four checked digits) and as a number.
struct BudgetMonth {
    QString company;
    QString yearText;
    int year = 0;
    int month = 0;
    bool isValid() const { return month > 0 && !company.isEmpty(); }
};

} // namespace rbi::budget
