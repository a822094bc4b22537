/*
 * Converts between the stored Julian numbers, which count from midnight, and Qt's dates, which
 * count from noon. Every date-time is built through wallClock as UTC, so the machine's time zone
 * never shifts it. Text is read in ISO or day-first form.
 */
#include "data/juliandate.h"

#include <QString>
#include <cmath>

namespace rbi::data {

namespace {
constexpr double kMsecsPerDay = 86400000.0;
}

// QDate's Julian day counts from noon; the stored value counts from midnight.
double julianFromDate(const QDate &date)
{
    // 2026-12-12 has Qt Julian day 2461387 and is stored as 2461386.5.
    return double(date.toJulianDay()) - 0.5;
}

double julianFromDateTime(const QDateTime &dateTime)
{
    return julianFromDate(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QDate dateFromJulian(double julian)
{
    // The half day is added back before flooring: 2461386.5 and 2461386.99 both give 2026-12-12.
    return QDate::fromJulianDay(qint64(std::floor(julian + 0.5)));
}

QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime wallClock(const QDateTime &dateTime)
{
    // An invalid local time still holds the day and clock it was given.
    return dateTime.timeSpec() == Qt::UTC ? dateTime : wallClock(dateTime.date(), dateTime.time());
}

QDateTime dateTimeFromJulian(double julian)
{
    const double shifted = julian + 0.5;
    const double day = std::floor(shifted);
    qint64 msecs = qint64(std::llround((shifted - day) * kMsecsPerDay));
    QDate date = QDate::fromJulianDay(qint64(day));
    // A value a few microseconds short of midnight rounds to 86400000 ms and becomes 00:00 of the
    // following day.
    if (msecs >= qint64(kMsecsPerDay)) { // rounding reached the next midnight
        msecs = 0;
        date = date.addDays(1);
    }
    return wallClock(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QDateTime dateTimeFromText(const QString &text)
{
    const QString t = text.trimmed();
    // A dash at index 4 selects ISO. Whatever stands at index 10 (a space or 'T') is skipped, and
    // the rest is tried with milliseconds, then seconds, then minutes: "2026-12-12 08:30" takes
    // the last. All other text must be exactly dd/MM/yyyy.
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-')) {
        const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return {};
        if (t.size() == 10)
            return wallClock(date);
        QString rest = t.mid(11);
        QTime time = QTime::fromString(rest, QStringLiteral("HH:mm:ss.zzz"));
        if (!time.isValid())
            time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(rest, QStringLiteral("HH:mm"));
        return time.isValid() ? wallClock(date, time) : QDateTime();
    }
    const QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return date.isValid() ? wallClock(date) : QDateTime();
}

} // namespace rbi::data
