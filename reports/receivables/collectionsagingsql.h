#pragma once
// The statements of the collections aging ("Antiguedad de los Cobros"), as
// pure functions of what the window's fields hold.
//
// Every statement reads viewtransaccion_cxc_detalle: the income receipts
// ('RI', not rejected) of the range :dfecha .. :hfecha, each amount applied
// to an instalment put in the age bucket of (receipt date − due date), net of
// what is to be deducted. The three statements share their selection lines
// (collectionsAgingSelection) after their own head:
//
//   band   one row per application, every column of the view, ordered by
//          currency first (each currency is a block of its own);
//   sheet  one row per receipt ("Detallado") or per company, division,
//          location and currency ("Resumido"), with the bucket sums.
//
// The heading memo of the band report lists the document type, collector
// and currency the run was restricted to (collectionsAgingFilters).

#include <QString>
#include <QStringList>

namespace rbi::report {

struct CollectionsAgingParams {
    // The lookup chain's keys ("" when not chosen; "0" and "00" are keys).
    QString company;
    QString division;
    QString location;
    // The code fields as typed ("" or blanks: no condition).
    QString documentType;
    QString collector;
    QString collectorName; // the collector's description as shown
    QString currency;
    bool detailed = false; // "Detallado" (else "Resumido")
};

// The selection lines every statement continues with.
QStringList collectionsAgingSelection(const CollectionsAgingParams &p);
// The band report's statement.
QStringList collectionsAgingBandLines(const CollectionsAgingParams &p);
// The spreadsheet's statement, in the shape p.detailed chooses.
QStringList collectionsAgingSheetLines(const CollectionsAgingParams &p);
// The lines of the band report's filters memo.
QStringList collectionsAgingFilters(const CollectionsAgingParams &p);

} // namespace rbi::report
