/*
 * Each function returns one fixed SQL statement as a list of lines. Every value is left as a named
 * placeholder (:companiaid, :modulo, :id_grupo_opciones) for the caller to bind, so nothing is
 * spliced into the text.
 */
#include "common/profilessql.h"

namespace rbi::statements {

QStringList companyGroups()
{
    return {QStringLiteral("select *"), QStringLiteral("  from grupo_opciones"),
            QStringLiteral(" where companiaid = :companiaid"), QStringLiteral("  and modulo =:modulo")};
}

QStringList groupOptions()
{
    return {QStringLiteral("select *"), QStringLiteral("  from grupo_opciones_detalle"),
            QStringLiteral(" where id_grupo_opciones = :id_grupo_opciones")};
}

QStringList groupOptionCount()
{
    return {QStringLiteral("select count(*) as opciones"), QStringLiteral("  from grupo_opciones_detalle"),
            QStringLiteral(" where id_grupo_opciones = :id_grupo_opciones")};
}

QStringList insertedGroupKey()
{
    // This relies on keys growing: the group just inserted is taken to be the one with the largest
    // id_grupo_opciones for that company and module.
    return {QStringLiteral("select max(id_grupo_opciones) as id_grupo_opciones"),
            QStringLiteral("  from grupo_opciones"), QStringLiteral(" where companiaid = :companiaid"),
            QStringLiteral("   and modulo = :modulo")};
}

} // namespace rbi::statements
