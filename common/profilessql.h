#pragma once
// The statements of the profiles window (option groups, their options and
// members): pure functions to statement lines, every value a parameter.
//
//   companyGroups()    -> "select *", "  from grupo_opciones",
//                         " where companiaid = :companiaid", "  and modulo =:modulo"
//   groupOptions()     -> "select *", "  from grupo_opciones_detalle",
//                         " where id_grupo_opciones = :id_grupo_opciones"

#include <QStringList>

namespace rbi::statements {

// The groups of a company (:companiaid, a number) and module (:modulo).
QStringList companyGroups();

// The options stored for a group (:id_grupo_opciones).
QStringList groupOptions();

// How many options are stored for a group (:id_grupo_opciones), in the
// column "opciones".
QStringList groupOptionCount();

// The key the database gave the group just inserted: the highest of its
// company (:companiaid) and module (:modulo), in "id_grupo_opciones".
QStringList insertedGroupKey();

} // namespace rbi::statements
