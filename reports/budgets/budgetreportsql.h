#pragma once
// The statement of the yearly budget reports ("Presupuesto de Ventas",
// "Presupuesto de Ingresos"), as a pure function of the fields: one year of
// the budget view of the level, narrowed by the lookup chain's choices the
// level uses (company; company and division; company, division and group),
// in the level's order. At "Grupo Localidad" the rows are ordered by
// company, group and location name, so that each group's locations come
// together.

#include <QString>
#include <QStringList>

namespace rbi::budget {

struct BudgetReportParams {
    enum class Level { Company, Division, Location, LocationGroup } level = Level::Company;
    QString view; // the budget view of the level, e.g. "viewpresupuesto_venta_division"
    QString year; // the year's checked digits
    // The lookup chain's keys ("": every one).
    QString company;
    QString division;
    QString group;
};

QStringList budgetReportLines(const BudgetReportParams &p);

} // namespace rbi::budget
