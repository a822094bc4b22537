#pragma once
// A band: the template rows repeated once per row of a data set, with its
// optional groups, and where its rows landed in the output once filled.

#include "output/xlsx/sheettemplate.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

namespace rbi::output::xlsx {

class RowSource;

struct GroupBand {
    QString column; // break column as written
    int columnIndex = -1;
    QVector<int> headerRows; // template rows, ascending
    QVector<int> footerRows;
    int bodyFirst = 0; // the template rows the group's subtotals cover
    int bodyLast = 0;
};

struct Band {
    // --- template ---
    int sheet = 0;
    QString dataSet; // lower-case name
    RowSource *source = nullptr;
    int first = 0, last = 0; // template rows of the band
    int detailFirst = 0, detailLast = 0; // template rows repeated per data row
    QVector<GroupBand> groups; // outermost first
    QVector<const TemplateRow *> rows; // by row - first; null for rows the template leaves empty
    std::vector<int> usedColumns; // source columns read for every row

    // --- output, once filled ---
    bool filled = false;
    bool empty = false; // no data rows: the detail rows were written once, blank
    int outStart = 0, outEnd = 0;
    QVector<QPair<int, int>> detailRuns; // (output row of the first instance, instances)
    QVector<QPair<int, int>> groupRows; // (template row, output row) of every group row written
    std::vector<QVariant> firstValues; // by source column: the first data row

    int detailHeight() const { return detailLast - detailFirst + 1; }
    int templateHeight() const { return last - first + 1; }
    int outputHeight() const { return outEnd - outStart + 1; }
    bool containsRow(int row) const { return row >= first && row <= last; }
    const TemplateRow *templateRow(int row) const { return containsRow(row) ? rows[row - first] : nullptr; }
    // -1 for detail rows, else the group level whose header or footer it is.
    int groupOfRow(int row, bool *footer = nullptr) const;
    // Once filled: the output rows template row `row` was written on, in
    // order; one per data row for a detail row, one per group for a group
    // header or footer row.
    QVector<int> outputRowsOf(int row) const;
    // The template rows written together with `row` each time it is written:
    // the detail rows, or the header (footer) rows of its group level. Empty
    // for a row outside the band.
    QVector<int> blockOf(int row) const;
};

// Classifies the band's rows into group headers, detail and group footers.
// Throws rbi::Error naming the template when the layout makes no sense.
void analyzeBand(Band &band, const SheetTemplate &sheet, const QString &templateName);

} // namespace rbi::output::xlsx
