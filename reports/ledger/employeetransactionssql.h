#pragma once
// The statement of "Resumen de Transacciones por Empleados", as a pure
// function of what the user chose: each employee's payroll amounts totalled
// by company, location and transaction type over the runs whose whole period
// lies inside the dates (:fecha_inicio, :fecha_fin).
//
//   EmployeeTransactionsParameters p{.company = "01", .locations = {"01", "02"}};
//   employeeTransactionsLines(p)
//   -> "select", ..., "where nom_fecha_inicio >= :fecha_inicio", "and nom_fecha_fin <= :fecha_fin",
//      "and cia_codigo = '01'", "and (", "loc_codigo = '01'", "or loc_codigo = '02'", ")",
//      "group by emp_codigo,cia_codigo,loc_codigo,ttr_codigo", "order by ..."

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rbi::report {

struct EmployeeTransactionsParameters {
    QString company; // blank: every company
    QStringList locations; // one code per line of the memo; none restricts nothing
    QString payrollType;
    QString employee;
    QString transaction;
};

QStringList employeeTransactionsLines(const EmployeeTransactionsParameters &p);

// The dates as whole days from midnight: a run ending on the last day of the
// range counts.
QList<QPair<QString, QVariant>> employeeTransactionsBindings(const QDate &from, const QDate &to);

} // namespace rbi::report
