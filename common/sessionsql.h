#pragma once
// The statements of the session's start: whether the module asks for a
// login, the login's look-ups of the user, and the companies the user may
// choose. Pure functions of their values to statement lines; a value is
// spliced as quoted text (sql::text), exactly as the suite's own program
// sends it:
//
//   moduleGroups("BI")   -> "select *", "  From grupo_opciones", " Where modulo = 'BI'"
//   userByCode("ANA")    -> "select *", "  from usuarios", " where usr_codigo = 'ANA'"
//   userCompanies("ANA") -> "select * from companias where cia_codigo in (",
//                           "select cia_codigo from usuario_compania where usr_codigo = 'ANA')",
//                           "order by cia_codigo"

#include <QString>
#include <QStringList>

namespace rbi::statements {

// The option groups of a module: the login is asked only when there are some.
QStringList moduleGroups(const QString &module);

// The user with this code, active or not (the login's OK is enabled when
// there is one).
QStringList userByCode(const QString &userCode);

// Every user ("SELECT * FROM USUARIOS"): a suite without users runs the
// session without one.
QStringList allUsers();
// The line that narrows allUsers() to the user of the parameter
// :USR_CODIGO ("WHERE USR_CODIGO = :USR_CODIGO").
QString userCodeCondition();

// The companies the user may work in, by code.
QStringList userCompanies(const QString &userCode);

// The filters (DataSet::setFilter) that move the session's queries to the
// user's default company, location and inventory type. company is "" when
// the user has no default company; the others then stand alone:
//   companyFilter("01")             -> "CIA_CODIGO = '01'"
//   locationFilter("01", "02")      -> "CIA_CODIGO = '01' AND LOC_CODIGO = '02'"
//   locationFilter("", "02")        -> " LOC_CODIGO = '02'"
//   inventoryTypeFilter("", "PT")   -> "TPI_CODIGO = 'PT'"
QString companyFilter(const QString &company);
QString locationFilter(const QString &company, const QString &location);
QString inventoryTypeFilter(const QString &company, const QString &inventoryType);

} // namespace rbi::statements
