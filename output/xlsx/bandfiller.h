#pragma once
// Streams one band: reads its data set row by row and writes the band's
// rows for each (group headers and footers where the break column changes)
// into a byte sink, recording where every row landed. Rows that do not fit
// on the worksheet go on to a copy of it (see SheetSegments); a detail block
// is never split between two worksheets.

#include "output/xlsx/band.h"
#include "output/xlsx/cellwriter.h"
#include "output/xlsx/sheetlayout.h"

#include <functional>

namespace rbi::output::xlsx {

class BandFiller {
public:
    using Sink = std::function<void(const char *data, size_t size)>;
    // Called when the rows go on on a new worksheet (segment), after every
    // byte of the previous one went to the sink.
    using SegmentStart = std::function<void(int segment)>;

    // otherFields: values of fields of other data sets (their first row);
    // segments: those of the band's sheet, extended as rows overflow.
    BandFiller(Band &band, const QVector<SheetLayout> &layouts, SheetSegments &segments, CellWriter &cells,
               DeferredRefs &deferred, const FieldValues &otherFields);

    // True when some formula of the band points past bands not filled yet,
    // so that the band's XML holds markers to replace later.
    bool needsDeferredRefs() const;

    // Fills the band starting at (virtual) output row outStart.
    void fill(int outStart, const Sink &sink, const SegmentStart &segmentStart);

private:
    class Refs;
    class Fields;
    Band &m_band;
    const QVector<SheetLayout> &m_layouts;
    SheetSegments &m_segments;
    CellWriter &m_cells;
    DeferredRefs &m_deferred;
    const FieldValues &m_otherFields;
};

} // namespace rbi::output::xlsx
