/*
 * Maps template rows of one sheet to output rows and writes references that point into it. map()
 * puts bandAt() and outputRow() together: an endpoint in a filled band widens to that band's
 * output edge, and any other endpoint shifts by the growth of the filled bands above it.
 * OutsideRefWriter hands the mapped rows to the sheet's segments.
 */
#include "output/xlsx/sheetlayout.h"

#include "output/xlsx/xmlbuffer.h"

namespace rbi::output::xlsx {

Band *SheetLayout::bandAt(int row) const
{
    for (Band *band : bands)
        if (band->containsRow(row))
            return band;
    return nullptr;
}

bool SheetLayout::resolved(int row) const
{
    for (const Band *band : bands)
        if (band->first <= row && !band->filled)
            return false;
    return true;
}

int SheetLayout::outputRow(int row) const
{
    // Example: a filled band with a template height of 1 and an output height of 1000 above row 8
    // moves it to 8 + 999 = 1007; bands not yet filled add nothing.
    int out = row;
    for (const Band *band : bands)
        if (band->last < row && band->filled)
            out += band->outputHeight() - band->templateHeight();
    return out;
}

void SheetLayout::map(const FormulaRef &ref, int *row1, int *row2, bool *asArea) const
{
    const Band *band1 = bandAt(ref.row1);
    const Band *band2 = bandAt(ref.row2);
    *row1 = band1 && band1->filled ? band1->outStart : outputRow(ref.row1);
    *row2 = band2 && band2->filled ? band2->outEnd : outputRow(ref.row2);
    *asArea = ref.kind == FormulaRef::Cell && *row1 != *row2;
}

void OutsideRefWriter::writeRef(XmlBuffer &out, const FormulaRef &ref)
{
    int row1 = ref.row1, row2 = ref.row2;
    bool asArea = false;
    if (ref.sheet < 0 || ref.sheet >= m_layouts.size()) {
        appendRef(out, ref, row1, row2, asArea);
        return;
    }
    const SheetLayout &layout = m_layouts[ref.sheet];
    layout.map(ref, &row1, &row2, &asArea);
    if (!layout.segments.writeRef(out, ref, row1, row2, asArea, m_fromSheet, m_fromSegment, m_onlySegment))
        m_missed = true;
}

void DeferredRefs::writeMarker(XmlBuffer &out, const FormulaRef &ref)
{
    // Keyed by the address of ref, so one FormulaRef object keeps one id however often it is
    // written, while a copy at another address gets a new id.
    auto it = m_ids.constFind(&ref);
    if (it == m_ids.constEnd()) {
        m_refs.append(ref);
        it = m_ids.insert(&ref, int(m_refs.size() - 1));
    }
    out.append(kOpen);
    out.appendInt(*it);
    out.append(kClose);
}

} // namespace rbi::output::xlsx
