/*
 * Builds the payroll statement of the employee transactions report as text lines, together with
 * the date bindings that fill its two placeholders, :fecha_inicio and :fecha_fin.
 */
#include "reports/ledger/employeetransactionssql.h"

#include "common/report/where.h"

#include <QDateTime>

namespace rbi::report {

QStringList employeeTransactionsLines(const EmployeeTransactionsParameters &p)
{
    QStringList lines{
        QStringLiteral("select"),
        QStringLiteral("cia_codigo,loc_codigo,emp_codigo,ttr_codigo,max(cia_descripcion) cia_descripcion,"),
        QStringLiteral("max(loc_descripcion) loc_descripcion,max(emp_nombre_completo) nombre_completo,"),
        QStringLiteral("max(emp_cedula) emp_cedula,max(emp_fecha_ingreso) emp_fecha_ingreso,"),
        QStringLiteral("max(emp_fecha_salida) emp_fecha_salida,max(ttr_descripcion) ttr_descripcion,"),
        QStringLiteral("max(pos_descripcion) pos_descripcion,sum(nom_monto) nom_monto"),
        QStringLiteral("from viewnomina"),
        QStringLiteral("where nom_fecha_inicio >= :fecha_inicio"),
        QStringLiteral("and nom_fecha_fin <= :fecha_fin"),
    };
    // The optional filters follow the two fixed date conditions, so each one is appended with
    // "and". The locations become one bracketed chain of "or" lines.
    Where where;
    where.equals(QStringLiteral("cia_codigo"), p.company)
        .orLines(QStringLiteral("loc_codigo"), p.locations)
        .equals(QStringLiteral("tno_codigo"), p.payrollType)
        .equals(QStringLiteral("emp_codigo"), p.employee)
        .equals(QStringLiteral("ttr_codigo"), p.transaction);
    lines << where.lines();
    // Every other selected column is wrapped in max() or sum(), so the statement groups on these
    // four codes alone.
    lines << QStringLiteral("group by emp_codigo,cia_codigo,loc_codigo,ttr_codigo")
          << QStringLiteral("order by emp_codigo,cia_codigo,loc_codigo,ttr_codigo");
    return lines;
}

QList<QPair<QString, QVariant>> employeeTransactionsBindings(const QDate &from, const QDate &to)
{
    // Both dates are bound as midnight UTC. The end date's midnight is the bound that
    // nom_fecha_fin must not pass.
    return {
        {QStringLiteral("fecha_fin"), QDateTime(to, QTime(0, 0), Qt::UTC)},
        {QStringLiteral("fecha_inicio"), QDateTime(from, QTime(0, 0), Qt::UTC)},
    };
}

} // namespace rbi::report
