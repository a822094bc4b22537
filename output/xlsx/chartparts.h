#pragma once
// The chart and drawing parts of a filled workbook.
//
// A chart's series name their cells with references such as
// 'Reporte'!$C$7:$N$7. Once the bands are filled those references are
// written again for the rows the bands wrote:
//
// - a series whose values are several cells of one repeated block of a band
//   (its detail rows, or the header or footer rows of one group level) is
//   repeated for every time the block was written: one series per data row,
//   or one per group; its other references into the block follow it;
// - a reference to one column of one block takes that column from every
//   time the block was written: one point per data row, as an area, or as a
//   list of areas in parentheses when group rows lie between them;
// - any other reference moves as a defined name does.
//
// A chart keeps to one worksheet: when a sheet goes on on copies of it, a
// series shows the rows of the worksheet its first row is on. Cached values
// are dropped, so the spreadsheet reads the cells. Drawings (charts,
// pictures) anchored on a sheet with bands move down with the rows below
// the bands.

#include "output/xlsx/sheetlayout.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace rbi::output::xlsx {

class ChartRewriter {
public:
    // A chart holds at most this many series, and a reference at most this
    // many areas: what the spreadsheet programs accept.
    static constexpr int kMaxSeries = 255;
    static constexpr int kMaxAreas = 200;

    ChartRewriter(const QStringList &sheetNames, const QVector<SheetLayout> &layouts)
        : m_sheetNames(sheetNames)
        , m_layouts(layouts)
    { }

    QByteArray rewrite(const QByteArray &chartXml) const;

private:
    class Refs;
    QString rewriteSeries(const QString &series, int *count) const;
    QString rewriteFormulas(const QString &text, Refs &refs) const;

    const QStringList &m_sheetNames;
    const QVector<SheetLayout> &m_layouts;
};

// The drawing of a worksheet with its anchors moved with the rows they are
// on. A drawing that would land on a copy of the sheet stays where it was.
QByteArray rewriteDrawingAnchors(const QByteArray &drawingXml, const SheetLayout &layout);

} // namespace rbi::output::xlsx
