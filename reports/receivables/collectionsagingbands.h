#pragma once
// The band report of the collections aging (`ppReport1`, landscape letter):
// within one block per currency, one block per company and location with
// its bucket sums and their shares of the total, the receipt lines in
// "Detallado", and the same two rows for the whole currency ("TOTAL
// GENERAL"). The detail band is empty: single applications never print.
//
// The page heading: the filters memo `mmoFiltro` at the top left, the print
// date and pages at the top right, the company of the page, the title, the
// range label `lblfecha` and the column captions "FECHA", "[", "NUMERO",
// "]", "CLIENTE", the six buckets and "TOTAL".

#include <QString>
#include <QStringList>

class QObject;

namespace rbi::data {
class DataSet;
}

namespace rbi::output {
class BandReport;
class Label;
class Memo;
} // namespace rbi::output

namespace rbi::report {

class CollectionsAgingBands {
public:
    // The report is a child of owner and reads rows (the band statement's
    // result).
    CollectionsAgingBands(QObject *owner, data::DataSet *rows);

    output::BandReport *report() const { return m_report; }

    // Before printing a run: the receipt lines only when detailed, the
    // heading's range and filter lines.
    void prepare(bool detailed, const QString &range, const QStringList &filters);

    // amount / total * 100, or 0 when the total is 0.
    static double share(double amount, double total);

private:
    output::BandReport *m_report;
    output::Memo *m_filters = nullptr;
    output::Label *m_range = nullptr;
};

} // namespace rbi::report
