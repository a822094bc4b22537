/*
 * Builds the login and session-start statements and filters as plain text, splicing each value
 * through sql::text or sql::quoted; only userCodeCondition leaves a bound parameter, :USR_CODIGO,
 * for the caller.
 */
#include "common/sessionsql.h"

#include "data/sqlsplice.h"

namespace rbi::statements {

QStringList moduleGroups(const QString &module)
{
    return {QStringLiteral("select *"), QStringLiteral("  From grupo_opciones"),
            QStringLiteral(" Where modulo = '") + sql::text(module) + QStringLiteral("'")};
}

QStringList userByCode(const QString &userCode)
{
    return {QStringLiteral("select *"), QStringLiteral("  from usuarios"),
            QStringLiteral(" where usr_codigo = '") + sql::text(userCode) + QLatin1Char('\'')};
}

QStringList allUsers()
{
    return {QStringLiteral("SELECT * FROM USUARIOS")};
}

QString userCodeCondition()
{
    return QStringLiteral("WHERE USR_CODIGO = :USR_CODIGO");
}

QStringList userCompanies(const QString &userCode)
{
    // The subquery's closing parenthesis ends the second line, so the three lines form one
    // statement when joined.
    return {QStringLiteral("select * from companias where cia_codigo in ("),
            QStringLiteral("select cia_codigo from usuario_compania where usr_codigo = ") + sql::quoted(userCode)
                + QLatin1Char(')'),
            QStringLiteral("order by cia_codigo")};
}

QString companyFilter(const QString &company)
{
    return QStringLiteral("CIA_CODIGO = '") + sql::text(company) + QLatin1Char('\'');
}

QString locationFilter(const QString &company, const QString &location)
{
    const QString code = QStringLiteral("'") + sql::text(location) + QLatin1Char('\'');
    // The empty-company branch keeps a leading space, giving " LOC_CODIGO = '02'", while the
    // inventory-type filter has none.
    return company.isEmpty() ? QStringLiteral(" LOC_CODIGO = ") + code
                             : companyFilter(company) + QStringLiteral(" AND LOC_CODIGO = ") + code;
}

QString inventoryTypeFilter(const QString &company, const QString &inventoryType)
{
    const QString code = QStringLiteral("'") + sql::text(inventoryType) + QLatin1Char('\'');
    return company.isEmpty() ? QStringLiteral("TPI_CODIGO = ") + code
                             : companyFilter(company) + QStringLiteral(" AND TPI_CODIGO = ") + code;
}

} // namespace rbi::statements
