/*
 * Implements SQL Server functions as SQLite user functions working on UTF-16 text, and registers
 * them on a connection through registerSqliteFunctions. Dates travel as Julian day numbers.
 * julianArg turns a number or date text into one, and getdate, the date parts and convert produce
 * or read that form through the juliandate helpers. numberText prints numbers as text and is
 * shared by convert, rbi_add, like, len and substring. Most functions return null when a needed
 * argument is null, and convert and rbi_add choose their behaviour from each value's type at run
 * time.
 */
#include "data/sqlitefunctions.h"

#include "data/juliandate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace rbi::data {

namespace {

QString textArg(sqlite3_value *v)
{
    const void *p = sqlite3_value_text16(v);
    const int bytes = sqlite3_value_bytes16(v);
    // The text pointer is fetched before the byte count, and the count is halved to get QChars; a
    // null value has no text and yields a null QString.
    return p ? QString(reinterpret_cast<const QChar *>(p), bytes / 2) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, since s is destroyed when this returns.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

bool isNumeric(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// A date argument as a Julian day number: numbers are taken as they are,
// text is parsed as a date; NaN when it is neither.
double julianArg(sqlite3_value *v)
{
    // Numbers are taken to be Julian day numbers already.
    if (isNumeric(v))
        return sqlite3_value_double(v);
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QDateTime dt = dateTimeFromText(textArg(v));
        if (dt.isValid())
            return julianFromDateTime(dt);
    }
    return std::nan("");
}

void getdateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Local time as a fractional Julian day; it is registered as non-deterministic, so SQLite does
    // not treat it as a constant.
    sqlite3_result_double(ctx, julianFromDateTime(QDateTime::currentDateTime()));
}

template<int Part> void datePartFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Part is fixed per registration: 0 gives the day, 1 the month, 2 the year.
    const double j = julianArg(argv[0]);
    if (std::isnan(j)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = dateFromJulian(j);
    sqlite3_result_int(ctx, Part == 0 ? d.day() : Part == 1 ? d.month() : d.year());
}

// Styles not listed here, such as 120, fall back to "yyyy-MM-dd HH:mm:ss".
QString formatDate(double julian, int style)
{
    const QDateTime dt = dateTimeFromJulian(julian);
    switch (style) {
    case 101:
        return dt.toString(QStringLiteral("MM/dd/yyyy"));
    case 102:
        return dt.toString(QStringLiteral("yyyy.MM.dd"));
    case 103:
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    case 104:
        return dt.toString(QStringLiteral("dd.MM.yyyy"));
    case 105:
        return dt.toString(QStringLiteral("dd-MM-yyyy"));
    case 108:
        return dt.toString(QStringLiteral("HH:mm:ss"));
    case 111:
        return dt.toString(QStringLiteral("yyyy/MM/dd"));
    case 112:
        return dt.toString(QStringLiteral("yyyyMMdd"));
    case 23:
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    case 121:
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
}

QString numberText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    // Compiled once: convert() may run on every row of a statement.
    static const QRegularExpression zeroFraction(QStringLiteral("\\.0+$"));
    // 'f' with precision -1 prints the shortest digits with no exponent; the regex then removes a
    // fraction made only of zeros, if any.
    return QString::number(sqlite3_value_double(v), 'f', -1).remove(zeroFraction);
}

// convert('type(n)', value [, style])
void convertFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // argv[0] is the type text produced by the dialect rewrite, argv[1] the value and argv[2] the
    // optional style.
    sqlite3_value *v = argv[1];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Captures the name, first size and optional scale: "decimal(10, 2)" gives decimal, 10 and 2;
    // "varchar(max)" gives varchar and max. Type text that does not match leaves capture 1 empty
    // and ends in the numeric branch.
    static const QRegularExpression typeRx(
        QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const auto m = typeRx.match(textArg(argv[0]));
    const QString type = m.captured(1).toLower();
    // -1 marks that no style was given.
    const int style = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    if (type.contains(QLatin1String("char")) || type == QLatin1String("text") || type == QLatin1String("ntext")) {
        QString s;
        // A number with a style is taken as a Julian date and formatted; without a style numbers
        // print as numberText does.
        if (isNumeric(v) && style >= 0)
            s = formatDate(sqlite3_value_double(v), style);
        else if (isNumeric(v))
            s = numberText(v);
        else
            s = textArg(v);
        bool sized = false;
        // Only a numeric size truncates; "max" fails toInt and keeps the whole text.
        // convert('varchar(3)', 'abcdef') gives 'abc'.
        const int size = m.captured(2).toInt(&sized);
        if (sized && size >= 0 && s.size() > size)
            s.truncate(size);
        resultText(ctx, s);
    } else if (type.contains(QLatin1String("int")) || type == QLatin1String("bit")) {
        if (isNumeric(v)) {
            // Doubles are truncated toward zero: 2.7 gives 2 and -2.7 gives -2.
            sqlite3_result_int64(ctx,
                                 sqlite3_value_type(v) == SQLITE_INTEGER ? sqlite3_value_int64(v)
                                                                         : qint64(std::trunc(sqlite3_value_double(v))));
            return;
        }
        bool ok = false;
        // Text must read as a whole integer after trimming: '12' converts, '12.5' raises the
        // error.
        const qint64 n = textArg(v).trimmed().toLongLong(&ok);
        if (!ok) {
            sqlite3_result_error(ctx, "Conversion failed when converting the value to data type int.", -1);
            return;
        }
        sqlite3_result_int64(ctx, n);
    } else if (type.contains(QLatin1String("date")) || type.contains(QLatin1String("time"))) {
        double j = julianArg(v);
        // With style 103, text is read as day/month/year, replacing julianArg's reading of the
        // same text.
        if (!isNumeric(v) && style == 103) { // dd/mm/yyyy
            const QDate d = QDate::fromString(textArg(v).trimmed(), QStringLiteral("dd/MM/yyyy"));
            j = d.isValid() ? julianFromDate(d) : std::nan("");
        }
        if (std::isnan(j)) {
            sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
            return;
        }
        // A plain date drops the time of day by going to a QDate and back.
        if (type == QLatin1String("date"))
            j = julianFromDate(dateFromJulian(j));
        sqlite3_result_double(ctx, j);
    } else {
        // decimal, numeric, money, float, real
        double d = 0;
        if (isNumeric(v)) {
            d = sqlite3_value_double(v);
        } else {
            bool ok = false;
            d = textArg(v).trimmed().toDouble(&ok);
            if (!ok) {
                sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
                return;
            }
        }
        bool scaled = false;
        // The scale rounds half away from zero: decimal(10,2) turns 3.14159 into 3.14. A type with
        // one size only, such as numeric(10), is not rounded.
        const int scale = m.captured(3).toInt(&scaled);
        if (scaled) {
            const double f = std::pow(10.0, scale);
            d = std::round(d * f) / f;
        }
        sqlite3_result_double(ctx, d);
    }
}

// '+' as SQL Server applies it: null wins, numbers add, text concatenates
// (a text that reads as a number is added to a number).
void addFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *a = argv[0];
    sqlite3_value *b = argv[1];
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    // Examples: 1 + '2' gives 3.0 as a double, because the text reads as a number; 'a' + 1 gives
    // 'a1'; two texts always concatenate, even when both read as numbers.
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (!na || !nb) {
        if (na != nb) {
            bool ok = false;
            const double other = textArg(na ? b : a).trimmed().toDouble(&ok);
            if (ok) {
                sqlite3_result_double(ctx, (na ? sqlite3_value_double(a) : sqlite3_value_double(b)) + other);
                return;
            }
        }
        resultText(ctx, (na ? numberText(a) : textArg(a)) + (nb ? numberText(b) : textArg(b)));
        return;
    }
    // Two integers give an integer sum; any float operand makes the sum a double.
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_value_int64(a) + sqlite3_value_int64(b));
    else
        sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
}

// Uses Qt's Unicode case mapping, so accented letters change as well; Upper picks the direction
// per registration.
template<bool Upper> void caseFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, Upper ? s.toUpper() : s.toLower());
}

// Matches s[si..] against p[pi..] (both case-folded).
bool likeMatch(const QString &p, qsizetype pi, const QString &s, qsizetype si, QChar escape)
{
    while (pi < p.size()) {
        const QChar c = p.at(pi);
        // An escape as the last pattern character is handled as an ordinary pattern character.
        if (!escape.isNull() && c == escape && pi + 1 < p.size()) {
            if (si >= s.size() || s.at(si) != p.at(pi + 1))
                return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == QLatin1Char('%')) {
            // A run of % collapses to one; a trailing % matches whatever is left.
            while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
                ++pi;
            if (pi == p.size())
                return true;
            for (qsizetype k = si; k <= s.size(); ++k)
                if (likeMatch(p, pi, s, k, escape))
                    return true;
            return false;
        }
        if (si >= s.size())
            return false;
        if (c == QLatin1Char('_')) {
            ++pi;
            ++si;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // The search starts at pi + 2, so a ']' right after '[' is a set member, as in "[]]".
            // Without a closing ']' the '[' is matched literally.
            const qsizetype close = p.indexOf(QLatin1Char(']'), pi + 2);
            if (close > 0) {
                QStringView set = QStringView(p).mid(pi + 1, close - pi - 1);
                const bool negate = set.startsWith(QLatin1Char('^'));
                if (negate)
                    set = set.mid(1);
                bool hit = false;
                const QChar ch = s.at(si);
                for (qsizetype k = 0; k < set.size(); ++k) {
                    // The range test needs a character after the '-', so in [a-] the '-' is a
                    // literal member.
                    if (k + 2 < set.size() && set.at(k + 1) == QLatin1Char('-')) {
                        hit = hit || (ch >= set.at(k) && ch <= set.at(k + 2));
                        k += 2;
                    } else {
                        hit = hit || ch == set.at(k);
                    }
                }
                if (hit == negate)
                    return false;
                pi = close + 1;
                ++si;
                continue;
            }
        }
        if (c != s.at(si))
            return false;
        ++pi;
        ++si;
    }
    // The pattern is used up; it is a match only if the string is used up too.
    return si == s.size();
}

void likeFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite's LIKE operator calls like(pattern, value), so this replaces it. Both sides are
    // case-folded before matching, so case is ignored for every letter.
    const QString pattern = textArg(argv[0]).toCaseFolded();
    const QString value = (isNumeric(argv[1]) ? numberText(argv[1]) : textArg(argv[1])).toCaseFolded();
    QChar escape;
    if (argc > 2) {
        const QString e = textArg(argv[2]);
        // An escape text that is not exactly one character leaves the pattern without an escape.
        if (e.size() == 1)
            escape = e.at(0);
    }
    sqlite3_result_int(ctx, likeMatch(pattern, 0, value, 0, escape) ? 1 : 0);
}

void lenFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = isNumeric(argv[0]) ? numberText(argv[0]) : textArg(argv[0]);
    qsizetype n = s.size();
    // Only trailing spaces are dropped; leading ones count, so len(' ab  ') is 3.
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    sqlite3_result_int64(ctx, n);
}

void substringFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = isNumeric(argv[0]) ? numberText(argv[0]) : textArg(argv[0]);
    qint64 start = sqlite3_value_int64(argv[1]);
    qint64 length = sqlite3_value_int64(argv[2]);
    // SQL Server counts positions before 1 against the length.
    if (start < 1) {
        length += start - 1;
        start = 1;
    }
    // A null start or length reads as 0 through sqlite3_value_int64, giving empty text for a null
    // length.
    if (length <= 0 || start > s.size()) {
        resultText(ctx, QString());
        return;
    }
    resultText(ctx, s.mid(start - 1, length));
}

void charindexFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The optional start is 1-based and values below 1 search from the beginning; indexOf gives -1
    // when absent, so the result is then 0, and otherwise a 1-based position found regardless of
    // case.
    const qsizetype from = argc > 2 ? qMax<qint64>(0, sqlite3_value_int64(argv[2]) - 1) : 0;
    sqlite3_result_int64(ctx, textArg(argv[1]).indexOf(textArg(argv[0]), from, Qt::CaseInsensitive) + 1);
}

// to_number() appears only in statements meant for another engine; on
// SQLite it reads a number out of text and leaves numbers alone.
void toNumberFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Null and numeric values are returned unchanged, keeping their type.
    if (isNumeric(argv[0]) || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    bool ok = false;
    const QString s = textArg(argv[0]).trimmed();
    // Integer reading is tried first, so '42' stays an integer and '4.5' becomes a double; other
    // text gives null.
    const qint64 n = s.toLongLong(&ok);
    if (ok) {
        sqlite3_result_int64(ctx, n);
        return;
    }
    const double d = s.toDouble(&ok);
    if (ok)
        sqlite3_result_double(ctx, d);
    else
        sqlite3_result_null(ctx);
}

} // namespace

// Each entry registers one argument count, so convert, like and charindex appear twice. A refusal
// does not stop the loop: every entry is attempted and the result is false if any failed.
bool registerSqliteFunctions(sqlite3 *db)
{
    struct Fn {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    static const Fn functions[] = {
        {"getdate", 0, getdateFn, false},    {"day", 1, datePartFn<0>, true},     {"month", 1, datePartFn<1>, true},
        {"year", 1, datePartFn<2>, true},    {"convert", 2, convertFn, true},     {"convert", 3, convertFn, true},
        {"rbi_add", 2, addFn, true},         {"upper", 1, caseFn<true>, true},    {"lower", 1, caseFn<false>, true},
        {"like", 2, likeFn, true},           {"like", 3, likeFn, true},           {"len", 1, lenFn, true},
        {"substring", 3, substringFn, true}, {"charindex", 2, charindexFn, true}, {"charindex", 3, charindexFn, true},
        {"to_number", 1, toNumberFn, true},
    };
    bool ok = true;
    for (const Fn &f : functions) {
        // SQLITE_UTF16 asks for UTF-16 arguments, which textArg reads; functions marked
        // deterministic may be evaluated once by SQLite for constant arguments, unlike getdate.
        const int flags = SQLITE_UTF16 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr)
                == SQLITE_OK
            && ok;
    }
    return ok;
}

} // namespace rbi::data
