/*
 * Builds SQL text from table descriptions: a count probe, an insert whose parameters are named
 * through demoRowParameter, and the switch for identity_insert.
 */
#include "demo/demoloadsql.h"

#include <QStringList>

namespace rbi::demo {

QString demoPresenceProbe()
{
    return QStringLiteral("select count(*) from companias");
}

QString demoRowParameter(int column)
{
    return QStringLiteral("p%1").arg(column);
}

QString demoRowInsert(const DemoTable &table)
{
    QStringList marks;
    // Columns a, b and c give the marks :p0,:p1,:p2, the same names a caller binds by when it uses
    // demoRowParameter.
    for (int i = 0; i < table.columns.size(); ++i)
        marks << QLatin1Char(':') + demoRowParameter(i);
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table.name, table.columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

QString identityInsert(const QString &table, bool on)
{
    return QStringLiteral("set identity_insert %1 %2").arg(table, on ? QStringLiteral("on") : QStringLiteral("off"));
}

} // namespace rbi::demo
