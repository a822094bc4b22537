/*
 * Refuses, before a statement reaches the embedded database, two things SQL Server refuses: + or -
 * with a date or datetime2 operand, and a selected column of a grouped query that is neither
 * grouped nor inside an aggregate. checkSqlServerRules keeps only the tokens whose isBlank() is
 * false, as pointers, then runs checkDateArithmetic and then checkGrouping, so a date fault is
 * reported before a grouping fault. Each check throws through refuse() at the first violation it
 * meets, carrying SQL Server's message number. Operand types come from the bound parameter values,
 * the kind of literal, and the caller's column-type lookup. Grouping is judged by comparing
 * select-list tokens with the GROUP BY items, token by token.
 */
#include "data/sqlserverrules.h"

#include "data/error.h"

#include <QSet>

namespace rbi::data {

namespace {

using Solid = QVector<const SqlToken *>;

// Out-of-range indices, including -1 and size(), answer false, so callers may look one token
// before or after a position without checking bounds first.
bool isSymbol(const Solid &t, int i, const char *symbol)
{
    return i >= 0 && i < t.size() && t[i]->isSymbol(QLatin1StringView(symbol));
}

bool isWord(const Solid &t, int i, const char *word)
{
    return i >= 0 && i < t.size() && t[i]->isWord(QLatin1StringView(word));
}

// Only identifiers count, compared in lower case, so a bracketed [select] or a parameter is never
// a keyword; a function name such as sum is not in the set and is treated by callers as a possible
// column.
bool isKeyword(const SqlToken &token)
{
    static const QSet<QString> keywords = {QStringLiteral("select"),    QStringLiteral("from"),
                                           QStringLiteral("where"),     QStringLiteral("and"),
                                           QStringLiteral("or"),        QStringLiteral("not"),
                                           QStringLiteral("as"),        QStringLiteral("on"),
                                           QStringLiteral("join"),      QStringLiteral("inner"),
                                           QStringLiteral("left"),      QStringLiteral("right"),
                                           QStringLiteral("outer"),     QStringLiteral("full"),
                                           QStringLiteral("cross"),     QStringLiteral("group"),
                                           QStringLiteral("order"),     QStringLiteral("by"),
                                           QStringLiteral("having"),    QStringLiteral("union"),
                                           QStringLiteral("all"),       QStringLiteral("distinct"),
                                           QStringLiteral("top"),       QStringLiteral("when"),
                                           QStringLiteral("then"),      QStringLiteral("else"),
                                           QStringLiteral("end"),       QStringLiteral("case"),
                                           QStringLiteral("in"),        QStringLiteral("is"),
                                           QStringLiteral("like"),      QStringLiteral("between"),
                                           QStringLiteral("escape"),    QStringLiteral("exists"),
                                           QStringLiteral("asc"),       QStringLiteral("desc"),
                                           QStringLiteral("into"),      QStringLiteral("values"),
                                           QStringLiteral("set"),       QStringLiteral("update"),
                                           QStringLiteral("delete"),    QStringLiteral("insert"),
                                           QStringLiteral("with"),      QStringLiteral("null"),
                                           QStringLiteral("except"),    QStringLiteral("collate"),
                                           QStringLiteral("over"),      QStringLiteral("percent"),
                                           QStringLiteral("intersect"), QStringLiteral("current_timestamp")};
    return token.kind == SqlToken::Identifier && keywords.contains(token.text.toLower());
}

// ---------------------------------------------------------------------------
// + and - on date and datetime2 values.

QString typeOfValue(const QVariant &v)
{
    // A parameter bound as QDate becomes "date", which counts as date-only, while QDateTime
    // becomes "datetime", which the arithmetic check lets through; any other type, such as bool or
    // an invalid QVariant, gives empty, meaning unknown.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime");
    case QMetaType::QString:
        return QStringLiteral("nvarchar");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QStringLiteral("int");
    default:
        return QString();
    }
}

// Holds references to the compacted tokens, the parameters and the lookup, so it must not outlive
// them; checkDateArithmetic creates it on the stack for one scan.
class Operands {
public:
    Operands(const Solid &t, const SqlParams &params, const ColumnTypeLookup &columnType)
        : m_t(t)
        , m_params(params)
        , m_columnType(columnType)
    { }

    // The type of the operand whose token is at i (the left operand's last
    // token, or the right operand's first); empty when not known.
    QString left(int i) const { return simple(i); }
    // An identifier is followed through each ".name" to its last part, so "o.fecha" looks up
    // "fecha" and not the alias; a name followed by "(" is a call whose type is unknown. left()
    // needs no such walk, because the token before the operator is already the last part of a
    // name.
    QString right(int i) const
    {
        if (i < m_t.size() && m_t[i]->kind == SqlToken::Identifier) {
            // t.column: the column is after the dot.
            while (isSymbol(m_t, i + 1, ".") && i + 2 < m_t.size())
                i += 2;
            if (isSymbol(m_t, i + 1, "("))
                return QString(); // a function's result
        }
        return simple(i);
    }

private:
    // Parameters are matched case-insensitively by name, and the first match wins; an unbound
    // parameter gives empty. Every number literal is "int", even 1.5, and every string literal is
    // "varchar". Quoted names lose their delimiters before the lookup: "[fecha]" becomes "fecha".
    QString simple(int i) const
    {
        if (i < 0 || i >= m_t.size())
            return QString();
        const SqlToken &t = *m_t[i];
        switch (t.kind) {
        case SqlToken::Parameter:
            for (const auto &p : m_params)
                if (p.first.compare(t.text, Qt::CaseInsensitive) == 0)
                    return typeOfValue(p.second);
            return QString();
        case SqlToken::Number:
            return QStringLiteral("int");
        case SqlToken::String:
            return QStringLiteral("varchar");
        case SqlToken::Quoted:
            return m_columnType ? m_columnType(t.text.mid(1, t.text.size() - 2)) : QString();
        case SqlToken::Identifier:
            if (isKeyword(t) || !m_columnType)
                return QString();
            return m_columnType(t.text);
        default:
            return QString();
        }
    }

    const Solid &m_t;
    const SqlParams &m_params;
    const ColumnTypeLookup &m_columnType;
};

// Tells whether a + or - is binary: the token before it must be able to end an operand, which
// means a literal, a parameter, a quoted name, a non-keyword identifier, the "end" of a CASE,
// "null", or ")". In "select -1" or "(-x)" the minus follows a keyword or "(", so it is skipped as
// unary.
bool endsOperand(const SqlToken &t)
{
    switch (t.kind) {
    case SqlToken::String:
    case SqlToken::Number:
    case SqlToken::Parameter:
    case SqlToken::Quoted:
        return true;
    case SqlToken::Identifier:
        return !isKeyword(t) || t.isWord(QLatin1StringView("end")) || t.isWord(QLatin1StringView("null"));
    case SqlToken::Symbol:
        return t.text == QLatin1String(")");
    default:
        return false;
    }
}

// datetime is not in the set, so "datetime - datetime" and "datetime + 1" pass the check.
bool isDateOnly(const QString &type)
{
    return type == QLatin1String("date") || type == QLatin1String("datetime2");
}

// The connection names the statement on the error.
[[noreturn]] void refuse(int msg, const QString &text)
{
    // The second argument carries the message number as text, the SQL state "42000" and an empty
    // string.
    throw DatabaseError(QStringLiteral("SQL Server rechaza esta instrucción (Msg %1): %2").arg(msg).arg(text),
                        {QString::number(msg), QStringLiteral("42000"), QString()});
}

// Worked cases with fecha bound as QDate: ":fecha + 1" gives a="date", b="int", so Msg 206; "fecha
// - fecha2" with both columns DATE gives 8117; adding an nvarchar parameter gives 402; adding a
// function result (empty type) gives 8117.
void checkDateArithmetic(const Solid &t, const SqlParams &params, const ColumnTypeLookup &columnType)
{
    const Operands operands(t, params, columnType);
    // i runs from 1 to size()-2, so both neighbours of the operator exist.
    for (int i = 1; i + 1 < t.size(); ++i) {
        const bool plus = t[i]->isSymbol(QLatin1StringView("+"));
        if ((!plus && !t[i]->isSymbol(QLatin1StringView("-"))) || !endsOperand(*t[i - 1]))
            continue;
        const QString a = operands.left(i - 1);
        const QString b = operands.right(i + 1);
        // When neither side is date or datetime2, no rule applies.
        if (!isDateOnly(a) && !isDateOnly(b))
            continue;
        const QString op = plus ? QStringLiteral("suma") : QStringLiteral("resta");
        const QString dateType = isDateOnly(a) ? a : b;
        const QString other = isDateOnly(a) ? b : a;
        // An unknown other operand, or one of the same type, gives 8117, for example "date - date"
        // or "date + getdate()".
        if (other.isEmpty() || other == dateType)
            refuse(8117,
                   QStringLiteral("el tipo de datos %1 no es válido en el operador de %2. Las fechas se "
                                  "restan y se suman como datetime.")
                       .arg(dateType, op));
        if (other == QLatin1String("int") || other == QLatin1String("float"))
            refuse(206,
                   QStringLiteral("conflicto de tipos de operandos: %1 es incompatible con %2.").arg(dateType, other));
        // Any other type, such as nvarchar or varchar, gives 402, with the two types named in the
        // order they are written.
        refuse(402,
               QStringLiteral("los tipos de datos %1 y %2 son incompatibles en el operador de %3.")
                   .arg(isDateOnly(a) ? a : other, isDateOnly(a) ? other : b, op));
    }
}

// ---------------------------------------------------------------------------
// Selected columns of a grouped query.

bool isAggregate(const SqlToken &t)
{
    static const QSet<QString> names = {
        QStringLiteral("sum"),         QStringLiteral("count"),    QStringLiteral("avg"),
        QStringLiteral("min"),         QStringLiteral("max"),      QStringLiteral("count_big"),
        QStringLiteral("stdev"),       QStringLiteral("stdevp"),   QStringLiteral("var"),
        QStringLiteral("varp"),        QStringLiteral("grouping"), QStringLiteral("string_agg"),
        QStringLiteral("checksum_agg")};
    return t.kind == SqlToken::Identifier && names.contains(t.text.toLower());
}

// An identifier followed by "(" is a call unless it is a keyword that can precede a parenthesis,
// as in "in (", "exists (" or "over (".
bool startsCall(const Solid &t, int i)
{
    if (i >= t.size() || t[i]->kind != SqlToken::Identifier || !isSymbol(t, i + 1, "("))
        return false;
    static const QSet<QString> notCalls = {QStringLiteral("in"),   QStringLiteral("exists"), QStringLiteral("and"),
                                           QStringLiteral("or"),   QStringLiteral("not"),    QStringLiteral("when"),
                                           QStringLiteral("then"), QStringLiteral("else"),   QStringLiteral("as"),
                                           QStringLiteral("is"),   QStringLiteral("like"),   QStringLiteral("between"),
                                           QStringLiteral("on"),   QStringLiteral("case"),   QStringLiteral("select"),
                                           QStringLiteral("from"), QStringLiteral("over")};
    return !notCalls.contains(t[i]->text.toLower());
}

// The index after the parenthesis group that opens at i.
int skipGroup(const Solid &t, int i)
{
    // i must point at "("; the result is the index after its matching ")". In "( a ( b ) ) c"
    // starting at 0 the result is 6. When no ")" matches, the result is t.size().
    int depth = 0;
    for (int k = i; k < t.size(); ++k) {
        if (t[k]->isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t[k]->isSymbol(QLatin1StringView(")")) && --depth == 0)
            return k + 1;
    }
    return int(t.size());
}

using Range = std::pair<int, int>; // [first, last)

// Kind and text are compared, ignoring case, so "O.Fecha" matches "o.fecha"; an expression that
// would reach past the end does not match.
bool sameTokens(const Solid &t, int at, const Range &expr)
{
    const int length = expr.second - expr.first;
    if (at + length > t.size())
        return false;
    for (int k = 0; k < length; ++k) {
        const SqlToken &a = *t[at + k];
        const SqlToken &b = *t[expr.first + k];
        if (a.kind != b.kind || a.text.compare(b.text, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// A column reference at i ([t.]column): its last name and the index after it.
QString columnAt(const Solid &t, int i, int *after)
{
    // Quoted names lose their first and last characters, and each ".name" that follows replaces
    // the result: "o.[fecha]" gives "fecha" with *after three tokens past i.
    QString name = t[i]->kind == SqlToken::Quoted ? t[i]->text.mid(1, t[i]->text.size() - 2) : t[i]->text;
    int k = i + 1;
    while (isSymbol(t, k, ".") && k + 1 < t.size()
           && (t[k + 1]->kind == SqlToken::Identifier || t[k + 1]->kind == SqlToken::Quoted)) {
        const SqlToken &part = *t[k + 1];
        name = part.kind == SqlToken::Quoted ? part.text.mid(1, part.text.size() - 2) : part.text;
        k += 2;
    }
    *after = k;
    return name;
}

// Blank tokens were already dropped, so the message shows the reference without spaces
// ("o.nombre"); parameters get back their colon.
QString spelled(const Solid &t, int from, int to)
{
    QString s;
    for (int k = from; k < to; ++k)
        s += t[k]->kind == SqlToken::Parameter ? QLatin1Char(':') + t[k]->text : t[k]->text;
    return s;
}

// The constructor records, in lower case, the last name of each GROUP BY item that is a single
// column reference. "group by o.fecha" therefore lets "fecha" or "x.fecha" pass anywhere in the
// select list, while an item such as "year(fecha)" adds no name and passes only as a whole
// matching expression.
class GroupedSelect {
public:
    GroupedSelect(const Solid &t, const QVector<Range> &groupBy)
        : m_t(t)
        , m_groupBy(groupBy)
    {
        for (const Range &g : groupBy) {
            int after = 0;
            if (t[g.first]->kind == SqlToken::Identifier || t[g.first]->kind == SqlToken::Quoted) {
                const QString name = columnAt(t, g.first, &after);
                // A name is recorded only when the column reference spans the whole item.
                if (after == g.second)
                    m_groupedColumns.insert(name.toLower());
            }
        }
    }

    // The first column of [from, to) that is neither grouped nor aggregated;
    // empty when there is none.
    QString offending(int from, int to) const
    {
        // Walks left to right. At each position it first tries every GROUP BY item as a whole, and
        // the item must fit inside [from, to). After that it skips sub-selects, aggregate calls
        // with their arguments, and the first argument of datepart-like calls. A non-aggregate
        // call skips only its name and "(", so its arguments are still checked.
        int k = from;
        while (k < to) {
            bool matched = false;
            for (const Range &g : m_groupBy) {
                if (sameTokens(m_t, k, g) && k + (g.second - g.first) <= to) {
                    k += g.second - g.first;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            const SqlToken &tok = *m_t[k];
            if (tok.isSymbol(QLatin1StringView("(")) && isWord(m_t, k + 1, "select")) {
                k = skipGroup(m_t, k); // a sub-select answers for itself
                continue;
            }
            // "*" is a star only at the start of the item or after "."; elsewhere it is
            // multiplication.
            if (tok.kind == SqlToken::Symbol && tok.text == QLatin1String("*")
                && (k == from || isSymbol(m_t, k - 1, ".")))
                return QStringLiteral("*");
            if (startsCall(m_t, k)) {
                if (isAggregate(tok)) {
                    k = skipGroup(m_t, k + 1);
                    continue;
                }
                const QString name = tok.text.toLower();
                if (name == QLatin1String("datepart") || name == QLatin1String("dateadd")
                    || name == QLatin1String("datediff") || name == QLatin1String("datename")
                    || name == QLatin1String("convert")) {
                    // The first argument is a date part or a type, not a column.
                    int j = k + 2;
                    int depth = 0;
                    while (j < to && !(depth == 0 && m_t[j]->isSymbol(QLatin1StringView(",")))) {
                        if (m_t[j]->isSymbol(QLatin1StringView("(")))
                            ++depth;
                        else if (m_t[j]->isSymbol(QLatin1StringView(")")) && depth-- == 0)
                            break;
                        ++j;
                    }
                    k = j;
                    continue;
                }
                // Only the name and "(" are skipped; the arguments are then read as ordinary
                // tokens.
                k += 2;
                continue;
            }
            if (tok.isWord(QLatin1StringView("as"))) {
                // cast(x as type[(n)])
                k += 2;
                if (isSymbol(m_t, k, "("))
                    k = skipGroup(m_t, k);
                continue;
            }
            if (tok.isWord(QLatin1StringView("collate"))) {
                // Skips "collate" and the collation name.
                k += 2;
                continue;
            }
            // In N'x' the N is an identifier prefix of the literal, not a column.
            if (tok.isWord(QLatin1StringView("N")) && k + 1 < to && m_t[k + 1]->kind == SqlToken::String) {
                k += 2;
                continue;
            }
            // A column reference outside the grouped names is reported as written; a grouped one
            // is skipped whole.
            if ((tok.kind == SqlToken::Identifier && !isKeyword(tok)) || tok.kind == SqlToken::Quoted) {
                int after = 0;
                const QString name = columnAt(m_t, k, &after);
                if (!m_groupedColumns.contains(name.toLower()))
                    return spelled(m_t, k, after);
                k = after;
                continue;
            }
            // Symbols, literals, parameters and keywords are not columns.
            ++k;
        }
        return QString();
    }

private:
    const Solid &m_t;
    const QVector<Range> &m_groupBy;
    QSet<QString> m_groupedColumns;
};

// Splits [from, to) at the commas of its own level.
QVector<Range> splitList(const Solid &t, int from, int to)
{
    // Commas inside parentheses belong to a call. Empty parts from ",," or a trailing comma are
    // dropped, so "a, sum(b, c), d" gives three ranges.
    QVector<Range> parts;
    int depth = 0;
    int start = from;
    for (int k = from; k < to; ++k) {
        if (t[k]->isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t[k]->isSymbol(QLatin1StringView(")")))
            --depth;
        else if (depth == 0 && t[k]->isSymbol(QLatin1StringView(","))) {
            if (k > start)
                parts.append({start, k});
            start = k + 1;
        }
    }
    if (to > start)
        parts.append({start, to});
    return parts;
}

// A select-list item without its alias ("expr as a", "expr a", "a = expr").
Range withoutAlias(const Solid &t, Range item)
{
    // The forms are tried in order: "alias = expr", then "expr as alias", then "expr alias". The
    // bare alias needs a name-like last token after a token that can end an operand, so "sum(x)
    // total" drops "total" while "o.fecha" is kept, because "." cannot end an operand. N before a
    // string is excluded, because N'x' is a literal.
    const int n = item.second - item.first;
    if (n >= 3 && t[item.first]->kind == SqlToken::Identifier && isSymbol(t, item.first + 1, "="))
        return {item.first + 2, item.second};
    if (n >= 2 && isWord(t, item.second - 2, "as"))
        return {item.first, item.second - 2};
    if (n >= 2) {
        const SqlToken &last = *t[item.second - 1];
        const SqlToken &before = *t[item.second - 2];
        const bool aliasToken = (last.kind == SqlToken::Identifier && !isKeyword(last)) || last.kind == SqlToken::Quoted
            || last.kind == SqlToken::String;
        if (aliasToken && endsOperand(before) && !(before.isWord(QLatin1StringView("N"))))
            return {item.first, item.second - 1};
    }
    return item;
}

void checkGrouping(const Solid &t)
{
    // Each "select" token starts a check. Sub-selects inside parentheses are checked on their own
    // when the outer loop reaches them.
    for (int s = 0; s < t.size(); ++s) {
        if (!t[s]->isWord(QLatin1StringView("select")))
            continue;
        // The clauses of this select, at its own level.
        int listFrom = s + 1;
        // distinct or all, then "top n" or "top (expr)" with an optional percent, come before the
        // first item.
        if (isWord(t, listFrom, "distinct") || isWord(t, listFrom, "all"))
            ++listFrom;
        if (isWord(t, listFrom, "top")) {
            listFrom = isSymbol(t, listFrom + 1, "(") ? skipGroup(t, listFrom + 1) : listFrom + 2;
            if (isWord(t, listFrom, "percent"))
                ++listFrom;
        }
        int listTo = -1;
        int groupFrom = -1;
        int groupTo = -1;
        int end = int(t.size());
        int depth = 0;
        // Only depth 0 counts. A ")" that closes below the start ends a sub-select, and ";" or a
        // set operator ends the statement. The list ends at the first from or into, and the GROUP
        // BY list runs from "group by" to having, order or with; a later "group by" starts it
        // again.
        for (int k = listFrom; k < t.size(); ++k) {
            const SqlToken &tok = *t[k];
            if (tok.isSymbol(QLatin1StringView("("))) {
                ++depth;
                continue;
            }
            if (tok.isSymbol(QLatin1StringView(")"))) {
                if (depth-- == 0) {
                    end = k;
                    break;
                }
                continue;
            }
            if (depth != 0)
                continue;
            if (tok.isSymbol(QLatin1StringView(";")) || tok.isWord(QLatin1StringView("union"))
                || tok.isWord(QLatin1StringView("except")) || tok.isWord(QLatin1StringView("intersect"))) {
                end = k;
                break;
            }
            if (listTo < 0 && (tok.isWord(QLatin1StringView("from")) || tok.isWord(QLatin1StringView("into"))))
                listTo = k;
            if (tok.isWord(QLatin1StringView("group")) && isWord(t, k + 1, "by")) {
                groupFrom = k + 2;
                groupTo = -1;
            } else if (groupFrom >= 0 && groupTo < 0
                       && (tok.isWord(QLatin1StringView("having")) || tok.isWord(QLatin1StringView("order"))
                           || tok.isWord(QLatin1StringView("with")))) {
                groupTo = k;
            }
        }
        // With no from, as in "select count(*)", the list runs to the end of the select.
        if (listTo < 0)
            listTo = end;
        if (groupFrom >= 0 && groupTo < 0)
            groupTo = end;
        const QVector<Range> items = splitList(t, listFrom, listTo);
        bool windowed = false;
        bool aggregated = false;
        // Sub-selects are skipped, so their aggregates do not make the outer select grouped. An
        // "over" anywhere in the list exempts the whole select.
        for (int k = listFrom; k < listTo; ++k) {
            if (t[k]->isSymbol(QLatin1StringView("(")) && isWord(t, k + 1, "select")) {
                k = skipGroup(t, k) - 1;
                continue;
            }
            windowed = windowed || t[k]->isWord(QLatin1StringView("over"));
            aggregated = aggregated || (isAggregate(*t[k]) && isSymbol(t, k + 1, "("));
        }
        // A select with no GROUP BY and no aggregate call is not grouped. "select a, count(*) from
        // t" is checked with an empty GROUP BY, so "a" gives 8120.
        if (windowed || (groupFrom < 0 && !aggregated))
            continue;
        const QVector<Range> groupBy = groupFrom >= 0 ? splitList(t, groupFrom, groupTo) : QVector<Range>();
        const GroupedSelect grouped(t, groupBy);
        for (const Range &item : items) {
            // The alias is removed first so that it is not taken for a column.
            const Range expr = withoutAlias(t, item);
            const QString column = grouped.offending(expr.first, expr.second);
            if (!column.isEmpty())
                refuse(8120,
                       QStringLiteral("la columna '%1' de la lista de selección no es válida, porque no está "
                                      "contenida en una función de agregado ni en la cláusula GROUP BY.")
                           .arg(column));
        }
    }
}

} // namespace

// solid points into tokens, which must stay alive for the call. Dropping blank tokens makes
// neighbours adjacent, so "o . fecha" and "fecha  +  1" are read the same as the compact forms.
void checkSqlServerRules(const SqlTokens &tokens, const SqlParams &params, const ColumnTypeLookup &columnType)
{
    Solid solid;
    solid.reserve(tokens.size());
    for (const SqlToken &t : tokens)
        if (!t.isBlank())
            solid.append(&t);
    checkDateArithmetic(solid, params, columnType);
    checkGrouping(solid);
}

} // namespace rbi::data
