/*
 * Writes a band as worksheet row XML. It writes one copy of the detail rows per data row, group
 * headers when a break value starts and group footers when one ends. The XML goes to the sink in
 * chunks of about a mebibyte. Fields serves cell values from the current data row, or from the
 * previous one for footers. Refs maps formula references to output rows, including subtotal ranges
 * over a group's body, and leaves markers in DeferredRefs for rows of other sheets not yet placed.
 * Blocks that must stay together move to a new worksheet through SheetSegments when they would
 * cross the row limit.
 */
#include "output/xlsx/bandfiller.h"

#include "data/error.h"
#include "data/progress.h"
#include "output/xlsx/cellref.h"
#include "output/xlsx/rowsource.h"
#include "output/xlsx/xmlbuffer.h"

namespace rbi::output::xlsx {

namespace {

// The buffer is flushed once it passes this size; fill reserves 64 KiB more, so the row that
// crosses the threshold rarely reallocates.
constexpr size_t kFlushSize = 1 << 20;
// How often, in data rows, the run is checked for cancellation and progress.
constexpr qint64 kProgressRows = 250;

enum class Role { Detail, Header, Footer };

} // namespace

// The values of the row being written: the current data row for headers
// and detail, the previous one for footers (the group that just ended).
class BandFiller::Fields : public FieldValues {
public:
    Fields(const Band &band, const FieldValues &others)
        : m_band(band)
        , m_others(others)
    { }
    // Set by fill before each write. While it is null, every part is answered by the other fields.
    const std::vector<QVariant> *values = nullptr;
    QVariant value(const TextPart &part) const override
    {
        if (own(part))
            return (*values)[size_t(part.columnIndex)];
        return m_others.value(part);
    }
    const QVariant *find(const TextPart &part) const override
    {
        // Only the band's own columns are found here; other data sets' fields are not looked up.
        if (own(part))
            return &(*values)[size_t(part.columnIndex)];
        return nullptr;
    }

private:
    bool own(const TextPart &part) const
    {
        // Resolving the fields shared the band's data set name with its
        // fields': the address settles it without comparing the texts.
        return values && part.columnIndex >= 0
            && (part.dataSet.constData() == m_band.dataSet.constData() || part.dataSet == m_band.dataSet);
    }

    const Band &m_band;
    const FieldValues &m_others;
};

// Maps the references of formulas in band rows for the row being written.
class BandFiller::Refs : public RefWriter {
public:
    Refs(const Band &band, const QVector<SheetLayout> &layouts, const SheetSegments &segments, DeferredRefs &deferred)
        : lastOut(size_t(band.templateHeight()), -1)
        , bodyStart(size_t(band.groups.size()), -1)
        , bodyEnd(size_t(band.groups.size()), -1)
        , m_band(band)
        , m_layouts(layouts)
        , m_segments(segments)
        , m_deferred(deferred)
    { }

    Role role = Role::Detail;
    int level = -1;
    int currentOut = 0;
    int instanceStart = 0; // output row of the detail block being written
    int firstDetailOut = 0; // after the headers just opened
    // Stays -1 until the template row is first written.
    std::vector<int> lastOut; // latest output row of each template row
    std::vector<int> bodyStart, bodyEnd;

    bool inOwnBand(const FormulaRef &ref) const
    {
        // True when both rows of the reference lie in this band on this sheet.
        return ref.sheet == m_band.sheet && m_band.containsRow(ref.row1) && m_band.containsRow(ref.row2);
    }
    bool resolvable(const FormulaRef &ref) const
    {
        if (inOwnBand(ref))
            return true;
        // A sheet the workbook lacks never waits; its reference is written as it stands.
        if (ref.sheet < 0 || ref.sheet >= m_layouts.size())
            return true;
        // A reference to another sheet can be written once that sheet's layout has placed its
        // larger row.
        return m_layouts[ref.sheet].resolved(qMax(ref.row1, ref.row2));
    }

    int endpoint(int t, bool start) const
    {
        // Inside a group row, a reference into that group's body maps as follows. A footer gets
        // the whole body recorded by openGroups and closeGroups. A header gets the first detail
        // instance after it. Detail rows map into the current instance, and anything else maps to
        // the latest output row of that template row, or to the row being written.
        if (role != Role::Detail && level >= 0) {
            const GroupBand &group = m_band.groups[level];
            if (t >= group.bodyFirst && t <= group.bodyLast) {
                if (role == Role::Footer)
                    return start ? bodyStart[size_t(level)] : bodyEnd[size_t(level)];
                const bool detail = t >= m_band.detailFirst && t <= m_band.detailLast;
                return firstDetailOut + (detail ? t - m_band.detailFirst : 0);
            }
        }
        if (t >= m_band.detailFirst && t <= m_band.detailLast && role == Role::Detail)
            return instanceStart + (t - m_band.detailFirst);
        const int out = lastOut[size_t(t - m_band.first)];
        return out >= 0 ? out : currentOut;
    }

    void writeRef(XmlBuffer &out, const FormulaRef &ref) override
    {
        // The row being written is always on the sheet's newest worksheet.
        const int segment = m_segments.lastSegment();
        if (inOwnBand(ref)) {
            const int row1 = endpoint(ref.row1, true);
            const int row2 = endpoint(ref.row2, false);
            // A single-cell reference whose ends map to different rows becomes an area, so a
            // footer's =C5 over a body at 20..31 becomes C20:C31.
            m_segments.writeRef(out, ref, row1, row2, ref.kind == FormulaRef::Cell && row1 != row2, m_band.sheet,
                                segment);
        } else if (ref.sheet < 0 || ref.sheet >= m_layouts.size()) {
            appendRef(out, ref, ref.row1, ref.row2, false); // a sheet the workbook does not have: as written
        } else if (resolvable(ref)) {
            int row1, row2;
            bool asArea;
            const SheetLayout &layout = m_layouts[ref.sheet];
            layout.map(ref, &row1, &row2, &asArea);
            layout.segments.writeRef(out, ref, row1, row2, asArea, m_band.sheet, segment);
        } else {
            m_deferred.writeMarker(out, ref);
        }
    }

private:
    const Band &m_band;
    const QVector<SheetLayout> &m_layouts;
    const SheetSegments &m_segments;
    DeferredRefs &m_deferred;
};

BandFiller::BandFiller(Band &band, const QVector<SheetLayout> &layouts, SheetSegments &segments, CellWriter &cells,
                       DeferredRefs &deferred, const FieldValues &otherFields)
    : m_band(band)
    , m_layouts(layouts)
    , m_segments(segments)
    , m_cells(cells)
    , m_deferred(deferred)
    , m_otherFields(otherFields)
{ }

bool BandFiller::needsDeferredRefs() const
{
    // A throwaway Refs, used only to ask which references cannot be resolved yet.
    Refs refs(m_band, m_layouts, m_segments, m_deferred);
    for (const TemplateRow *row : m_band.rows) {
        if (!row)
            continue;
        for (const TemplateCell &cell : row->cells) {
            if (cell.kind != TemplateCell::FormulaCell)
                continue;
            for (const FormulaRef &ref : cell.formula.refs())
                if (!refs.resolvable(ref))
                    return true;
        }
    }
    return false;
}

void BandFiller::fill(int outStart, const Sink &sink, const SegmentStart &segmentStart)
{
    Band &band = m_band;
    RowSource &source = *band.source;
    XmlBuffer buffer;
    buffer.reserve(kFlushSize + (64 << 10));
    Refs refs(band, m_layouts, m_segments, m_deferred);
    Fields fields(band, m_otherFields);
    SheetSegments &segments = m_segments;
    int outRow = outStart;

    const int columns = source.columnCount();
    std::vector<QVariant> current(static_cast<size_t>(columns));
    std::vector<QVariant> previous(current.size());
    const bool keepPrevious = !band.groups.isEmpty();

    // Rows that must land together on one worksheet: when they do not fit
    // on the current one, a new copy of the sheet starts with them.
    const int capacity = segments.limit() - segments.headingRows();
    const auto keepTogether = [&](int rows) {
        // The block height is clamped to 1..capacity, so a block taller than a sheet does not
        // force a new sheet. With limit 100, a heading of 5 and a 5-row block starting at physical
        // row 98, the block ends at 102 and moves to a new sheet.
        if (segments.physicalRow(outRow + qBound(1, rows, qMax(1, capacity)) - 1) <= segments.limit())
            return;
        // Pending XML is flushed first so it lands on the worksheet it was written for.
        if (buffer.size()) {
            sink(buffer.data().data(), buffer.size());
            buffer.clear();
        }
        segments.startAt(outRow);
        // Raised when even a fresh worksheet cannot hold the row.
        if (segments.physicalRow(outRow) > segments.limit())
            throw rbi::Error(SheetSegments::tooManyRowsMessage(segments.limit()));
        // Lets the caller open the new worksheet before its rows arrive.
        segmentStart(segments.lastSegment());
    };
    const auto writeRow = [&](int t, bool blank) {
        keepTogether(1);
        refs.currentOut = outRow;
        // Recorded before the cells are written, so a reference to the row itself maps to this
        // output row.
        refs.lastOut[size_t(t - band.first)] = outRow;
        // A row the template leaves empty still takes an output row but writes no XML.
        if (const TemplateRow *row = band.templateRow(t)) {
            m_cells.beginRow(buffer, segments.physicalRow(outRow), row->attributes);
            for (const TemplateCell &cell : row->cells)
                m_cells.writeCell(buffer, cell, fields, refs, blank);
            m_cells.endRow(buffer);
        }
        ++outRow;
        if (buffer.size() >= kFlushSize) {
            sink(buffer.data().data(), buffer.size());
            buffer.clear();
        }
    };
    const auto writeDetail = [&](bool blank) {
        keepTogether(band.detailHeight());
        refs.role = Role::Detail;
        refs.level = -1;
        refs.instanceStart = outRow;
        // Consecutive instances extend the last run; group rows between instances start a new run.
        if (band.detailRuns.isEmpty()
            || band.detailRuns.last().first + band.detailRuns.last().second * band.detailHeight() != outRow)
            band.detailRuns.append({outRow, 0});
        ++band.detailRuns.last().second;
        for (int t = band.detailFirst; t <= band.detailLast; ++t)
            writeRow(t, blank);
    };
    // Group rows of levels >= from, in template order.
    const auto groupRows = [&](int from, bool footer) {
        QVector<int> rows;
        for (int t = band.first; t <= band.last; ++t) {
            bool isFooter = false;
            const int level = band.groupOfRow(t, &isFooter);
            // Collects the rows of the given level and every inner level, in template order. A
            // break at level 1 therefore redoes levels 1 and up, and leaves level 0 alone.
            if (level >= from && isFooter == footer)
                rows.append(t);
        }
        return rows;
    };
    QVector<QVector<int>> headerRowsFrom, footerRowsFrom;
    for (int level = 0; level < band.groups.size(); ++level) {
        headerRowsFrom.append(groupRows(level, false));
        footerRowsFrom.append(groupRows(level, true));
    }
    const auto writeGroupRows = [&](const QVector<int> &rows, Role role) {
        for (int t : rows) {
            refs.role = role;
            refs.level = band.groupOfRow(t);
            band.groupRows.append({t, outRow});
            writeRow(t, false);
        }
    };
    const auto openGroups = [&](int from) {
        const QVector<int> &rows = headerRowsFrom[from];
        // Keeps the headers together with the first detail instance.
        keepTogether(int(rows.size()) + band.detailHeight()); // a group heading stays with its first detail
        for (int level = from; level < band.groups.size(); ++level) {
            // bodyFirst - 1 is the last header row covering the level. The body starts just after
            // its output row, or at outRow when that header belongs to an outer level not
            // rewritten here.
            const int index = rows.indexOf(band.groups[level].bodyFirst - 1);
            refs.bodyStart[size_t(level)] = outRow + (index >= 0 ? index + 1 : 0);
        }
        // The first detail instance follows every header row written now.
        refs.firstDetailOut = outRow + int(rows.size());
        writeGroupRows(rows, Role::Header);
    };
    const auto closeGroups = [&](int from) {
        const QVector<int> &rows = footerRowsFrom[from];
        for (int level = from; level < band.groups.size(); ++level) {
            // bodyLast + 1 is the first footer row after the body, and the body ends just before
            // it. With footers [8 (level 1), 9 (level 0)] at outRow 40, level 1 ends at 39 and
            // level 0 at 40, so the outer subtotal covers the inner footer.
            const int index = rows.indexOf(band.groups[level].bodyLast + 1);
            refs.bodyEnd[size_t(level)] = outRow + (index >= 0 ? index : 0) - 1;
        }
        writeGroupRows(rows, Role::Footer);
    };
    const auto readRow = [&] {
        for (int column : band.usedColumns)
            source.readValue(column, current[size_t(column)]);
    };

    band.outStart = outStart;
    qint64 rowsRead = 0;
    // The source reads the used columns plus every break column.
    QVector<int> read(band.usedColumns.begin(), band.usedColumns.end());
    for (const GroupBand &group : std::as_const(band.groups))
        if (!read.contains(group.columnIndex))
            read.append(group.columnIndex);
    source.useColumns(read);
    source.first();
    const qint64 rowsTotal = source.rowCount();
    // An empty data set writes the detail block once, blank, and leaves firstValues all null.
    if (source.eof()) {
        band.empty = true;
        band.firstValues.assign(size_t(columns), QVariant());
        fields.values = &current;
        writeDetail(true);
    } else {
        readRow();
        band.firstValues = current;
        fields.values = &current;
        // The first row opens every group level.
        if (!band.groups.isEmpty())
            openGroups(0);
        for (;;) {
            fields.values = &current;
            writeDetail(false);
            if (keepPrevious)
                std::swap(previous, current);
            // Every few hundred rows the report run gets its turn; a
            // cancelled run stops here, before the file is written.
            if (++rowsRead % kProgressRows == 0)
                rbi::data::checkCancelled(QStringLiteral("Escribiendo fila"), rowsRead, rowsTotal);
            source.next();
            if (source.eof()) {
                if (!band.groups.isEmpty()) {
                    // The final footers show the last data row's values.
                    fields.values = &previous;
                    closeGroups(0);
                }
                break;
            }
            readRow();
            if (band.groups.isEmpty())
                continue;
            int changed = -1;
            // The outermost level whose break value changed closes along with every inner level,
            // and the same levels reopen.
            for (int level = 0; level < band.groups.size(); ++level) {
                const size_t column = size_t(band.groups[level].columnIndex);
                if (current[column] != previous[column]) {
                    changed = level;
                    break;
                }
            }
            if (changed >= 0) {
                // Footers take the ended group's values, and headers take the new row's.
                fields.values = &previous;
                closeGroups(changed);
                fields.values = &current;
                openGroups(changed);
            }
        }
    }
    // At least one row has always been written here, so outEnd is at least outStart.
    band.outEnd = outRow - 1;
    band.filled = true;
    if (buffer.size())
        sink(buffer.data().data(), buffer.size());
}

} // namespace rbi::output::xlsx
