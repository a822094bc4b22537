#pragma once
// DisplayFormat: the text a report prints for a value under a display format.
//
// Number formats use the placeholders of the original program's formats:
// "0" (a digit that always prints), "#" (a digit printed when significant),
// "." (the decimal point) and "," (thousands grouping when it appears in the
// integer part), with up to three sections "positive;negative;zero" and
// literal text in quotes or outside the placeholders ("0.00%"). Output uses
// the Dominican convention: comma thousands, dot decimals ("#,0.00" prints
// 1234.5 as "1,234.50"). Values are first taken to 15 significant digits and
// then rounded half away from zero, so 1.005 prints as "1.01" with "0.00".
//
// Date formats: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn (minutes), s ss, am/pm, and literals; month and day
// names in Spanish.
//
// Without a format, numbers print with up to 15 significant digits and no
// grouping, dates as dd/mm/yyyy, date-times as dd/mm/yyyy hh:mm:ss (date only
// at midnight). Null prints empty.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rbi::output {

class DisplayFormat {
public:
    // blankWhenZero: a zero (or null) number prints as empty text.
    static QString apply(const QVariant &value, const QString &format = {}, bool blankWhenZero = false);

    static QString formatNumber(double value, const QString &format);
    static QString formatDateTime(const QDateTime &value, const QString &format);

    // The value as a number when it is one (numeric types, or text that reads
    // as a number); false otherwise.
    static bool toNumber(const QVariant &value, double *number);

private:
    static QString formatDateTimeUncached(const QDateTime &value, const QString &format);
};

} // namespace rbi::output
