/*
 * Builds month-based pieces of report SQL from NombreMes, and checks a typed day of the month.
 */
#include "common/report/reportsql.h"

#include "common/fechas.h"
#include "data/error.h"

namespace rbi::report {

QStringList monthColumnLines(const QString &pattern, int firstMonth, int lastMonth)
{
    QStringList lines;
    for (int month = firstMonth; month <= lastMonth; ++month) {
        QString line = pattern;
        // Every occurrence is replaced, so "neto_%1 ... neto_%1" gets the name twice.
        line.replace(QLatin1String("%1"), NombreMes(month));
        line.replace(QLatin1String("%2"), QString::number(month));
        lines << line;
    }
    return lines;
}

QList<MonthPeriod> monthPeriods(const QDate &start, int count)
{
    QList<MonthPeriod> periods;
    for (int i = 0; i < count; ++i) {
        MonthPeriod period;
        period.first = start.addMonths(i);
        // Start 15 January gives 15 January to 14 February, then 15 February to 14 March.
        period.last = start.addMonths(i + 1).addDays(-1);
        period.year = period.first.year();
        period.month = period.first.month();
        period.label = NombreMes(period.month) + QLatin1Char('-') + QString::number(period.year);
        periods << period;
    }
    return periods;
}

int dayOfMonth(const QString &text)
{
    bool ok = false;
    const int day = text.trimmed().toInt(&ok);
    // Surrounding spaces are allowed, but empty text or "3.5" fails toInt and is refused like 0 or
    // 32.
    if (!ok || day < 1 || day > 31)
        throw Refusal(QStringLiteral("El día debe ser un número entero entre 1 y 31."));
    return day;
}

} // namespace rbi::report
