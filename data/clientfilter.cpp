/*
 * Parses a filter into column and value pairs, then resolves each name to a column index through
 * the caller's lookup. For example, "A = 'x' and B = 'it''s'" gives (A, x) and (B, it's).
 */
#include "data/clientfilter.h"

#include "data/error.h"
#include "data/sqltokenizer.h"

namespace rbi::data {

QVector<FilterTerm> parseFilter(const QString &filter)
{
    QVector<FilterTerm> terms;
    // Blank tokens are dropped so the parser reads bare triples; an empty filter leaves no tokens
    // and yields no terms.
    SqlTokens tokens;
    for (const SqlToken &t : tokenizeSql(filter))
        if (!t.isBlank())
            tokens.append(t);
    auto invalid = [&] { return DatabaseError(QStringLiteral("Expresión de filtro no válida: %1").arg(filter)); };
    qsizetype i = 0;
    while (i < tokens.size()) {
        if (!terms.isEmpty()) {
            if (!tokens[i].isWord(QLatin1StringView("and")))
                throw invalid();
            ++i;
        }
        // Each term needs three tokens; a trailing "and" leaves none and is rejected.
        if (i + 3 > tokens.size())
            throw invalid();
        const SqlToken &column = tokens[i];
        const SqlToken &eq = tokens[i + 1];
        const SqlToken &value = tokens[i + 2];
        // The length and closing-quote checks reject an unterminated string such as "'abc".
        if ((column.kind != SqlToken::Identifier && column.kind != SqlToken::Quoted)
            || !eq.isSymbol(QLatin1StringView("=")) || value.kind != SqlToken::String || value.text.size() < 2
            || !value.text.endsWith(QLatin1Char('\'')))
            throw invalid();
        QString name = column.text;
        if (column.kind == SqlToken::Quoted)
            name = name.mid(1, name.size() - 2);
        QString v = value.text.mid(1, value.text.size() - 2);
        // Doubled quotes inside the literal stand for one quote.
        v.replace(QLatin1String("''"), QLatin1String("'"));
        terms.append({name, v});
        i += 3;
    }
    return terms;
}

} // namespace rbi::data

namespace rbi::data {

ClientFilter::Terms ClientFilter::resolve(const QString &owner, const ColumnOf &columnOf) const
{
    Terms terms;
    if (!m_on)
        return terms;
    // The text is parsed again on each call, so its errors surface here rather than in setText().
    for (const FilterTerm &t : parseFilter(m_text)) {
        const int column = columnOf(t.column);
        if (column < 0)
            throw DatabaseError(QStringLiteral("%1: no se encontró el campo '%2'.").arg(owner, t.column));
        terms.append({column, t.value});
    }
    return terms;
}

} // namespace rbi::data
