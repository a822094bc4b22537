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
// are dropped, so the spreadsheet reads the cells.
//
// A chart holds at most kMaxSeries series. When several series repeat per
// row (a company's sales bar and budget line), each shows the same rows, as
// many as fit for all of them, and each row gets one colour in all of them
// (the line dashed); the chart's title then says how many rows it shows of
// how many. A band without data rows gives a repeated series no instance.
// A legend of more than kMaxLegendEntries series names the first rows only. Drawings (charts,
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
    // A legend names at most this many series (of rows repeated in several
    // series, the first rows in all of them); the others keep their colour.
    static constexpr int kMaxLegendEntries = 24;

    ChartRewriter(const QStringList &sheetNames, const QVector<SheetLayout> &layouts)
        : m_sheetNames(sheetNames)
        , m_layouts(layouts)
    { }

    QByteArray rewrite(const QByteArray &chartXml) const;

private:
    class Refs;
    struct SeriesPlan;
    SeriesPlan planSeries(const QString &series) const;
    QString writeSeries(const QString &series, const SeriesPlan &plan, qsizetype instances,
                        QVector<qsizetype> *written) const;
    QString rewriteFormulas(const QString &text, Refs &refs) const;

    const QStringList &m_sheetNames;
    const QVector<SheetLayout> &m_layouts;
};

// The drawing of a worksheet with its anchors moved with the rows they are
// on. A drawing that would land on a copy of the sheet stays where it was.
QByteArray rewriteDrawingAnchors(const QByteArray &drawingXml, const SheetLayout &layout);

} // namespace rbi::output::xlsx
