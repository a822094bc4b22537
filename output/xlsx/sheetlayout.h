#pragma once
// Where template rows land in the output of one sheet, given its bands.
// Rows outside every band move down (or up) by what the bands above them
// grew; a reference into a band from outside it covers the whole filled
// band, so SUM(C5) under a band at row 5 becomes SUM(C5:C1004).

#include "output/xlsx/band.h"
#include "output/xlsx/formula.h"
#include "output/xlsx/sheetsegments.h"

#include <QHash>
#include <QVector>

namespace rbi::output::xlsx {

class SheetLayout {
public:
    QVector<Band *> bands; // sorted by first row, none overlapping
    SheetSegments segments; // the worksheets the sheet's rows land on

    Band *bandAt(int row) const;
    // True when every band at or above row has been filled.
    bool resolved(int row) const;
    // The output row of a template row outside every band.
    int outputRow(int row) const;
    // A reference seen from outside the bands.
    void map(const FormulaRef &ref, int *row1, int *row2, bool *asArea) const;
    // The worksheet (segment) and row a template row outside every band lands on.
    int outputSegment(int row) const { return segments.segmentOf(outputRow(row)); }
};

// Writes references as seen from outside the bands (fixed cells, defined
// names, merged cells, print areas, conditional formats).
class OutsideRefWriter : public RefWriter {
public:
    explicit OutsideRefWriter(const QVector<SheetLayout> &layouts)
        : m_layouts(layouts)
    { }
    // Where the formula is written: a segment of a sheet, or the workbook
    // (sheet -1); onlySegment keeps references on one worksheet (see
    // SheetSegments::writeRef).
    void setSource(int sheet, int segment, int onlySegment = SheetSegments::kAllSegments)
    {
        m_fromSheet = sheet;
        m_fromSegment = segment;
        m_onlySegment = onlySegment;
        m_missed = false;
    }
    void writeRef(XmlBuffer &out, const FormulaRef &ref) override;
    // True when a reference had no rows on the one segment asked for.
    bool missed() const { return m_missed; }

private:
    const QVector<SheetLayout> &m_layouts;
    int m_fromSheet = -1;
    int m_fromSegment = 0;
    int m_onlySegment = SheetSegments::kAllSegments;
    bool m_missed = false;
};

// References from band rows that point past bands not yet filled: written
// as markers while streaming and replaced once every band is filled.
class DeferredRefs {
public:
    void writeMarker(XmlBuffer &out, const FormulaRef &ref);
    const FormulaRef &ref(int id) const { return m_refs[id]; }
    static constexpr char kOpen = '\x01';
    static constexpr char kClose = '\x02';

private:
    QHash<const FormulaRef *, int> m_ids;
    QVector<FormulaRef> m_refs;
};

} // namespace rbi::output::xlsx
