/*
 * Turns user-typed values into SQL text fragments. text() doubles each single quote, and quoted()
 * also wraps the result in quotes. number() and year() trim the value, test it against an anchored
 * pattern and throw Refusal on a mismatch. orList() builds one parenthesised OR condition from the
 * non-blank codes.
 */
#include "data/sqlsplice.h"

#include "data/error.h"

#include <QRegularExpression>

namespace rbi::sql {

QString text(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString quoted(const QString &value)
{
    return QLatin1Char('\'') + text(value) + QLatin1Char('\'');
}

QString number(const QString &value, const QString &what)
{
    // "-12" passes; "1.5", "+3" and an empty value are refused. The message shows the value as
    // typed, before trimming.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    const QString trimmed = value.trimmed();
    if (!whole.match(trimmed).hasMatch())
        throw Refusal(QStringLiteral("El valor de %1 debe ser un número: %2").arg(what, value));
    return trimmed;
}

QString year(const QString &value)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString trimmed = value.trimmed();
    if (!fourDigits.match(trimmed).hasMatch())
        throw Refusal(QStringLiteral("El año debe ser un número de cuatro dígitos."));
    return trimmed;
}

// The column text is inserted as given; only the codes are quoted. When every code is blank, the
// result is empty, so callers can leave the condition out.
QString orList(const QString &column, const QStringList &codes)
{
    QStringList terms;
    for (const QString &code : codes) {
        const QString c = code.trimmed();
        if (!c.isEmpty())
            terms << column + QStringLiteral(" = ") + quoted(c);
    }
    if (terms.isEmpty())
        return {};
    return QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace rbi::sql
