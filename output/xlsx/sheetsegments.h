#pragma once
// A sheet whose rows do not fit on one worksheet continues on copies of it,
// inserted right after it: "Reporte (2)", "Reporte (3)"... Each copy repeats
// the heading rows (the template rows above the sheet's first band) and goes
// on with the rows that did not fit.
//
// The engine numbers output rows as if the sheet had no limit ("virtual"
// rows, what SheetLayout computes); this class says on which piece of the
// sheet (segment 0 is the sheet itself, segment k its k-th copy) a virtual
// row lands and at which row of that worksheet. A reference that covers rows
// of several segments is written as a list of areas, one per worksheet
// ("Reporte!F10:F1048576,'Reporte (2)'!F10:F2000"), which SUM, SUBTOTAL,
// COUNT, MIN, MAX and AVERAGE accept as they are.
//
// Until a sheet overflows there is one segment and everything is written
// exactly as before.

#include "output/xlsx/formula.h"

#include <QString>
#include <QVector>
#include <string>

namespace rbi::output::xlsx {

class XmlBuffer;

class SheetSegments {
public:
    // limit: rows a worksheet holds; headingRows: the rows repeated at the
    // top of every copy; name: the sheet's name.
    void setup(const QString &name, int limit, int headingRows);

    int limit() const { return m_limit; }
    int headingRows() const { return m_headingRows; }
    int count() const { return int(m_starts.size()) + 1; }
    bool continued() const { return !m_starts.isEmpty(); }

    // Starts a new copy whose first row after the heading is virtual row v.
    // Throws rbi::Error when even a fresh copy could not hold a row there.
    void startAt(int virtualRow);

    // The segment of a virtual row (rows of the heading belong to segment 0).
    int segmentOf(int virtualRow) const;
    // The worksheet row of a virtual row, on its own segment.
    int physicalRow(int virtualRow) const;
    int lastSegment() const { return count() - 1; }
    // The virtual rows of a segment's own rows (after its heading).
    int firstRow(int segment) const;
    int lastRow(int segment) const; // INT_MAX for the last one

    // The name of segment k's worksheet: the sheet's own for 0.
    QString sheetName(int segment) const;
    // That name as a formula prefix, quoted and XML-escaped: 'Reporte (2)'!
    std::string prefix(int segment) const;

    // Clips the virtual rows [row1, row2] of an area (merged cells, formats,
    // tables) to what shows on a segment, as worksheet rows; false when
    // nothing of it shows there. A copy shows the heading rows too.
    bool clip(int segment, int *row1, int *row2) const;

    // Which worksheets a reference may cover: all of them (a formula), or
    // one (a defined name cannot span worksheets): the one its first row is
    // on, or a given segment (>= 0).
    static constexpr int kAllSegments = -1;
    static constexpr int kSegmentOfFirstRow = -2;

    // Writes ref with virtual rows row1..row2, as seen from a cell on segment
    // fromSegment of sheet fromSheet (-1: from the workbook). Returns false,
    // writing nothing, when the reference has no rows on the one segment
    // asked for.
    bool writeRef(XmlBuffer &out, const FormulaRef &ref, int row1, int row2, bool asArea, int fromSheet,
                  int fromSegment, int onlySegment = kAllSegments) const;

    // "Not enough room" as the user reads it.
    static QString tooManyRowsMessage(int limit);

private:
    QString m_name;
    int m_limit = 1048576;
    int m_headingRows = 0;
    QVector<int> m_starts; // first virtual row of each copy
};

} // namespace rbi::output::xlsx
