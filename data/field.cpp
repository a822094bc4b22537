/*
 * Field is a view of one column of a DataSet: it keeps the data set and a fixed column index,
 * reads the current row's value through DataSet::value and converts it on demand to text, a
 * double, an integer or a date. The setters write back through DataSet::setValue by the column's
 * name. Numbers and dates meet through the serial day count from 1899-12-30: a date read as a
 * float gives its days, and a float read as a date is taken as such days. Text that does not read
 * as the kind asked for throws DatabaseError; null and blank text read as zero or as an invalid
 * date-time.
 */
#include "data/dataset.h"

#include "data/dataset_p.h"
#include "data/fieldvalues.h"
#include "data/juliandate.h"

#include <QLocale>
#include <cmath>

namespace rbi::data {

namespace {

// Delphi-style serial date: days since 1899-12-30 (also the spreadsheet's).
const QDate kSerialEpoch(1899, 12, 30);

// The error asFloat() and asInteger() throw for text that is not a number.
DatabaseError notNumber(const QString &text)
{
    return DatabaseError(QStringLiteral("'%1' no es un valor numérico válido.").arg(text));
}

// The dot form ("1.5") is tried first and the machine's locale ("1,5" where the comma is decimal)
// only when that fails.
double parseNumber(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    double d = t.toDouble(ok);
    if (!*ok)
        d = QLocale().toDouble(t, ok);
    return d;
}

} // namespace

Field::Field(DataSet *dataSet, int column)
    : m_dataSet(dataSet)
    , m_column(column)
{ }

const QString &Field::name() const
{
    // m_column is fixed at construction and must still be a column of the data set.
    return m_dataSet->d->rows.columns()[m_column].name;
}
ColumnType Field::type() const
{
    return m_dataSet->d->rows.columns()[m_column].type;
}

QVariant Field::asVariant() const
{
    return m_dataSet->value(m_column);
}
bool Field::isNull() const
{
    return asVariant().isNull();
}
QString Field::asString() const
{
    return displayText(asVariant());
}

// A date becomes serial days: 1900-01-01 gives 2. A date-time adds the fraction of its day, so
// 12:00 adds 0.5.
double Field::asFloat() const
{
    const QVariant v = asVariant();
    if (v.isNull())
        return 0.0;
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        if (v.toString().trimmed().isEmpty())
            return 0.0;
        bool ok = false;
        const double d = parseNumber(v.toString(), &ok);
        if (!ok)
            throw notNumber(v.toString());
        return d;
    }
    case QMetaType::QDate:
        return double(kSerialEpoch.daysTo(v.toDate()));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return kSerialEpoch.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    default:
        return v.toDouble();
    }
}

qlonglong Field::asInteger() const
{
    const QVariant v = asVariant();
    if (v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    // Whole-number text is read as an integer first, so values beyond a double's 53 bits keep
    // every digit. Only other text goes through a double, rounded half away from zero: "2.5" gives
    // 3, "-2.5" gives -3.
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = parseNumber(t, &ok);
        if (!ok)
            throw notNumber(t);
        return qlonglong(std::llround(d));
    }
    default:
        return qlonglong(std::llround(asFloat()));
    }
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

// A date becomes midnight as a wall-clock value. Text goes through dateTimeFromText and throws
// when it is unreadable. A number is serial days: 2.75 is 1900-01-01 18:00.
QDateTime Field::asDateTime() const
{
    const QVariant v = asVariant();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return wallClock(v.toDate());
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString: {
        if (v.toString().trimmed().isEmpty())
            return {};
        const QDateTime dt = dateTimeFromText(v.toString());
        if (!dt.isValid())
            throw DatabaseError(QStringLiteral("'%1' no es una fecha válida.").arg(v.toString()));
        return dt;
    }
    default:
        // Any other null reads as an invalid date-time.
        if (v.isNull())
            return {};
        {
            const double serial = v.toDouble();
            const double day = std::floor(serial);
            // The modulo keeps the time valid when the fraction rounds to a full 86400000 ms; the
            // day stays the floored one.
            return wallClock(
                kSerialEpoch.addDays(qint64(day)),
                QTime::fromMSecsSinceStartOfDay(int(std::llround((serial - day) * 86400000.0)) % 86400000));
        }
    }
}

// The setters hand the value over with its own C++ type (text, integer, double); the column is
// found by name.
void Field::setAsString(const QString &value)
{
    m_dataSet->setValue(name(), value);
}
void Field::setAsInteger(qlonglong value)
{
    m_dataSet->setValue(name(), value);
}
void Field::setAsFloat(double value)
{
    m_dataSet->setValue(name(), value);
}
void Field::setValue(const QVariant &value)
{
    m_dataSet->setValue(name(), value);
}

} // namespace rbi::data
