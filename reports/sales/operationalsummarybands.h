#pragma once
// The band report of "Resumen Operacional de Ventas" (`rep1`), laid out once
// when the window opens:
//
//  - page header: the company (the variable `cia_descripcion`), the title,
//    the range caption `lblRangoFecha`, the memo `memfiltro` with the
//    salesperson and location lines, a rule;
//  - group `pgrp1` on the sale kind (`tdo_afecta_cxc`): its header
//    `pgrphdrbnd1` the kind's sales, cost, gross margin and count (captions
//    in variables the window sets) and the sub-report `subDevoluciones` with
//    the returns of the kind (its captions set here from the returns row);
//    its footer `pgrpftrbnd1` the kind's net figures after its returns;
//  - summary `psmrybnd2`: initials and promissory notes (the rule
//    `linResumen` above them), then "Totales Generales".
//
// Every figure that is not a field of the sales or returns rows is a
// variable the window's before-print handlers set on the report.

#include <QObject>

namespace rbi::data {
class DataSet;
}
namespace rbi::output {
class BandReport;
class Label;
class Memo;
} // namespace rbi::output

namespace rbi::report {

struct OperationalSummaryBand {
    output::BandReport *report = nullptr; // child of the owner
    output::Label *range = nullptr;
    output::Memo *filters = nullptr;
};

OperationalSummaryBand layoutOperationalSummary(QObject *owner, data::DataSet &sales, data::DataSet &returns);

} // namespace rbi::report
