#pragma once
// The statements of the windows over customer notes, as pure functions of
// their fields:
//  - the notes report ("Reporte Notas por Clientes"): the notes recorded in
//    :fechad .. :fechah, narrowed by company, customer, author, note status
//    and open or closed state;
//  - the telemarketing report ("Reporte de TeleMecadeo"): the invoices of
//    :fechainicio .. :fechafin of the customers that have a note of a
//    status, by organisation, credit or cash, and settled or not.
// The note status is spliced bare: the window checks it is a whole number
// (report::Where::wholeNumber) before.

#include <QString>
#include <QStringList>

namespace rbi::report {

struct CustomerNotesParams {
    // The fields as typed ("" or blanks: no condition).
    QString company;
    QString customer;
    QString user;
    QString noteStatus; // a checked whole number, or ""
    enum class State { Open, Closed, All } state = State::All;
};

QStringList customerNotesLines(const CustomerNotesParams &p);

struct TelemarketingParams {
    QString noteStatus; // a checked whole number, or ""
    // The organisation fields as typed ("" or blanks: no condition).
    QString company;
    QString division;
    QString locationGroup;
    QString location;
    enum class Invoices { All, Credit, Cash } invoices = Invoices::All;
    enum class Customers { All, Settled, Owing } customers = Customers::All;
};

QStringList telemarketingLines(const TelemarketingParams &p);

} // namespace rbi::report
