/*
 * These two rules must agree wherever values are matched or shown. sameValue compares numbers as
 * numbers and dates by day and clock. Every other pair is compared by displayText, so such values
 * match exactly when they show the same text. displayText writes dates day first, leaves out a
 * midnight time and writes doubles without an exponent.
 */
#include "data/fieldvalues.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <utility>

namespace rbi::data {

namespace {

// The types listed here compare numerically, so an int 5 and a double 5.0 are the same value.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateLike(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

} // namespace

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null equals only null: it never matches 0 or an empty string.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    if (isDateLike(a) && isDateLike(b)) {
        // The day and the clock, whatever zone a value was made in (a date
        // typed in a window is local; the database's are not zoned).
        const auto clock = [](const QVariant &v) {
            // A plain date counts as midnight, so the date 2026-12-12 equals a date-time of
            // 2026-12-12 00:00.
            if (v.metaType().id() == QMetaType::QDate)
                return std::pair(v.toDate(), QTime(0, 0));
            const QDateTime dt = v.toDateTime();
            return std::pair(dt.date(), dt.time());
        };
        return clock(a) == clock(b);
    }
    // Mixed types match on shown text: the string "5" equals the integer 5, but "5.0" does not.
    return displayText(a) == displayText(b);
}

QString displayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values below 1e15 print as integers: 3.0 gives "3". Others get 15 significant
        // digits. When that form would use an exponent, 15 fixed decimals are used with their
        // trailing zeros stripped: 1e-7 gives "0.0000001".
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qlonglong(d));
        QString s = QString::number(d, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', 15);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace rbi::data
