/*
 * Both functions reuse the data module's shared qryUtility, closing it and rebuilding its
 * statement with the current company's code spliced in as quoted text, so any earlier result on
 * that query is lost.
 */
#include "common/parametros.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "data/sqlsplice.h"

#include <QHash>

namespace rbi {

bool GruposDelUsuario()
{
    auto &q = dm().qryUtility;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("select *"));
    q.addSql(QStringLiteral("  from usuarios_grupo"));
    q.addSql(QStringLiteral(" where cia_codigo = '") + sql::text(session().CompaniaActual) + QStringLiteral("'"));
    q.open();
    // The rows stay open on qryUtility after the call.
    return !q.isEmpty();
}

void ParametrosModulo(const QString &modulo)
{
    // Built once, on the first call.
    static const QHash<QString, QString> tablas{
        {QStringLiteral("INV"), QStringLiteral("parametros_inv")},
        {QStringLiteral("FAC"), QStringLiteral("parametros_fac")},
        {QStringLiteral("CXC"), QStringLiteral("parametros_cxc")},
        {QStringLiteral("CNT"), QStringLiteral("parametros_con")},
        {QStringLiteral("CXP"), QStringLiteral("parametros_cxp")},
        {QStringLiteral("BCO"), QStringLiteral("parametros_bco")},
        {QStringLiteral("NOM"), QStringLiteral("parametros_nom")},
        {QStringLiteral("ACF"), QStringLiteral("parametros_acf")},
        {QStringLiteral("INM"), QStringLiteral("parametros_inm")},
    };
    auto &q = dm().qryUtility;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("select *"));
    q.addSql(QStringLiteral("  from "));
    // The lookup is exact and case-sensitive, so "inv" finds no table.
    const auto tabla = tablas.constFind(modulo);
    if (tabla != tablas.constEnd())
        q.addSql(*tabla);
    // The company filter is added whether or not a table was found.
    q.addSql(QStringLiteral("where cia_codigo = '") + sql::text(session().CompaniaActual) + QStringLiteral("'"));
    q.open();
}

} // namespace rbi
