#pragma once
// The statement of "Reporte de Movimientos de Facturación" and its location
// group variant, as a pure function of what the user chose: the invoice
// lines (`tipo` 0) and, in a union, the return lines (`tipo` 1) under the
// same filters. Company, location group and locations restrict both halves
// alike; the document type restricts the invoices by their type and the
// returns by the type of the document they refer to.
//
//   BillingMovementsParameters p{.company = "01", .locations = {"01", "02"}};
//   billingMovementsLines(p)
//   -> "select", ..., "where fac.fac_estado <> 'R'", "and fac.cia_codigo = '01'",
//      "and fac.loc_codigo in ('01','02')", " and fac.fac_fecha >= :fac_fechad", ...,
//      "union", ..., "where dev_estado <> 'R'", "and cia_codigo = '01'", ...
//
// An empty date leaves that end of the range open: its condition and its
// parameters are left out (billingMovementsBindings() gives the others).

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rbi::report {

struct BillingMovementsParameters {
    QString company;
    bool locationGroupWindow = false; // the variant with "Grupo Loc."
    QString locationGroup;
    QStringList locations; // one code per line of the memo
    QString documentType;
    bool fromGiven = true; // false: no lower end
    bool toGiven = true; // false: no upper end
    bool orderByDate = false; // "Ordenado por" "Fecha" instead of "Localidad"
};

QStringList billingMovementsLines(const BillingMovementsParameters &p);

// The dates as the statement's parameters fac_fechad, fac_fechah,
// dev_fechad and dev_fechah; a null date is left out.
QList<QPair<QString, QVariant>> billingMovementsBindings(const QDate &from, const QDate &to);

} // namespace rbi::report
