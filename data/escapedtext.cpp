#include "data/escapedtext.h"

#include "data/sqltokenizer.h"

namespace rbi::data {

namespace {

// Every character some common reader takes for the end of a line (C0 and
// C1 controls: U+000A-U+000D, U+001C-U+001E, U+0085 NEXT LINE; the Unicode
// line and paragraph separators) or that has no place in one line of text
// (the other controls, DEL).
bool breaksLines(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

void append(QString &out, QChar c, bool keepLineBreaks, bool escapeBackslash = true)
{
    switch (c.unicode()) {
    case '\\':
        out += escapeBackslash ? QLatin1String("\\\\") : QLatin1String("\\");
        return;
    case '\n':
        if (keepLineBreaks)
            out += c;
        else
            out += QLatin1String("\\n");
        return;
    case '\r':
        out += QLatin1String("\\r");
        return;
    case '\t':
        out += QLatin1String("\\t");
        return;
    default:
        if (breaksLines(c))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
}

} // namespace

QString escapedLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        append(out, c, false);
    return out;
}

QString escapedControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        append(out, c, false, false);
    return out;
}

QString escapedStatement(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    for (const SqlToken &token : tokenizeSql(sql)) {
        // Typed values only ever stand inside literals: there nothing may
        // break the line. The statement's own text keeps its layout.
        const bool literal = token.kind == SqlToken::String || token.kind == SqlToken::Quoted;
        if (token.kind == SqlToken::Parameter)
            out += QLatin1Char(':');
        for (const QChar c : token.text) {
            // Outside literals a backslash and a tab are kept as they are.
            if (!literal && (c == QLatin1Char('\\') || c == QLatin1Char('\t')))
                out += c;
            else
                append(out, c, !literal);
        }
    }
    return out;
}

} // namespace rbi::data
