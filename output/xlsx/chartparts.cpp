#include "output/xlsx/chartparts.h"

#include "output/xlsx/xmlbuffer.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace rbi::output::xlsx {

namespace {

// The rows lo..hi when all of them belong to one repeated block of a filled
// band of sheet `sheet`: that band and block; otherwise null.
const Band *blockOf(const QVector<SheetLayout> &layouts, int sheet, int lo, int hi, QVector<int> *block)
{
    if (sheet < 0 || sheet >= layouts.size())
        return nullptr;
    const Band *band = layouts[sheet].bandAt(lo);
    if (!band || !band->filled || !band->containsRow(hi))
        return nullptr;
    *block = band->blockOf(lo);
    for (int row = lo; row <= hi; ++row)
        if (!block->contains(row))
            return nullptr;
    return band;
}

QString removeCaches(QString text)
{
    // Stale once the rows change; without them the spreadsheet reads the cells.
    static const QRegularExpression cache(
        QStringLiteral("<((?:\\w+:)?)(numCache|strCache|multiLvlStrCache)\\b[^>]*?(?:/>|>.*?</\\1\\2>)"),
        QRegularExpression::DotMatchesEverythingOption);
    return text.remove(cache);
}

} // namespace

// Writes the references of a chart: into the block instance of the series
// being repeated, gathered from every instance of a block, or moved as a
// defined name.
class ChartRewriter::Refs : public RefWriter {
public:
    explicit Refs(const QVector<SheetLayout> &layouts)
        : m_layouts(layouts)
        , m_outside(layouts)
    {
        m_outside.setSource(-1, 0, SheetSegments::kSegmentOfFirstRow);
    }

    // The series being written follows one instance of a block of band:
    // rows maps each template row of the block to its output row.
    void follow(const Band *band, const QHash<int, int> *rows, int segment)
    {
        m_band = band;
        m_rows = rows;
        m_segment = segment;
    }

    void writeRef(XmlBuffer &out, const FormulaRef &ref) override
    {
        const int lo = qMin(ref.row1, ref.row2), hi = qMax(ref.row1, ref.row2);
        if (m_band && ref.sheet == m_band->sheet && m_rows->contains(lo) && m_rows->contains(hi)) {
            writeArea(out, ref, m_rows->value(lo), m_rows->value(hi), m_segment);
            return;
        }
        QVector<int> block;
        const Band *band = ref.kind != FormulaRef::Rows && ref.column1 == ref.column2
            ? blockOf(m_layouts, ref.sheet, lo, hi, &block)
            : nullptr;
        if (band && writeGathered(out, ref, *band, lo, hi))
            return;
        m_outside.writeRef(out, ref);
    }

private:
    // ref with virtual rows row1..row2, on worksheet `segment` of its sheet.
    void writeArea(XmlBuffer &out, const FormulaRef &ref, int row1, int row2, int segment) const
    {
        const SheetSegments &segments = m_layouts[ref.sheet].segments;
        FormulaRef piece = ref;
        if (segment != 0 || piece.prefix.empty())
            piece.prefix = segments.prefix(segment);
        const int physical1 = segments.physicalRow(row1), physical2 = segments.physicalRow(row2);
        appendRef(out, piece, physical1, physical2, physical1 != physical2);
    }

    // The column of ref from every time the template rows lo..hi were
    // written, on the worksheet of the first; false when they never were.
    bool writeGathered(XmlBuffer &out, const FormulaRef &ref, const Band &band, int lo, int hi) const
    {
        QVector<int> rows;
        for (int row = lo; row <= hi; ++row)
            rows += band.outputRowsOf(row);
        if (rows.isEmpty())
            return false;
        std::sort(rows.begin(), rows.end());
        const SheetSegments &segments = m_layouts[ref.sheet].segments;
        const int segment = segments.segmentOf(rows.first());
        QVector<QPair<int, int>> runs;
        for (int row : std::as_const(rows)) {
            if (segments.segmentOf(row) != segment)
                break;
            if (!runs.isEmpty() && runs.last().second + 1 == row) {
                runs.last().second = row;
                continue;
            }
            if (runs.size() == kMaxAreas)
                break;
            runs.append({row, row});
        }
        if (runs.size() > 1)
            out.append('(');
        for (int i = 0; i < runs.size(); ++i) {
            if (i > 0)
                out.append(',');
            writeArea(out, ref, runs[i].first, runs[i].second, segment);
        }
        if (runs.size() > 1)
            out.append(')');
        return true;
    }

    const QVector<SheetLayout> &m_layouts;
    OutsideRefWriter m_outside;
    const Band *m_band = nullptr;
    const QHash<int, int> *m_rows = nullptr;
    int m_segment = 0;
};

QString ChartRewriter::rewriteFormulas(const QString &text, Refs &refs) const
{
    static const QRegularExpression formula(QStringLiteral("(<((?:\\w+:)?)f>)(.*?)(</\\2f>)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = formula.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        XmlBuffer written;
        Formula::compile(unescapeXml(m.capturedView(3)), -1, m_sheetNames).write(written, refs);
        out += text.mid(at, m.capturedStart() - at) + m.captured(1) + QString::fromStdString(written.data())
            + m.captured(4);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

// One <ser> element: written once, or once per instance of the block its
// values lie in. *count: the series written so far in the chart.
QString ChartRewriter::rewriteSeries(const QString &series, int *count) const
{
    Refs refs(m_layouts);
    // The reference of the series' values, inside its <val> (or <yVal>).
    static const QRegularExpression values(
        QStringLiteral("<((?:\\w+:)?)(val|yVal)>(?:(?!</\\1\\2>).)*?<((?:\\w+:)?)f>(.*?)</\\3f>"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto valuesMatch = values.match(series);
    QVector<int> block;
    const Band *band = nullptr;
    if (valuesMatch.hasMatch()) {
        const Formula formula = Formula::compile(unescapeXml(valuesMatch.capturedView(4)), -1, m_sheetNames);
        if (formula.refs().size() == 1) {
            const FormulaRef &ref = formula.refs().first();
            const bool severalCells = ref.kind == FormulaRef::Area
                && (ref.column1 != ref.column2 || ref.row1 != ref.row2);
            if (severalCells)
                band = blockOf(m_layouts, ref.sheet, qMin(ref.row1, ref.row2), qMax(ref.row1, ref.row2), &block);
        }
    }
    if (!band) {
        if (*count >= kMaxSeries)
            return QString();
        ++*count;
        return rewriteFormulas(series, refs);
    }

    // One series per time the block was written, on the worksheet of the first.
    QHash<int, QVector<int>> rowsOf;
    qsizetype instances = -1;
    for (int row : std::as_const(block)) {
        rowsOf.insert(row, band->outputRowsOf(row));
        instances = instances < 0 ? rowsOf[row].size() : qMin(instances, rowsOf[row].size());
    }
    const SheetSegments &segments = m_layouts[band->sheet].segments;
    QString out;
    int segment = -1;
    QHash<int, int> rows;
    for (qsizetype k = 0; k < instances && *count < kMaxSeries; ++k) {
        for (int row : std::as_const(block))
            rows.insert(row, rowsOf[row][k]);
        const int at = segments.segmentOf(rows.value(block.first()));
        if (segment < 0)
            segment = at;
        if (at != segment)
            break;
        refs.follow(band, &rows, segment);
        out += rewriteFormulas(series, refs);
        ++*count;
    }
    return out;
}

QByteArray ChartRewriter::rewrite(const QByteArray &chartXml) const
{
    const QString text = QString::fromUtf8(chartXml);
    static const QRegularExpression seriesElement(QStringLiteral("<((?:\\w+:)?)ser>.*?</\\1ser>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
    Refs refs(m_layouts);
    QString out;
    qsizetype at = 0;
    int before = 0, count = 0;
    for (auto it = seriesElement.globalMatch(text); it.hasNext(); ++before) {
        const auto m = it.next();
        out += rewriteFormulas(text.mid(at, m.capturedStart() - at), refs);
        out += rewriteSeries(m.captured(), &count);
        at = m.capturedEnd();
    }
    out += rewriteFormulas(text.mid(at), refs);

    if (count != before) {
        // Every series of a chart has its own index and place in the order.
        static const QRegularExpression idx(QStringLiteral("(<(?:\\w+:)?idx val=\")\\d+(\")"));
        static const QRegularExpression order(QStringLiteral("(<(?:\\w+:)?order val=\")\\d+(\")"));
        QString numbered;
        qsizetype from = 0;
        int index = 0;
        for (auto it = seriesElement.globalMatch(out); it.hasNext(); ++index) {
            const auto m = it.next();
            QString element = m.captured();
            for (const QRegularExpression *pattern : {&idx, &order}) {
                const auto first = pattern->match(element);
                if (first.hasMatch())
                    element.replace(first.capturedStart(), first.capturedLength(),
                                    first.captured(1) + QString::number(index) + first.captured(2));
            }
            numbered += out.mid(from, m.capturedStart() - from) + element;
            from = m.capturedEnd();
        }
        out = numbered + out.mid(from);
    }
    return removeCaches(out).toUtf8();
}

QByteArray rewriteDrawingAnchors(const QByteArray &drawingXml, const SheetLayout &layout)
{
    if (layout.bands.isEmpty())
        return drawingXml;
    static const QRegularExpression anchor(QStringLiteral("<((?:\\w+:)?)(twoCellAnchor|oneCellAnchor)\\b.*?</\\1\\2>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fromRow(QStringLiteral("<(?:\\w+:)?from>.*?<((?:\\w+:)?)row>(\\d+)</\\1row>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression anyRow(QStringLiteral("(<((?:\\w+:)?)row>)(\\d+)(</\\2row>)"));
    const QString text = QString::fromUtf8(drawingXml);
    QString out;
    qsizetype at = 0;
    bool moved = false;
    for (auto it = anchor.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString element = m.captured();
        const auto from = fromRow.match(element);
        if (from.hasMatch()) {
            const int row = from.captured(2).toInt() + 1; // anchors count rows from 0
            const Band *band = layout.bandAt(row);
            const int target = band && band->filled ? band->outStart + row - band->first : layout.outputRow(row);
            const int delta = target - row;
            // A copy of the sheet carries no drawing: one pushed onto a copy stays put.
            if (delta != 0 && layout.segments.segmentOf(target) == 0) {
                QString shifted;
                qsizetype done = 0;
                for (auto rows = anyRow.globalMatch(element); rows.hasNext();) {
                    const auto r = rows.next();
                    shifted += element.mid(done, r.capturedStart() - done) + r.captured(1)
                        + QString::number(r.captured(3).toInt() + delta) + r.captured(4);
                    done = r.capturedEnd();
                }
                element = shifted + element.mid(done);
                moved = true;
            }
        }
        out += text.mid(at, m.capturedStart() - at) + element;
        at = m.capturedEnd();
    }
    if (!moved)
        return drawingXml;
    out += text.mid(at);
    return out.toUtf8();
}

} // namespace rbi::output::xlsx
