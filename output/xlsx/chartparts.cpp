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

// Where one <ser> element's values lie: in one repeated block of a band
// (written once per instance) or elsewhere (written once).
struct ChartRewriter::SeriesPlan {
    const Band *band = nullptr;
    QVector<int> block;
    QHash<int, QVector<int>> rowsOf; // template row -> its output rows, instance by instance
    qsizetype instances = 1; // the series written for it (before the chart's cap)
    QString chartType; // "barChart", "lineChart" ... the element that holds it
};

ChartRewriter::SeriesPlan ChartRewriter::planSeries(const QString &series) const
{
    SeriesPlan plan;
    // The reference of the series' values, inside its <val> (or <yVal>).
    static const QRegularExpression values(
        QStringLiteral("<((?:\\w+:)?)(val|yVal)>(?:(?!</\\1\\2>).)*?<((?:\\w+:)?)f>(.*?)</\\3f>"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto valuesMatch = values.match(series);
    if (!valuesMatch.hasMatch())
        return plan;
    const Formula formula = Formula::compile(unescapeXml(valuesMatch.capturedView(4)), -1, m_sheetNames);
    if (formula.refs().size() != 1)
        return plan;
    const FormulaRef &ref = formula.refs().first();
    const bool severalCells = ref.kind == FormulaRef::Area && (ref.column1 != ref.column2 || ref.row1 != ref.row2);
    if (!severalCells)
        return plan;
    plan.band = blockOf(m_layouts, ref.sheet, qMin(ref.row1, ref.row2), qMax(ref.row1, ref.row2), &plan.block);
    if (!plan.band)
        return plan;
    // A band without data rows wrote its detail once, blank: that is no
    // series (a legend entry "Row 7" over nothing).
    plan.instances = -1;
    for (int row : std::as_const(plan.block)) {
        plan.rowsOf.insert(row, plan.band->outputRowsOf(row));
        plan.instances = plan.instances < 0 ? plan.rowsOf[row].size() : qMin(plan.instances, plan.rowsOf[row].size());
    }
    if (plan.band->empty || plan.instances < 0)
        plan.instances = 0;
    // The instances on the worksheet of the first (a chart keeps to one).
    const SheetSegments &segments = m_layouts[plan.band->sheet].segments;
    int segment = -1;
    for (qsizetype k = 0; k < plan.instances; ++k) {
        const int at = segments.segmentOf(plan.rowsOf[plan.block.first()][k]);
        if (segment < 0)
            segment = at;
        if (at != segment) {
            plan.instances = k;
            break;
        }
    }
    return plan;
}

// One <ser> element: written once, or once for each of its first `instances`
// block instances. written receives, for each series written, the instance
// it shows (-1 for a series written once).
QString ChartRewriter::writeSeries(const QString &series, const SeriesPlan &plan, qsizetype instances,
                                   QVector<qsizetype> *written) const
{
    Refs refs(m_layouts);
    if (!plan.band) {
        written->append(-1);
        return rewriteFormulas(series, refs);
    }
    const SheetSegments &segments = m_layouts[plan.band->sheet].segments;
    QString out;
    QHash<int, int> rows;
    for (qsizetype k = 0; k < instances; ++k) {
        for (int row : std::as_const(plan.block))
            rows.insert(row, plan.rowsOf[row][k]);
        refs.follow(plan.band, &rows, segments.segmentOf(rows.value(plan.block.first())));
        out += rewriteFormulas(series, refs);
        written->append(k);
    }
    return out;
}

namespace {

// The colours of the companies (or whatever the rows are) when a chart pairs
// several series per row: the k-th row's bar and line share the k-th colour.
const char *const kPalette[] = {"1F77B4", "FF7F0E", "2CA02C", "D62728", "9467BD", "8C564B", "E377C2", "7F7F7F",
                                "BCBD22", "17BECF", "393B79", "AD494A", "637939", "8C6D31", "843C39", "7B4173"};

// The series element with its own shape properties: a filled bar (or area)
// or a dashed line of the colour.
QString withColour(const QString &series, const QString &chartType, const char *colour)
{
    static const QRegularExpression open(QStringLiteral("^<((?:\\w+:)?)ser>"));
    const QString c = open.match(series).captured(1);
    const QString drawing = QStringLiteral("xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"");
    const bool line = chartType == QLatin1String("lineChart") || chartType == QLatin1String("scatterChart")
        || chartType == QLatin1String("radarChart");
    const QString properties = line
        ? QStringLiteral("<%1spPr><a:ln %2 w=\"28575\" cap=\"rnd\"><a:solidFill><a:srgbClr val=\"%3\"/></a:solidFill>"
                         "<a:prstDash val=\"dash\"/><a:round/></a:ln></%1spPr>")
              .arg(c, drawing, QLatin1String(colour))
        : QStringLiteral("<%1spPr><a:solidFill %2><a:srgbClr val=\"%3\"/></a:solidFill></%1spPr>")
              .arg(c, drawing, QLatin1String(colour));
    QString out = series;
    // The data of the series: its own properties come before it.
    static const QRegularExpression data(
        QStringLiteral("<(?:\\w+:)?(marker|dPt|dLbls|trendline|errBars|cat|val|xVal|yVal|smooth|invertIfNegative)\\b"));
    const auto dataStart = [&out] {
        const auto m = data.match(out);
        return m.hasMatch() ? m.capturedStart() : out.size();
    };
    // The template's own properties of the series give way.
    static const QRegularExpression own(QStringLiteral("<((?:\\w+:)?)spPr\\b.*?</\\1spPr>|<(?:\\w+:)?spPr\\s*/>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = own.match(out); m.hasMatch() && m.capturedStart() < dataStart())
        out.remove(m.capturedStart(), m.capturedLength());
    // Their place: after the name, else after the order or the index.
    const qsizetype limit = dataStart();
    qsizetype at = -1;
    static const QRegularExpression places[] = {QRegularExpression(QStringLiteral("</(?:\\w+:)?tx>")),
                                                QRegularExpression(QStringLiteral("<(?:\\w+:)?order\\b[^>]*/>")),
                                                QRegularExpression(QStringLiteral("<(?:\\w+:)?idx\\b[^>]*/>"))};
    for (const QRegularExpression &place : places) {
        const auto m = place.match(out);
        if (m.hasMatch() && m.capturedEnd() <= limit) {
            at = m.capturedEnd();
            break;
        }
    }
    if (at < 0)
        return series;
    out.insert(at, properties);
    return out;
}

// The chart's own title (not an axis title) with a note appended to its
// last run of text; the text unchanged when the chart has no title of its own.
QString withTitleNote(const QString &chart, const QString &note)
{
    static const QRegularExpression title(QStringLiteral("<((?:\\w+:)?)title>.*?</\\1title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plotArea(QStringLiteral("<(?:\\w+:)?plotArea\\b"));
    const auto t = title.match(chart);
    const auto p = plotArea.match(chart);
    if (!t.hasMatch() || (p.hasMatch() && t.capturedStart() > p.capturedStart()))
        return chart;
    const QString element = t.captured();
    const qsizetype end = element.lastIndexOf(QLatin1String("</a:t>"));
    if (end < 0)
        return chart;
    QString changed = element;
    changed.insert(end, note.toHtmlEscaped());
    QString out = chart;
    out.replace(t.capturedStart(), t.capturedLength(), changed);
    return out;
}

// Legend entries hidden from the given series indexes on: a legend of
// hundreds of entries would take the place of the plot.
QString withLegendCap(const QString &chart, const QVector<int> &hidden)
{
    if (hidden.isEmpty())
        return chart;
    static const QRegularExpression legend(QStringLiteral("<((?:\\w+:)?)legend>(.*?)</\\1legend>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = legend.match(chart);
    if (!m.hasMatch())
        return chart;
    const QString c = m.captured(1);
    QString entries;
    for (int index : hidden)
        entries += QStringLiteral("<%1legendEntry><%1idx val=\"%2\"/><%1delete val=\"1\"/></%1legendEntry>")
                       .arg(c)
                       .arg(index);
    QString body = m.captured(2);
    // After the legend's position, before its layout and the rest.
    static const QRegularExpression position(QStringLiteral("<(?:\\w+:)?legendPos\\b[^>]*/>"));
    const auto pos = position.match(body);
    body.insert(pos.hasMatch() ? pos.capturedEnd() : 0, entries);
    QString out = chart;
    out.replace(m.capturedStart(2), m.capturedLength(2), body);
    return out;
}

} // namespace

QByteArray ChartRewriter::rewrite(const QByteArray &chartXml) const
{
    const QString text = QString::fromUtf8(chartXml);
    static const QRegularExpression seriesElement(QStringLiteral("<((?:\\w+:)?)ser>.*?</\\1ser>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression chartTypeElement(QStringLiteral("<(?:\\w+:)?(\\w+Chart)>"));

    // First where each series' values lie, then how many of each fit.
    struct Found {
        qsizetype start, end;
        QString element;
        SeriesPlan plan;
    };
    QVector<Found> found;
    for (auto it = seriesElement.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        Found f{m.capturedStart(), m.capturedEnd(), m.captured(), planSeries(m.captured())};
        for (auto type = chartTypeElement.globalMatch(text.left(m.capturedStart())); type.hasNext();)
            f.plan.chartType = type.next().captured(1);
        found.append(f);
    }
    int once = 0, repeated = 0;
    qsizetype most = 0;
    for (const Found &f : std::as_const(found)) {
        if (!f.plan.band) {
            ++once;
        } else {
            ++repeated;
            most = qMax(most, f.plan.instances);
        }
    }
    // A chart holds kMaxSeries: the series written once first, then each
    // repeated series for as many rows as all of them can show, so that the
    // bar and the line of a row (a company's sales and budget) stay together.
    const int onceShown = qMin(once, kMaxSeries);
    const qsizetype perSeries = repeated ? qMin<qsizetype>(most, (kMaxSeries - onceShown) / repeated) : 0;

    Refs refs(m_layouts);
    QString out;
    qsizetype at = 0;
    int writtenOnce = 0;
    QVector<qsizetype> instanceOf; // by series written: the row instance it shows, or -1
    for (const Found &f : std::as_const(found)) {
        out += rewriteFormulas(text.mid(at, f.start - at), refs);
        at = f.end;
        if (!f.plan.band && writtenOnce >= kMaxSeries)
            continue;
        writtenOnce += f.plan.band ? 0 : 1;
        QVector<qsizetype> written;
        const QString series = writeSeries(f.element, f.plan, f.plan.band ? qMin(f.plan.instances, perSeries) : 1,
                                           &written);
        if (repeated < 2 || !f.plan.band) {
            out += series;
        } else {
            // Several series per row: each row has one colour in all of them.
            qsizetype from = 0;
            int k = 0;
            for (auto it = seriesElement.globalMatch(series); it.hasNext(); ++k) {
                const auto m = it.next();
                out += series.mid(from, m.capturedStart() - from);
                out += withColour(m.captured(), f.plan.chartType,
                                  kPalette[written.value(k) % qsizetype(std::size(kPalette))]);
                from = m.capturedEnd();
            }
            out += series.mid(from);
        }
        instanceOf += written;
    }
    out += rewriteFormulas(text.mid(at), refs);

    if (instanceOf.size() != found.size()) {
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

    // The legend names the first rows only; the plot keeps its room.
    if (instanceOf.size() > kMaxLegendEntries) {
        const qsizetype rowsNamed = qMax(1, kMaxLegendEntries / qMax(1, repeated));
        QVector<int> hidden;
        for (int i = 0; i < instanceOf.size(); ++i)
            if (instanceOf[i] >= rowsNamed || (instanceOf[i] < 0 && i >= kMaxLegendEntries))
                hidden.append(i);
        out = withLegendCap(out, hidden);
    }
    // Rows left out of the chart are said in its title.
    if (repeated > 0 && perSeries < most)
        out = withTitleNote(
            out, QStringLiteral(" (se muestran %1 de %2; no caben más en un gráfico)").arg(perSeries).arg(most));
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
