/*
 * Builds the lines of the window register's statements: a lookup with the name spliced as quoted
 * text, and an insert whose values are bound as parameters.
 */
#include "common/windowregistersql.h"

#include "data/sqlsplice.h"

namespace rbi::statements {

QStringList registeredWindow(const QString &name)
{
    return {QStringLiteral("select *"), QStringLiteral("  from ayuda"),
            QStringLiteral(" where ayuda_nombre = '") + sql::text(name) + QStringLiteral("'")};
}

QStringList registerWindow()
{
    return {QStringLiteral("insert into ayuda (ayuda_nombre, ayuda_descripcion)"),
            QStringLiteral("values (:ayuda_nombre, :ayuda_descripcion)")};
}

} // namespace rbi::statements
