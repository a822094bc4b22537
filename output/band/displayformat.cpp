/*
 * Turns report values into text: numbers through formats with positive, negative and zero
 * sections, dates and times through d, m, y, h, n and s tokens with Spanish day and month names,
 * and other values by plain rules. apply() picks the path from the value's type and the format.
 * Parsed number formats sit in a per-thread cache, and each formatter keeps the last text it
 * produced per thread, since a report repeats the same format and often the same value row after
 * row. Number digits are built and rounded as decimal byte strings.
 */
#include "output/band/displayformat.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace rbi::output {

namespace {

// Calls visit(index, c) for each character of a format outside quoted
// literals; stops early when visit returns false.
template<class Visit> void forEachUnquoted(const QString &format, Visit visit)
{
    // An opening quote hides everything up to the same quote character; an unterminated one hides
    // the rest of the format.
    QChar quote;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (!visit(i, c)) {
            return;
        }
    }
}

// Splits a format at ';' outside quoted literals.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    int start = 0;
    forEachUnquoted(format, [&](int i, QChar c) {
        if (c == u';') {
            sections.append(format.mid(start, i - start));
            start = i + 1;
        }
        return true;
    });
    // The text after the last ';' is always a section, so "0;" yields two sections, the second
    // empty, and a format without ';' yields one.
    sections.append(format.mid(start));
    return sections;
}

bool isNumericFormat(const QString &format)
{
    bool numeric = false;
    forEachUnquoted(format, [&](int, QChar c) {
        // Stops at the first 0 or # outside quotes: "Total: 0" is numeric, "N/A" is not, and a 0
        // inside quotes does not count.
        numeric = c == u'0' || c == u'#';
        return !numeric;
    });
    return numeric;
}

// One section of a number format taken apart.
struct NumberSection {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

NumberSection parseSection(const QString &section)
{
    // Text before the first placeholder is the prefix and text after the digits is the suffix,
    // with quotes removed. Example "$#,0.0#": prefix "$", grouping set by the comma before the
    // point, minInt 1 from the single integer 0, maxDec 2 from both fraction places, minDec 1 from
    // the 0 in the first place.
    NumberSection s;
    enum { Prefix, Number, Suffix } part = Prefix;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (part == Prefix ? s.prefix : s.suffix).append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            if (part == Number)
                part = Suffix;
            quote = c;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#' || c == u',' || c == u'.';
        if (placeholder && part != Suffix) {
            part = Number;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                // A comma after the point is taken as a placeholder but changes nothing.
                if (!afterPoint)
                    s.grouping = true;
            } else if (afterPoint) {
                ++s.maxDec;
                if (c == u'0')
                    s.minDec = s.maxDec;
            } else if (c == u'0') {
                ++s.minInt;
            }
            continue;
        }
        // Once in the suffix, later 0, #, comma and point are literal text.
        if (part == Number)
            part = Suffix;
        (part == Prefix ? s.prefix : s.suffix).append(c);
    }
    return s;
}

// A number format taken apart once: reports format every value of a column
// with the same few formats. Its sections (positive; negative; zero) and
// whether each holds digits.
struct ParsedNumberFormat {
    bool numeric = false;
    QList<NumberSection> sections;
    QList<bool> sectionNumeric;
    QList<bool> sectionEmpty;
    // The text of zero and of the last value written: most amounts of a
    // report's row are zero, and a total often repeats the amount before it.
    mutable QString zeroText;
    mutable double lastValue = 0; // 0: none written yet (zero has its own text)
    mutable QString lastText;
};

const ParsedNumberFormat &parsedNumberFormat(const QString &format)
{
    // Per thread, so the cached entries and their last texts need no locking; with 256 formats
    // held the cache is emptied before the next one is added.
    thread_local QHash<QString, ParsedNumberFormat> cache;
    // A column's values come one after the other with its format: the
    // format asked for last is known without hashing it.
    thread_local QString lastFormat;
    thread_local const ParsedNumberFormat *last = nullptr;
    // A string sharing the same data answers without comparing characters.
    if (last && (format.isSharedWith(lastFormat) || format == lastFormat))
        return *last;
    auto it = cache.constFind(format);
    if (it != cache.cend()) {
        lastFormat = format;
        return *(last = &it.value());
    }
    last = nullptr; // an insertion may move the entries
    if (cache.size() >= 256)
        cache.clear();
    ParsedNumberFormat parsed;
    parsed.numeric = isNumericFormat(format);
    for (const QString &section : splitSections(format)) {
        parsed.sections.append(parseSection(section));
        parsed.sectionNumeric.append(isNumericFormat(section));
        parsed.sectionEmpty.append(section.isEmpty());
    }
    lastFormat = format;
    return *(last = &cache.insert(format, parsed).value());
}

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string &digits)
{
    // Carries as when adding 1 by hand: "129" becomes "130", and "99" runs out of digits and
    // becomes "100".
    int i = int(digits.size()) - 1;
    while (i >= 0) {
        if (digits[size_t(i)] == '9') {
            digits[size_t(i)] = '0';
            --i;
        } else {
            ++digits[size_t(i)];
            return;
        }
    }
    digits.insert(digits.begin(), '1');
}

// |value| as integer and fraction digit strings, taken to 15 significant
// digits and rounded half away from zero to `decimals` fraction digits.
// Worked on in bytes: every amount of a report comes through here.
void decimalDigits(double value, int decimals, std::string &whole, std::string &frac)
{
    char e[64]; // d.dddddddddddddde±x
    // Scientific form with 14 digits after the point gives 15 significant digits. Example 9.996
    // with 2 decimals: digits "999600000000000", power 0, point after one digit, whole "9" and
    // frac "99600000000000"; the third fraction digit 6 rounds up, "999" carries to "1000", and
    // the grown length moves a digit into whole, giving "10" and "00".
    const auto end = std::to_chars(e, e + sizeof e, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const char *ePos = std::find(e, end, 'e');
    std::string digits;
    for (const char *c = e; c != ePos; ++c)
        if (*c != '.')
            digits.push_back(*c);
    const char *exponent = ePos + 1;
    if (exponent < end && *exponent == '+')
        ++exponent;
    int power = 0;
    std::from_chars(exponent, end, power);
    const int pointPos = power + 1;
    whole.clear();
    frac.clear();
    // Below 1: 0.00123 has power -3, so whole is "0" and frac holds two zeros before the digits.
    if (pointPos <= 0) {
        whole.assign(1, '0');
        frac.assign(size_t(-pointPos), '0');
        frac += digits;
    } else if (pointPos >= int(digits.size())) {
        whole = digits;
        whole.append(size_t(pointPos) - digits.size(), '0');
    } else {
        whole.assign(digits, 0, size_t(pointPos));
        frac.assign(digits, size_t(pointPos));
    }
    if (int(frac.size()) > decimals) {
        const bool up = frac[size_t(decimals)] >= '5';
        frac.resize(size_t(decimals));
        if (up) {
            std::string all = whole + frac;
            const size_t before = all.size();
            incrementDigits(all);
            const size_t grown = all.size() - before;
            whole = all.substr(0, whole.size() + grown);
            frac = all.substr(whole.size());
        }
    }
    // Keeps at least one digit, so zero stays "0".
    size_t leadingZeros = 0;
    while (whole.size() - leadingZeros > 1 && whole[leadingZeros] == '0')
        ++leadingZeros;
    whole.erase(0, leadingZeros);
}

QString formatParsedNumber(double value, const ParsedNumberFormat &parsed);

QString plainNumber(double value)
{
    // Whole numbers below 1e15 print without a point or exponent, e.g. 1234.0 gives "1234"; others
    // use 15 significant digits.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qlonglong(value));
    return QString::number(value, 'g', 15);
}

const char *const kMonthNames[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                   "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
const char *const kDayNames[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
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
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime;
}

// A date as dd/MM/yyyy, as QDate::toString() writes it, without parsing
// the format: a report writes one for every row.
QString dayMonthYear(QDate date)
{
    const int year = date.year();
    // Outside four-digit years the fixed ten-character layout below would not fit.
    if (year < 1000 || year > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const int day = date.day(), month = date.month();
    const char16_t text[10] = {
        char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),        u'/',
        char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),      u'/',
        char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString plainDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate) {
        // Sorted rows repeat their date: written once per date.
        thread_local QDate lastDate;
        thread_local QString lastText;
        const QDate date = v.toDate();
        // The empty-text check makes the first call compute even when the date equals the default
        // QDate.
        if (date != lastDate || lastText.isEmpty()) {
            lastText = dayMonthYear(date);
            lastDate = date;
        }
        return lastText;
    }
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    const QDateTime dt = v.toDateTime();
    // A date-time at midnight prints as its date alone.
    if (dt.time() == QTime(0, 0))
        return dayMonthYear(dt.date());
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

bool DisplayFormat::toNumber(const QVariant &value, double *number)
{
    // The usual amounts, read without a conversion (every calculation adds
    // one per row).
    if (value.typeId() == QMetaType::Double) {
        *number = *static_cast<const double *>(value.constData());
        return true;
    }
    if (value.typeId() == QMetaType::LongLong) {
        *number = double(*static_cast<const qlonglong *>(value.constData()));
        return true;
    }
    if (isNumberType(value)) {
        *number = value.toDouble();
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Surrounding blanks are ignored; on a failed parse *number is left as it was and false is
        // returned. Bool is not a number type here, so it also returns false.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok)
            *number = d;
        return ok;
    }
    return false;
}

QString DisplayFormat::formatNumber(double value, const QString &format)
{
    if (!std::isfinite(value))
        return plainNumber(value);
    const ParsedNumberFormat &parsed = parsedNumberFormat(format);
    if (!parsed.numeric)
        return format.isEmpty() ? plainNumber(value) : parsed.sections.at(0).prefix;
    // The texts kept with the parsed format (per thread); -0 is zero.
    if (value == 0) {
        if (parsed.zeroText.isNull())
            parsed.zeroText = formatParsedNumber(0.0, parsed);
        return parsed.zeroText;
    }
    // Only the most recent non-zero value is kept per format; a new value replaces it.
    if (value != parsed.lastValue) {
        parsed.lastText = formatParsedNumber(value, parsed);
        parsed.lastValue = value;
    }
    return parsed.lastText;
}

namespace {

QString formatParsedNumber(double value, const ParsedNumberFormat &parsed)
{
    // An empty section stands for the first one.
    qsizetype chosen = 0;
    bool sign = value < 0;
    // Example "#,0.00;(#,0.00);-": -5 takes the second section and drops the sign, giving
    // "(5.00)"; 0 takes the third, pure text "-"; with "0.00;" the empty second section sends -5
    // to the first, written "-5.00".
    if (value < 0 && parsed.sections.size() >= 2 && !parsed.sectionEmpty.at(1)) {
        chosen = 1;
        sign = false;
    } else if (value == 0 && parsed.sections.size() >= 3 && !parsed.sectionEmpty.at(2)) {
        chosen = 2;
    }
    const NumberSection &s = parsed.sections.at(chosen);
    if (!parsed.sectionNumeric.at(chosen))
        return s.prefix; // a section of pure text (e.g. "-" for zero)

    // Digits, separators and point in bytes; one string made at the end.
    thread_local std::string whole, frac, body;
    decimalDigits(value, s.maxDec, whole, frac);
    // Trailing fraction zeros go down to the required places: "0.0#" writes 2.5 as "2.5" and 2.57
    // as "2.57".
    while (int(frac.size()) > s.minDec && frac.back() == '0')
        frac.pop_back();
    // With no required integer digit a value below 1 loses its leading zero: "#.##" writes 0.5 as
    // ".5".
    if (whole == "0" && s.minInt == 0)
        whole.clear();
    if (int(whole.size()) < s.minInt)
        whole.insert(0, size_t(s.minInt) - whole.size(), '0');
    const auto nonZero = [](const std::string &digits) {
        return std::any_of(digits.begin(), digits.end(), [](char c) { return c >= '1' && c <= '9'; });
    };
    // A value that rounds to all zeros, such as -0.001 under "0.00", is written without a minus.
    const bool zero = !nonZero(whole) && !nonZero(frac);
    body.clear();
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1,234,567".
        if (s.grouping && i > 0 && (n - i) % 3 == 0)
            body.push_back(',');
        body.push_back(whole[i]);
    }
    if (!frac.empty()) {
        body.push_back('.');
        body += frac;
    }
    QString text;
    text.reserve(1 + s.prefix.size() + qsizetype(body.size()) + s.suffix.size());
    // The minus comes before the prefix, as in "-$5.00".
    if (sign && !zero)
        text.append(u'-');
    text.append(s.prefix);
    text.append(QLatin1StringView(body.data(), qsizetype(body.size())));
    text.append(s.suffix);
    return text;
}

} // namespace

QString DisplayFormat::formatDateTime(const QDateTime &value, const QString &format)
{
    // An invalid date-time prints as empty text.
    if (!value.isValid())
        return {};
    if (format.isEmpty())
        return plainDate(value);
    // The rows of a report come sorted: the same date follows itself.
    thread_local QString lastFormat;
    thread_local QDateTime lastValue;
    thread_local QString lastText;
    // Equal QDateTime values may differ in time spec, so the spec is compared too before the text
    // is reused.
    if (value == lastValue && format == lastFormat && lastValue.timeSpec() == value.timeSpec())
        return lastText;
    lastText = formatDateTimeUncached(value, format);
    lastValue = value;
    lastFormat = format;
    return lastText;
}

QString DisplayFormat::formatDateTimeUncached(const QDateTime &value, const QString &format)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // An am/pm marker anywhere in the format switches every hour token to the 12-hour clock,
    // mapping hours 0 and 12 to 12.
    const bool twelveHour = format.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive)
        || format.contains(QStringLiteral("a/p"), Qt::CaseInsensitive)
        || format.contains(QStringLiteral("ampm"), Qt::CaseInsensitive);
    QString out;
    bool lastWasHour = false;
    const QString f = format;
    const int n = int(f.size());
    int i = 0;
    // Counts how many times the letter repeats from the current position, ignoring case.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && f.at(k).toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = f.at(i);
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            const int end = int(f.indexOf(c, i + 1));
            // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
            // format.
            out += f.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (f.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        if (f.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (f.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            i += 3;
            continue;
        }
        // Only d, m, y, h, n and s are tokens; any other character, such as ':' or '/', is copied
        // as is and leaves lastWasHour unchanged.
        const int len = (lc == u'd' || lc == u'm' || lc == u'y' || lc == u'h' || lc == u'n' || lc == u's') ? run(lc)
                                                                                                           : 0;
        if (len == 0) {
            out += c;
            ++i;
            continue;
        }
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (lc == u'd') {
            if (len >= 4)
                out += QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]);
            else if (len == 3)
                out += QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]).left(3);
            else
                out += len == 2 ? two(d.day()) : QString::number(d.day());
            lastWasHour = false;
        } else if (lc == u'm') {
            // m or mm right after an hour token, with only literals between, means minutes: in
            // "hh:mm" mm is minutes, in "dd/mm/yyyy" it is the month.
            if (lastWasHour && len <= 2) {
                out += len == 2 ? two(t.minute()) : QString::number(t.minute());
            } else if (len >= 4) {
                out += QString::fromUtf8(kMonthNames[d.month() - 1]);
            } else if (len == 3) {
                out += QString::fromUtf8(kMonthNames[d.month() - 1]).left(3);
            } else {
                out += len == 2 ? two(d.month()) : QString::number(d.month());
            }
            lastWasHour = false;
        } else if (lc == u'y') {
            // One or two y give the last two digits; three or more give the full year.
            out += len <= 2 ? two(d.year() % 100) : QString::number(d.year());
            lastWasHour = false;
        } else if (lc == u'h') {
            int h = t.hour();
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += len >= 2 ? two(h) : QString::number(h);
            lastWasHour = true;
        } else if (lc == u'n') {
            out += len >= 2 ? two(t.minute()) : QString::number(t.minute());
            lastWasHour = false;
        } else if (lc == u's') {
            out += len >= 2 ? two(t.second()) : QString::number(t.second());
            lastWasHour = false;
        }
        i += len;
    }
    return out;
}

QString DisplayFormat::apply(const QVariant &value, const QString &format, bool blankWhenZero)
{
    // Null and invalid values print as empty text whatever the format.
    if (!value.isValid() || value.isNull())
        return {};
    const bool numericFormat = !format.isEmpty() && parsedNumberFormat(format).numeric;
    if (isDateType(value)) {
        // A number format given to a date is ignored in favour of dd/MM/yyyy.
        if (format.isEmpty() || numericFormat)
            return plainDate(value);
        if (value.typeId() == QMetaType::QDate) {
            // Sorted rows repeat their date: its text is worked out once per
            // date. The day starts at 00:00 on the clock, in no time zone
            // (where the clocks change at midnight, a local day starts at 01:00).
            thread_local QDate lastDate;
            thread_local QString lastDateFormat;
            thread_local QString lastDateText;
            const QDate date = value.toDate();
            if (date != lastDate || format != lastDateFormat) {
                lastDateText = formatDateTime(date.startOfDay(Qt::UTC), format);
                lastDate = date;
                lastDateFormat = format;
            }
            return lastDateText;
        }
        // A bare time is placed on a fixed date, so date tokens in the format print that date.
        const QDateTime dt = value.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                                                : value.toDateTime();
        return formatDateTime(dt, format);
    }
    double number = 0;
    // A string counts as a number only when it parses and either a number format or
    // blank-when-zero asks for it.
    const bool numeric = isNumberType(value)
        || (value.typeId() == QMetaType::QString && (numericFormat || blankWhenZero) && toNumber(value, &number));
    if (numeric) {
        if (isNumberType(value))
            number = value.toDouble();
        if (blankWhenZero && number == 0)
            return {};
        if (numericFormat)
            return formatNumber(number, format);
        // Without a number format a numeric string keeps its own text, e.g. "007" stays "007".
        if (value.typeId() == QMetaType::QString)
            return value.toString();
        return plainNumber(number);
    }
    // Booleans print as Sí or No.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    return value.toString();
}

} // namespace rbi::output
