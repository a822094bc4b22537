/*
 * Rewrites a tokenized SQL Server statement so SQLite can run it, in three passes chained by
 * rewriteForSqlite. The first pass renames or reshapes single calls and literals. The second moves
 * a top count to a trailing limit. The third runs only when a '+' symbol remains and turns
 * additive chains into rbi_add calls. The first two passes edit token vectors using nextSolid,
 * which skips blanks. The third builds text through PlusRewriter, which groups tokens per nesting
 * level, and the result is tokenized again with tokenizeSql.
 */
#include "data/sqlitedialect.h"

#include <QSet>

namespace rbi::data {

namespace {

// ---------------------------------------------------------------------------
// Simple rewrites that look at a token and its neighbours.

int nextSolid(const SqlTokens &t, int i)
{
    // Returns the index of the first non-blank token after i, or -1 when only blanks or nothing
    // follow; every lookahead below treats -1 as "no such token".
    for (int j = i + 1; j < t.size(); ++j)
        if (!t[j].isBlank())
            return j;
    return -1;
}

// isnull( -> ifnull(; N'x' -> 'x'; convert(type(n), -> convert('type(n)',
SqlTokens rewriteFunctions(const SqlTokens &in)
{
    SqlTokens out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const SqlToken &tok = in[i];
        // Blanks may sit between the name and its parenthesis, so "isnull (a, b)" is rewritten as
        // well.
        const int nx = nextSolid(in, i);
        const bool callFollows = nx >= 0 && in[nx].isSymbol(QLatin1StringView("("));
        if (tok.isWord(QLatin1StringView("isnull")) && callFollows) {
            // Only the name token is replaced; the blanks and the parenthesis after it are copied
            // on the following iterations.
            out.append({SqlToken::Identifier, QStringLiteral("ifnull")});
            continue;
        }
        // The N prefix is dropped only when the string token follows immediately with no blank
        // between, so N'x' becomes 'x' while a name N followed by a space and a string is kept.
        if ((tok.isWord(QLatin1StringView("N"))) && i + 1 < in.size() && in[i + 1].kind == SqlToken::String)
            continue;
        // Walks convert ( type [ ( size ) ] , and, once the comma is found, emits convert (
        // 'type(size)' in place of the original type tokens. Example: convert(varchar(10), x, 103)
        // reads type varchar and size 10 and emits the string 'varchar(10)'.
        if (tok.isWord(QLatin1StringView("convert")) && callFollows) {
            // convert ( type [ ( n [, m] ) ] ,  : the type becomes a text argument.
            int j = nextSolid(in, nx);
            if (j >= 0 && in[j].kind == SqlToken::Identifier) {
                QString type = in[j].text;
                int k = nextSolid(in, j);
                if (k >= 0 && in[k].isSymbol(QLatin1StringView("("))) {
                    QString size;
                    int m = nextSolid(in, k);
                    // Size tokens are joined without the blanks between them, so "( 10 , 2 )"
                    // yields "10,2".
                    while (m >= 0 && !in[m].isSymbol(QLatin1StringView(")"))) {
                        size += in[m].text;
                        m = nextSolid(in, m);
                    }
                    // No closing parenthesis before the end: the convert token is copied as
                    // written and the rest goes through token by token.
                    if (m < 0)
                        goto plain;
                    type += QLatin1Char('(') + size + QLatin1Char(')');
                    k = nextSolid(in, m);
                }
                // Without a comma after the type nothing is emitted here, and the convert token
                // falls through to plain unchanged.
                if (k >= 0 && in[k].isSymbol(QLatin1StringView(","))) {
                    out.append(tok);
                    out.append({SqlToken::Symbol, QStringLiteral("(")});
                    out.append({SqlToken::String, QLatin1Char('\'') + type + QLatin1Char('\'')});
                    // The loop's ++i lands on the comma, which is then copied like any other
                    // token; the skipped type tokens are not emitted.
                    i = k - 1; // continue at the comma
                    continue;
                }
            }
        }
    plain:
        out.append(tok);
    }
    return out;
}

// select [all|distinct] top N ... -> select [all|distinct] ... limit N, the
// limit placed where that select ends (its closing parenthesis or the end).
SqlTokens rewriteTop(SqlTokens t)
{
    // The vector is edited during the scan, but insertions happen after the count and removal
    // starts after the select, so i stays valid and selects further on are still visited.
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord(QLatin1StringView("select")))
            continue;
        int j = nextSolid(t, i);
        if (j >= 0 && (t[j].isWord(QLatin1StringView("distinct")) || t[j].isWord(QLatin1StringView("all"))))
            j = nextSolid(t, j);
        if (j < 0 || !t[j].isWord(QLatin1StringView("top")))
            continue;
        int n = nextSolid(t, j);
        if (n < 0)
            continue;
        QString count;
        int last = n;
        // Parameter tokens hold only the name, so the ':' is put back; "top :n" gives "limit :n".
        if (t[n].kind == SqlToken::Number || t[n].kind == SqlToken::Parameter) {
            count = t[n].kind == SqlToken::Parameter ? QLatin1Char(':') + t[n].text : t[n].text;
        } else if (t[n].isSymbol(QLatin1StringView("("))) {
            const int inner = nextSolid(t, n);
            const int close = inner >= 0 ? nextSolid(t, inner) : -1;
            // Only a single token inside the parentheses is accepted, as in top (10) or top (:n);
            // top (5 + 1) leaves the select unchanged.
            if (close < 0 || !t[close].isSymbol(QLatin1StringView(")")))
                continue;
            count = t[inner].kind == SqlToken::Parameter ? QLatin1Char(':') + t[inner].text : t[inner].text;
            last = close;
        } else {
            continue;
        }
        // Find where this select ends: the parenthesis closing its level.
        int depth = 0;
        int end = t.size();
        // The first ')' seen at depth 0 closes the enclosing subquery. In "(select top 3 a from
        // (x))" the '(' of (x) raises depth to 1 and its ')' brings it back to 0, and the
        // following ')' is the end. At top level no such ')' exists and end stays t.size().
        for (int k = last + 1; k < t.size(); ++k) {
            if (t[k].isSymbol(QLatin1StringView("(")))
                ++depth;
            else if (t[k].isSymbol(QLatin1StringView(")")) && depth-- == 0) {
                end = k;
                break;
            }
        }
        // A trailing semicolon stays last.
        int insertAt = end;
        // Steps back over blanks and semicolons, so "select top 5 a from t;" becomes "select a
        // from t limit 5;". insertAt never drops below last + 1, because t[last] is the count.
        while (insertAt > 0 && (t[insertAt - 1].isBlank() || t[insertAt - 1].isSymbol(QLatin1StringView(";"))))
            --insertAt;
        // The tokens are inserted back to front at one index, which leaves them in reading order.
        SqlTokens limit = tokenizeSql(QStringLiteral(" limit ") + count);
        for (int k = limit.size() - 1; k >= 0; --k)
            t.insert(insertAt, limit[k]);
        // Drop "top N" (and its parentheses) with the blank after it.
        int from = j;
        int to = last + 1;
        if (to < t.size() && t[to].kind == SqlToken::Space)
            ++to;
        t.remove(from, to - from);
    }
    return t;
}

// ---------------------------------------------------------------------------
// The + operator: SQL Server adds numbers and concatenates text with it; on
// SQLite '+' always adds. Each chain a + b - c ... of one precedence level is
// rewritten into calls of rbi_add, which decides by the values' types.

// An element of one nesting level: a token, or a group (...) / case ... end
// whose contents were already rewritten. Blanks before an element stay with it.
struct Item {
    // Token items hold one token; Group items stand for a whole ( ... ) or case ... end.
    enum Kind { Token, Group } kind;
    // For a group this is its opening token, "(" or case; role() uses its kind to tell a
    // parenthesized group that makes a call.
    SqlToken token; // Token
    // Opener, rewritten contents and closer for a group; for a parameter the text includes its
    // ':'.
    QString text; // the full text (group included)
    // Blanks that preceded the item, emitted before its text so spacing is preserved.
    QString leading; // blanks before it
};

// Case-insensitive lookup in a fixed word list; a listed word is never taken as an operand, and
// only left and right among them can be calls.
bool isKeyword(const QString &word)
{
    static const QSet<QString> keywords = {
        QStringLiteral("select"), QStringLiteral("from"),      QStringLiteral("where"),     QStringLiteral("and"),
        QStringLiteral("or"),     QStringLiteral("not"),       QStringLiteral("as"),        QStringLiteral("on"),
        QStringLiteral("join"),   QStringLiteral("inner"),     QStringLiteral("left"),      QStringLiteral("right"),
        QStringLiteral("outer"),  QStringLiteral("full"),      QStringLiteral("cross"),     QStringLiteral("group"),
        QStringLiteral("order"),  QStringLiteral("by"),        QStringLiteral("having"),    QStringLiteral("union"),
        QStringLiteral("all"),    QStringLiteral("distinct"),  QStringLiteral("top"),       QStringLiteral("when"),
        QStringLiteral("then"),   QStringLiteral("else"),      QStringLiteral("end"),       QStringLiteral("case"),
        QStringLiteral("in"),     QStringLiteral("is"),        QStringLiteral("like"),      QStringLiteral("between"),
        QStringLiteral("escape"), QStringLiteral("exists"),    QStringLiteral("asc"),       QStringLiteral("desc"),
        QStringLiteral("into"),   QStringLiteral("values"),    QStringLiteral("set"),       QStringLiteral("update"),
        QStringLiteral("delete"), QStringLiteral("insert"),    QStringLiteral("with"),      QStringLiteral("limit"),
        QStringLiteral("offset"), QStringLiteral("except"),    QStringLiteral("intersect"), QStringLiteral("collate"),
        QStringLiteral("over"),   QStringLiteral("partition"), QStringLiteral("glob"),      QStringLiteral("using")};
    return keywords.contains(word.toLower());
}

// Rebuilds the statement as text one nesting level at a time: level() gathers items, recursing
// into parentheses and case ... end, and chains() rewrites each additive chain among that level's
// items. It holds a reference to the token vector, which must outlive run().
class PlusRewriter {
public:
    explicit PlusRewriter(const SqlTokens &tokens)
        : m_t(tokens)
    { }

    QString run()
    {
        int pos = 0;
        // With no closer the top level reads to the end of the tokens; a ')' without an opener
        // becomes an ordinary item there.
        QString out = level(pos, nullptr);
        // Unbalanced text: whatever is left goes out unchanged.
        while (pos < m_t.size())
            out += text(m_t[pos++]);
        return out;
    }

private:
    static QString text(const SqlToken &t)
    {
        // Parameter tokens hold only the name; the ':' is restored for output.
        return t.kind == SqlToken::Parameter ? QLatin1Char(':') + t.text : t.text;
    }

    // Reads items until the closing token of this level (")" or "end"),
    // which is left unread; rewrites the chains found among them.
    QString level(int &pos, const char *closer)
    {
        // leading gathers blanks and is attached to the next item; blanks at the end of the level
        // are appended after the rewritten chains.
        QVector<Item> items;
        QString leading;
        while (pos < m_t.size()) {
            const SqlToken &tok = m_t[pos];
            if (tok.isBlank()) {
                leading += tok.text;
                ++pos;
                continue;
            }
            // A closer matches either as an identifier word ("end") or as a symbol (")").
            if (closer && tok.isWord(QLatin1StringView(closer)) && tok.kind == SqlToken::Identifier)
                break;
            if (closer && tok.kind == SqlToken::Symbol && tok.text == QLatin1String(closer))
                break;
            if (tok.isSymbol(QLatin1StringView("("))) {
                ++pos;
                QString inner = level(pos, ")");
                QString close;
                // When the tokens end before the closer, the group is closed with nothing.
                if (pos < m_t.size()) {
                    close = m_t[pos].text;
                    ++pos;
                }
                items.append({Item::Group, tok, QLatin1Char('(') + inner + close, leading});
            } else if (tok.isWord(QLatin1StringView("case"))) {
                ++pos;
                QString inner = level(pos, "end");
                QString close;
                if (pos < m_t.size()) {
                    close = m_t[pos].text;
                    ++pos;
                }
                // The case group starts with the case token as written, keeping its letter case.
                items.append({Item::Group, tok, tok.text + inner + close, leading});
            } else {
                items.append({Item::Token, tok, text(tok), leading});
                ++pos;
            }
            leading.clear();
        }
        return chains(items) + leading;
    }

    enum class Role { Operand, Call, AddOp, MulOp, Dot, Unary, Other };

    // expectOperand tells whether an operand is due at i; it decides between unary and binary +
    // and -, and between * as a column wildcard and as multiplication.
    static Role role(const QVector<Item> &items, int i, bool expectOperand)
    {
        const Item &it = items[i];
        if (it.kind == Item::Group)
            return it.token.kind == SqlToken::Identifier ? Role::Operand /* case ... end */ : Role::Operand;
        const SqlToken &t = it.token;
        switch (t.kind) {
        case SqlToken::String:
        case SqlToken::Number:
        case SqlToken::Parameter:
        case SqlToken::Quoted:
            return Role::Operand;
        case SqlToken::Identifier: {
            // An identifier directly followed by a parenthesized group is a call, e.g. len(x);
            // keywords are excluded except left and right, which also name string functions.
            const bool call = i + 1 < items.size() && items[i + 1].kind == Item::Group
                && items[i + 1].token.kind == SqlToken::Symbol;
            const QString w = t.text.toLower();
            if (call && (w == QLatin1String("left") || w == QLatin1String("right") || !isKeyword(w)))
                return Role::Call;
            return isKeyword(w) ? Role::Other : Role::Operand;
        }
        case SqlToken::Symbol:
            if (t.text == QLatin1String("+") || t.text == QLatin1String("-"))
                return expectOperand ? Role::Unary : Role::AddOp;
            if (t.text == QLatin1String("~"))
                return Role::Unary;
            if (t.text == QLatin1String("*"))
                return expectOperand ? Role::Operand : Role::MulOp; // "t.*" or "select *"
            if (t.text == QLatin1String("/") || t.text == QLatin1String("%"))
                return Role::MulOp;
            if (t.text == QLatin1String("."))
                return Role::Dot;
            return Role::Other;
        default:
            return Role::Other;
        }
    }

    // Reads one term (unary* primary ((* / % .) unary* primary)*) from i;
    // returns the index after it, or -1 when no term starts at i.
    static int term(const QVector<Item> &items, int i)
    {
        // Dots count as a tighter operator, so qualified names like t.col stay in one term.
        // Example: for "- a . b * f (x) + c" the term covers everything before '+' and returns the
        // index of '+'. A call spans two items, the name and its group.
        const int n = items.size();
        while (true) {
            while (i < n && role(items, i, true) == Role::Unary)
                ++i;
            if (i >= n)
                return -1;
            const Role r = role(items, i, true);
            if (r == Role::Call)
                i += 2;
            else if (r == Role::Operand)
                i += 1;
            else
                return -1;
            if (i < n) {
                const Role after = role(items, i, false);
                // A following * / % or . extends the term to the next primary; if no primary
                // follows, the next pass of the loop returns -1 and the whole term is rejected.
                if (after == Role::MulOp || after == Role::Dot) {
                    ++i;
                    continue;
                }
            }
            return i;
        }
    }

    // With withLeading false the first item's blanks are dropped so the text fits inside rbi_add(
    // ... ); blanks between later items are kept.
    static QString join(const QVector<Item> &items, int from, int to, bool withLeading)
    {
        QString s;
        for (int k = from; k < to; ++k)
            s += (withLeading || k > from ? items[k].leading : QString()) + items[k].text;
        return s;
    }

    // Items that start no term are copied as they are. Otherwise the longest run term (+|- term)*
    // is gathered. Without a '+' it is copied unchanged; with one it is folded left to right.
    // Example: a + b - c + d becomes rbi_add(rbi_add(a, b) - c, d).
    static QString chains(const QVector<Item> &items)
    {
        QString out;
        int i = 0;
        const int n = items.size();
        while (i < n) {
            int end = term(items, i);
            if (end < 0) {
                out += items[i].leading + items[i].text;
                ++i;
                continue;
            }
            // Collect term (op term)* and see whether a '+' joins them.
            QVector<std::pair<int, int>> terms{{i, end}};
            QVector<QString> ops;
            bool hasPlus = false;
            while (end < n && role(items, end, false) == Role::AddOp) {
                const int next = term(items, end + 1);
                // An operator with no term after it ends the chain; it is later copied as an item
                // that starts no term.
                if (next < 0)
                    break;
                ops.append(items[end].text);
                hasPlus = hasPlus || items[end].text == QLatin1String("+");
                terms.append({end + 1, next});
                end = next;
            }
            if (!hasPlus) {
                out += join(items, i, end, true);
            } else {
                QString acc = join(items, terms[0].first, terms[0].second, false);
                for (int k = 0; k < ops.size(); ++k) {
                    const QString rhs = join(items, terms[k + 1].first, terms[k + 1].second, false);
                    if (ops[k] == QLatin1String("+"))
                        acc = QStringLiteral("rbi_add(%1, %2)").arg(acc, rhs);
                    else
                        acc = QStringLiteral("%1 - %2").arg(acc, rhs);
                }
                // The rewritten chain keeps the blanks that preceded its first item.
                out += items[i].leading + acc;
            }
            i = end;
        }
        return out;
    }

    const SqlTokens &m_t;
};

// A '+' inside a string literal is part of a String token and does not count, so such statements
// skip the text round trip.
bool hasPlus(const SqlTokens &tokens)
{
    for (const SqlToken &t : tokens)
        if (t.isSymbol(QLatin1StringView("+")))
            return true;
    return false;
}

} // namespace

SqlTokens rewriteForSqlite(const SqlTokens &tokens)
{
    // The function rewrites run before top; the '+' pass produces text, so its result is a freshly
    // tokenized vector.
    SqlTokens t = rewriteTop(rewriteFunctions(tokens));
    if (hasPlus(t))
        t = tokenizeSql(PlusRewriter(t).run());
    return t;
}

} // namespace rbi::data
