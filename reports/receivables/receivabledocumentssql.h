#pragma once
// The selection the receivables document windows ("Transacciones",
// "Recibos de Ingresos") share, as a pure function of their fields: after a
// window's head (which ends with its date condition on :cxc_fechad ..
// :cxc_fechah and any fixed condition), the company, its locations, the
// document type, the number range, the customer and the state; then the
// order line. The numbers are spliced bare: the window checks they are
// whole numbers (report::Where::wholeNumber) before.

#include <QString>
#include <QStringList>

namespace rbi::report {

struct ReceivableDocumentsParams {
    // The fields as typed ("" or blanks: no condition).
    QString company;
    QStringList locations; // the location memo's codes (they need the company)
    QString documentType;
    QString fromNumber; // checked whole numbers, or ""
    QString toNumber;
    QString customer;
    // "Todas" (without the rejected ones), "Actualizadas", "Pendientes", "Rechazadas".
    enum class State { All, Posted, Pending, Rejected } state = State::All;
};

QStringList receivableDocumentsSelection(const ReceivableDocumentsParams &p);
QStringList receivableDocumentsOrder();

// The heads of the two windows.
QStringList receivableTransactionsHead();
QStringList incomeReceiptsHead();

} // namespace rbi::report
