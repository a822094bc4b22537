#include "data/escapedtext.h"

#include "data/sqltokenizer.h"

namespace rbi::data {

namespace {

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
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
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
