#pragma once
// Streams one band: reads its data set row by row and writes the band's
// rows for each (group headers and footers where the break column changes)
// into a byte sink, recording where every row landed.

#include "output/xlsx/band.h"
#include "output/xlsx/cellwriter.h"
#include "output/xlsx/sheetlayout.h"

#include <functional>

namespace rbi::output::xlsx {

class BandFiller {
public:
    using Sink = std::function<void(const char *data, size_t size)>;

    // otherFields: values of fields of other data sets (their first row).
    BandFiller(Band &band, const QVector<SheetLayout> &layouts, CellWriter &cells, DeferredRefs &deferred,
               const FieldValues &otherFields);

    // True when some formula of the band points past bands not filled yet,
    // so that the band's XML holds markers to replace later.
    bool needsDeferredRefs() const;

    // The sheet's last row (the spreadsheet's limit by default).
    void setRowLimit(int rows) { m_rowLimit = rows; }

    // Fills the band starting at output row outStart.
    void fill(int outStart, const Sink &sink);

private:
    class Refs;
    class Fields;
    Band &m_band;
    const QVector<SheetLayout> &m_layouts;
    CellWriter &m_cells;
    DeferredRefs &m_deferred;
    const FieldValues &m_otherFields;
    int m_rowLimit = 1048576;
};

} // namespace rbi::output::xlsx
