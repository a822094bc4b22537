/*
 * Splits SQL text into a flat token list without dropping any character: spaces, comments and
 * unterminated literals all become tokens. That lets joinSql() rebuild the text, putting back the
 * colon that parameter tokens lose. At each position the kinds are tried in a fixed order: space,
 * line comment, block comment, quoted text, parameter, number, word, then symbol.
 */
#include "data/sqltokenizer.h"

namespace rbi::data {

namespace {

// "@" and "#" may start a word, so @var and #temp are identifiers; "$" may only follow.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}

} // namespace

SqlTokens tokenizeSql(const QString &sql)
{
    SqlTokens tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](SqlToken::Kind kind, qsizetype from, qsizetype to) {
        tokens.append({kind, sql.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            push(SqlToken::Space, start, i);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment stops before the newline, which then becomes part of a Space token.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            push(SqlToken::Comment, start, i);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // An unterminated block comment runs to the end of the text.
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(SqlToken::Comment, start, i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // A doubled closing character stays inside, so 'O''Neil' is one String token; an
            // unclosed literal runs to the end. Double quotes and brackets give Quoted tokens.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    // A doubled closing character stands for itself.
                    if (i + 1 < n && sql.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == QLatin1Char('\'') ? SqlToken::String : SqlToken::Quoted, start, i);
        } else if (c == QLatin1Char(':') && i + 1 < n && isWordStart(next)
                   && !(i > 0 && sql.at(i - 1) == QLatin1Char(':'))) {
            ++i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            // The token text excludes the colon.
            tokens.append({SqlToken::Parameter, sql.mid(start + 1, i - start - 1)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            // Digits and dots mix freely, so "1.2.3" is one Number. An exponent is taken only when
            // a digit follows: "1e5" is one token, while "1e" becomes "1" and the identifier "e".
            while (i < n && (sql.at(i).isDigit() || sql.at(i) == QLatin1Char('.')))
                ++i;
            if (i < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-')))
                    ++j;
                if (j < n && sql.at(j).isDigit()) {
                    i = j;
                    while (i < n && sql.at(i).isDigit())
                        ++i;
                }
            }
            push(SqlToken::Number, start, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            push(SqlToken::Identifier, start, i);
        } else {
            // Each pair listed here is one Symbol; every other character is a Symbol by itself.
            static const QLatin1String twoChar[] = {QLatin1String("<="), QLatin1String(">="), QLatin1String("<>"),
                                                    QLatin1String("!="), QLatin1String("||"), QLatin1String("!<"),
                                                    QLatin1String("!>"), QLatin1String("::")};
            i += 1;
            for (const auto &op : twoChar) {
                if (c == op.at(0) && next == op.at(1)) {
                    i = start + 2;
                    break;
                }
            }
            push(SqlToken::Symbol, start, i);
        }
    }
    return tokens;
}

QString joinSql(const SqlTokens &tokens)
{
    QString out;
    for (const SqlToken &t : tokens) {
        if (t.kind == SqlToken::Parameter)
            out += QLatin1Char(':');
        out += t.text;
    }
    return out;
}

} // namespace rbi::data
