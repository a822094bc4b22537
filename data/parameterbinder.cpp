#include "data/parameterbinder.h"

#include "data/error.h"

namespace rbi::data {

BoundStatement bindParameters(const SqlTokens &tokens, const SqlParams &params)
{
    BoundStatement bound;
    bound.sql.reserve(tokens.size() * 6);
    for (const SqlToken &t : tokens) {
        if (t.kind != SqlToken::Parameter) {
            bound.sql += t.text;
            continue;
        }
        const std::pair<QString, QVariant> *found = nullptr;
        for (const auto &p : params) {
            if (p.first.compare(t.text, Qt::CaseInsensitive) == 0) {
                found = &p;
                break;
            }
        }
        if (!found)
            throw DatabaseError(QStringLiteral("El parámetro :%1 no tiene valor.").arg(t.text));
        bound.sql += QLatin1Char('?');
        bound.values.append(found->second);
        bool logged = false;
        for (const auto &u : bound.used)
            logged = logged || u.first.compare(t.text, Qt::CaseInsensitive) == 0;
        if (!logged)
            bound.used.append({t.text, found->second});
    }
    return bound;
}

} // namespace rbi::data
