/*
 * Rewrites the ":name" parameters of a tokenized statement as positional markers, using one
 * routine, bind(), for both targets. A token that is not a parameter is copied unchanged, except
 * that a string literal may gain an N prefix for the SqlServer target. A parameter token is looked
 * up by case-insensitive name and written as "?", "convert(datetime, ?)" or an inline N'...'
 * literal. bound.used lists each name once, in order of first use.
 */
#include "data/parameterbinder.h"

#include "data/error.h"

namespace rbi::data {

namespace {

enum class Target { Sqlite, SqlServer };

const std::pair<QString, QVariant> &valueOf(const SqlParams &params, const QString &name)
{
    // Linear search; when params holds the same name twice, the first match wins.
    for (const auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            // A null without a type travels as a binary value, which SQL
            // Server refuses to convert into a date or a number: a null names
            // its type (QVariant(QMetaType::fromType<QDate>()), typedNull()).
            if (!p.second.isValid())
                throw DatabaseError(QStringLiteral("El parámetro :%1 es nulo y no tiene tipo: SQL Server no puede "
                                                   "convertirlo al tipo de la columna.")
                                        .arg(name),
                                    {QStringLiteral("257"), QStringLiteral("22018"), QString()});
            return p;
        }
    throw DatabaseError(QStringLiteral("El parámetro :%1 no tiene valor.").arg(name));
}

QString unicodeLiteral(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("N'") + out + QLatin1Char('\'');
}

BoundStatement bind(const SqlTokens &tokens, const SqlParams &params, Target target)
{
    BoundStatement bound;
    // Six characters per token is only a size estimate to save reallocations.
    bound.sql.reserve(tokens.size() * 6);
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        if (t.kind != SqlToken::Parameter) {
            // A literal with characters beyond ASCII gets its N (unless it
            // has it) where it goes to SQL Server.
            if (target == Target::SqlServer && t.kind == SqlToken::String && needsUnicode(t.text)
                && !(i > 0 && tokens[i - 1].isWord(QLatin1StringView("N"))))
                bound.sql += QLatin1Char('N');
            bound.sql += t.text;
            continue;
        }
        const std::pair<QString, QVariant> &found = valueOf(params, t.text);
        const QVariant &value = found.second;
        const int type = value.metaType().id();
        // Non-ASCII text is inlined, so it adds no "?" and no entry to values. unicodeLiteral
        // doubles its quotes, so O'Dúa becomes N'O''Dúa'.
        if (target == Target::SqlServer && type == QMetaType::QString && !value.isNull()
            && needsUnicode(value.toString())) {
            bound.sql += unicodeLiteral(value.toString());
        } else if (target == Target::SqlServer && type == QMetaType::QDateTime) {
            bound.sql += QStringLiteral("convert(datetime, ?)");
            bound.values.append(value);
        } else {
            // Every other value, and every SQLite value, gets one "?" and one entry in values.
            bound.sql += QLatin1Char('?');
            bound.values.append(value);
        }
        // A repeated parameter binds a value at each occurrence; only the trace list skips names
        // already logged.
        bool logged = false;
        for (const auto &u : bound.used)
            logged = logged || u.first.compare(t.text, Qt::CaseInsensitive) == 0;
        if (!logged)
            bound.used.append({t.text, value});
    }
    return bound;
}

} // namespace

bool needsUnicode(const QString &text)
{
    // UTF-16 code units are compared, so any unit above 0x7f, a surrogate half included, counts.
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return true;
    return false;
}

BoundStatement bindParameters(const SqlTokens &tokens, const SqlParams &params)
{
    return bind(tokens, params, Target::Sqlite);
}

BoundStatement bindParametersForSqlServer(const SqlTokens &tokens, const SqlParams &params)
{
    return bind(tokens, params, Target::SqlServer);
}

} // namespace rbi::data
