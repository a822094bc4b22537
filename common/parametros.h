#pragma once
// Company-wide switches read from the suite's tables for the session's
// current company (CompaniaActual). Both run on the data module's scratch
// query qryUtility, which they close and refill.

#include <QString>

namespace rbi {

// Whether the current company has rows in `usuarios_grupo`: that switches the
// location and warehouse access checks on.
bool GruposDelUsuario();

// Opens on qryUtility the parameters row of a module of the suite for the
// current company and leaves it there for the caller: "INV" parametros_inv,
// "FAC" parametros_fac, "CXC" parametros_cxc, "CNT" parametros_con, "CXP"
// parametros_cxp, "BCO" parametros_bco, "NOM" parametros_nom, "ACF"
// parametros_acf, "INM" parametros_inm. Another code gives a statement
// without a table, which fails with the engine's error (rbi::DatabaseError).
void ParametrosModulo(const QString &modulo);

} // namespace rbi
