#pragma once
// The statement of the current inventory across companies ("Reporte de
// Inventario Actual Multi-Compañías"), as a pure function of the fields.
//
// One row per active item with stock in a warehouse (viewarticulos_almacen),
// its unit and total cost at the cost the method chooses (average "P", last
// "U", otherwise standard), divided by the rate and multiplied by the ITBIS
// factor, with the description of the warehouse's location. The rate and
// the factor go into the statement as plain numbers (never as a displayed
// text): "1,000.00" or "58 x" cannot break or alter it.

#include <QString>
#include <QStringList>

namespace rbi::budget {

struct CurrentInventoryParams {
    double rate = 1; // above 0
    QString costMethod; // "P", "U", anything else: standard
    double itbisFactor = 1; // 1 + ITBIS / 100 with ITBIS, else 1
    // The code fields as typed ("" or blanks: no condition).
    QString company;
    QString warehouse;
    QString inventoryType;
    QString article;
    QString articleDescription; // a text the description must contain, without an article code
    QString line;
    QString subline;
    QString brand;
    enum class Order { Code, Description, Reference } order = Order::Code;
};

QStringList currentInventoryLines(const CurrentInventoryParams &p);

// A number as it goes into the statement: at least two decimals, all the
// precision it has, no group separators ("58.50", "0.0176").
QString currentInventoryNumber(double value);
// "Costo Promedio", "Último Costo" or "Costo Estándar".
QString costDescription(const QString &costMethod);

} // namespace rbi::budget
