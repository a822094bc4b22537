/*
 * Splits a sheet's virtual rows across the sheet and its copies, and turns virtual rows into
 * worksheet rows and references. m_starts, cleared by setup() and grown by startAt(), holds the
 * first virtual row of each copy in ascending order. segmentOf, physicalRow, firstRow and lastRow
 * all derive from it, and clip and writeRef use them to place areas and formula references.
 */
#include "output/xlsx/sheetsegments.h"

#include "data/error.h"
#include "output/xlsx/xmlbuffer.h"

#include <algorithm>
#include <climits>

namespace rbi::output::xlsx {

namespace {
constexpr int kMaxSheetName = 31; // the spreadsheet's limit for a sheet name
}

void SheetSegments::setup(const QString &name, int limit, int headingRows)
{
    m_name = name;
    m_limit = limit;
    m_headingRows = headingRows;
    m_starts.clear();
}

QString SheetSegments::tooManyRowsMessage(int limit)
{
    return QStringLiteral("El resultado no cabe en una hoja de cálculo: supera las %L1 filas.").arg(limit);
}

void SheetSegments::startAt(int virtualRow)
{
    // A copy that could not take even one row after its heading would never
    // end: the report does not fit.
    if (m_headingRows + 1 > m_limit || (!m_starts.isEmpty() && m_starts.last() >= virtualRow)
        || virtualRow <= m_headingRows)
        throw rbi::Error(tooManyRowsMessage(m_limit));
    // Past the check, starts strictly ascend and lie below the heading, which the binary search in
    // segmentOf relies on.
    m_starts.append(virtualRow);
}

int SheetSegments::segmentOf(int virtualRow) const
{
    if (m_starts.isEmpty())
        return 0;
    // upper_bound counts the starts at or before the row: with starts {1001, 2001}, row 1001 gives
    // 1 and row 2500 gives 2.
    return int(std::upper_bound(m_starts.cbegin(), m_starts.cend(), virtualRow) - m_starts.cbegin());
}

int SheetSegments::physicalRow(int virtualRow) const
{
    const int segment = segmentOf(virtualRow);
    if (segment == 0)
        return virtualRow;
    // Example: with a 3-row heading and a copy starting at 1001, virtual row 1001 becomes 1001 -
    // 1001 + 3 + 1 = 4, the first row under the repeated heading.
    return virtualRow - m_starts[segment - 1] + m_headingRows + 1;
}

int SheetSegments::firstRow(int segment) const
{
    return segment == 0 ? 1 : m_starts[segment - 1];
}

int SheetSegments::lastRow(int segment) const
{
    return segment + 1 < count() ? m_starts[segment] - 1 : INT_MAX;
}

QString SheetSegments::sheetName(int segment) const
{
    if (segment == 0)
        return m_name;
    const QString suffix = QStringLiteral(" (%1)").arg(segment + 1);
    // The name is cut so that name and suffix stay within 31 characters; segment 1 gets " (2)".
    return m_name.left(kMaxSheetName - suffix.size()) + suffix;
}

std::string SheetSegments::prefix(int segment) const
{
    QString quoted = sheetName(segment);
    // Single quotes inside a quoted sheet name are doubled, as formulas require.
    quoted.replace(u'\'', QStringLiteral("''"));
    return escapeXml(QString(u'\'' + quoted + QStringLiteral("'!")));
}

bool SheetSegments::clip(int segment, int *row1, int *row2) const
{
    const int lo = qMin(*row1, *row2), hi = qMax(*row1, *row2);
    if (segment == 0) {
        // Segment 0 ends at the row before the first copy starts, and never past the worksheet's
        // limit.
        const int last = qMin(lastRow(0), m_limit);
        if (lo > last)
            return false;
        *row1 = lo;
        *row2 = qMin(hi, last);
        return true;
    }
    const int first = firstRow(segment), last = lastRow(segment);
    // On a copy, the area's heading rows show too, at their own row numbers, because the heading
    // is repeated at its top.
    const bool heading = lo <= m_headingRows;
    const int bodyFrom = qMax(lo, first), bodyTo = qMin(hi, last);
    const bool body = bodyFrom <= bodyTo;
    if (!heading && !body)
        return false;
    *row1 = heading ? lo : physicalRow(bodyFrom);
    // Rows left empty where a segment ended early are not past the limit.
    *row2 = body ? qMin(physicalRow(bodyTo), m_limit) : qMin(hi, m_headingRows);
    // The body may begin past the worksheet's limit, which leaves nothing to show.
    if (*row1 > *row2)
        return false;
    return true;
}

bool SheetSegments::writeRef(XmlBuffer &out, const FormulaRef &ref, int row1, int row2, bool asArea, int fromSheet,
                             int fromSegment, int onlySegment) const
{
    // With no copies the reference goes out unchanged.
    if (m_starts.isEmpty()) {
        appendRef(out, ref, row1, row2, asArea);
        return true;
    }
    const int lo = qMin(row1, row2), hi = qMax(row1, row2);
    if (onlySegment != kAllSegments) {
        // One worksheet only: the area is clipped to it and gets that worksheet's prefix, except
        // on segment 0 when the reference already names its sheet.
        const int segment = onlySegment == kSegmentOfFirstRow ? segmentOf(lo) : onlySegment;
        int physical1 = lo, physical2 = hi;
        if (!clip(segment, &physical1, &physical2))
            return false;
        FormulaRef piece = ref;
        if (segment != 0 || ref.prefix.empty())
            piece.prefix = prefix(segment);
        // A single cell that came to cover several rows is written as an area.
        appendRef(out, piece, physical1, physical2, asArea || (ref.kind == FormulaRef::Cell && physical1 != physical2));
        return true;
    }
    const int segment1 = segmentOf(lo);
    const int segment2 = segmentOf(hi);
    // Each segment the rows touch gives one area, joined by commas: rows lo..hi over segments 0
    // and 1 give lo to the end of segment 0, then the copy's first row to hi.
    for (int segment = segment1; segment <= segment2; ++segment) {
        const int from = segment == segment1 ? lo : firstRow(segment);
        const int to = segment == segment2 ? hi : lastRow(segment);
        if (segment != segment1)
            out.append(',');
        FormulaRef piece = ref;
        // On its own worksheet a reference keeps its form; anywhere else it
        // names the worksheet it points into.
        if (segment != fromSegment || ref.sheet != fromSheet || !ref.prefix.empty())
            piece.prefix = segment == 0 && !ref.prefix.empty() ? ref.prefix : prefix(segment);
        // Rows are capped at the limit, so the open end of the last segment (INT_MAX) lands on the
        // worksheet's last row.
        const int physical1 = qMin(physicalRow(from), m_limit), physical2 = qMin(physicalRow(to), m_limit);
        appendRef(out, piece, physical1, physical2, asArea || (ref.kind == FormulaRef::Cell && physical1 != physical2));
    }
    return true;
}

} // namespace rbi::output::xlsx
