#pragma once
// The statements of the ledger detail windows ("Reporte Detalle Contable
// Auxiliar" and its location group variant), as pure functions of what the
// user chose: the window copies its fields into LedgerDetailParameters and
// opens what ledgerDetailLines() returns. Every statement takes the dates as
// :bat_fechad and :bat_fechah (ledgerDetailBindings()).
//
//   LedgerDetailParameters p;
//   p.company = "01";
//   p.accountPattern = "61%";
//   ledgerDetailLines(p)   // the movements, each under its account:
//   -> "select case loc.loc_ind_ncf when 'S' then ... end cia_descripcion,", ...
//      "where 1=1", "and dco.cia_codigo = '01'", "and dco.fecha >= :bat_fechad",
//      "and dco.fecha <= :bat_fechah", "and dco.cat_codigo like '61%'", "",
//      " order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.tdo_codigo,dco.numero"
//
// The class condition line is written even when empty (an empty line in the
// statement): the statements have always been sent that way.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rbi::report {

// What "Imprimir" produces: the movements (band report), the daily totals
// ("Agrupar por fecha", band report) or the twelve month columns ("Por
// mes") by company or by division (spreadsheets).
enum class LedgerDetailShape { Movements, ByDate, MonthlyByCompany, MonthlyByDivision };

struct LedgerDetailParameters {
    LedgerDetailShape shape = LedgerDetailShape::Movements;
    // The location group window: the group filter, every location counted in
    // the monthly shapes and only posted movements by division.
    bool locationGroupWindow = false;
    QString company; // blank: every company
    QString locationGroup; // blank: every group (the location group window only)
    QStringList locations; // the checked location codes; none restricts nothing
    QString accountPattern; // a LIKE pattern, wildcards as typed
    QString documentType;
    // The item of "Clase de cuenta": 0 every class, 1..6 that class, 7 the
    // real accounts (1, 2, 3), 8 the nominal ones (4, 5, 6).
    int accountClass = 0;
};

// The statement of the parameters' shape, line by line.
QStringList ledgerDetailLines(const LedgerDetailParameters &p);
// The dates as the statements take them.
QList<QPair<QString, QVariant>> ledgerDetailBindings(const QDate &from, const QDate &to);

// The items of "Clase de cuenta", in order.
QStringList ledgerClassCaptions();

// The class condition of "Clase de cuenta" item `item` ("" for every class),
// on `dco.cat_clase` when qualified, on `cat_clase` otherwise.
QString ledgerClassCondition(int item, bool qualified);

} // namespace rbi::report
