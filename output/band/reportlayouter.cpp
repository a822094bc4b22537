#include "output/band/reportlayouter.h"

#include "data/error.h"
#include "data/progress.h"
#include "output/band/bandreport.h"
#include "output/band/calcfield.h"
#include "output/band/datafield.h"
#include "output/band/displayformat.h"
#include "output/band/memo.h"
#include "output/band/textmetrics_p.h"

#include <QVarLengthArray>
#include <algorithm>

namespace rbi::output {

namespace {

constexpr qreal kEpsilon = 0.01; // mm

// A band's items laid out relative to the band's top edge.
struct Block {
    QList<PageElement> elements;
    qreal height = 0;
};

// One run of a report over its pipeline: the main report, or a sub-report
// printed inside a band of its parent.
struct Run {
    BandReport *report = nullptr;
    Pipeline *pipeline = nullptr;
    qreal x = 0; // left edge of the report's column on the page
    bool main = false;
    int lastRow = -1; // the last row that printed its detail band
    int firstRow = 0;
    QList<BandGroup *> openGroups;
    QList<CalcField *> calcs; // the running calculations of this report's own bands
    // Field indexes resolved once per run: the groups' break fields and the
    // calculations' fields (-1: the pipeline lacks it, read by name to fail).
    QVector<int> breakIndex;
    QVector<int> calcIndex;
    // Per group level, the calculations its start resets (named once, not
    // compared for every group printed).
    QVector<QList<CalcField *>> resets;
    // Rows the walk may come back to: from the first row of each group kept
    // together that may start again (rangeHolds), and single first rows of
    // groups that start again without walking their rows (singleHolds).
    QVector<int> rangeHolds;
    QVector<int> singleHolds;
};

// Thrown when a page breaks inside a group kept together that will start
// again on the next page anyway: the walk goes back to the group's first
// row at once instead of laying out the rest of the group twice.
struct RestartGroup {
    int attempt;
};

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Break fields are compared for every row: two texts (the usual key)
    // are compared as such, without converting either.
    if (a.typeId() == b.typeId()) {
        // Two different whole numbers never read alike either.
        switch (a.typeId()) {
        case QMetaType::QString:
            return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
        case QMetaType::LongLong:
            return *static_cast<const qlonglong *>(a.constData()) == *static_cast<const qlonglong *>(b.constData());
        case QMetaType::Int:
            return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
        default:
            break;
        }
    }
    return a == b || a.toString() == b.toString();
}

// Every field the report's own bands read from its pipeline.
QStringList fieldsOf(BandReport &report, Pipeline *pipeline)
{
    QStringList fields;
    const auto add = [&fields](const QString &field) {
        if (!field.isEmpty() && !fields.contains(field))
            fields.append(field);
    };
    for (const auto &group : report.groups())
        add(group->breakField());
    for (Band *band : report.bands())
        for (const auto &item : band->items()) {
            if (auto *field = dynamic_cast<DataField *>(item.get())) {
                if (!field->pipeline() || field->pipeline() == pipeline)
                    add(field->field());
            } else if (auto *calc = dynamic_cast<CalcField *>(item.get())) {
                add(calc->field());
            } else if (auto *memo = dynamic_cast<Memo *>(item.get())) {
                add(memo->field());
            }
        }
    return fields;
}

// A band that prints nothing and runs no handler.
bool silentBand(const Band &band)
{
    return !band.beforePrint() && (!band.isVisible() || (band.items().empty() && band.height() <= 0));
}

QList<CalcField *> calcsOf(BandReport &report)
{
    QList<CalcField *> calcs;
    for (Band *band : report.bands())
        for (const auto &item : band->items())
            if (auto *calc = dynamic_cast<CalcField *>(item.get()))
                calcs.append(calc);
    return calcs;
}

// Every calculation of the report and of its sub-reports (for checkpoints).
void collectAllCalcs(BandReport &report, QList<CalcField *> &out)
{
    for (Band *band : report.bands())
        for (const auto &item : band->items()) {
            if (auto *calc = dynamic_cast<CalcField *>(item.get()))
                out.append(calc);
            else if (auto *sub = dynamic_cast<SubReportItem *>(item.get()))
                collectAllCalcs(*sub->report(), out);
        }
}

// Gives the texts of equal fonts one shared font (of the same value): the
// fonts of the elements printed are then known apart from each other at
// once, where equal fonts made apart are compared field by field (for
// every text measured and drawn).
void shareFonts(BandReport &report)
{
    for (Band *band : report.bands())
        for (const auto &item : band->items()) {
            if (item->kind() == ReportItem::Kind::Text) {
                auto *text = static_cast<TextItem *>(item.get());
                const QFont font = text->font();
                const QFont &shared = detail::sharedFont(font);
                if (!shared.isCopyOf(font) && shared.resolveMask() == font.resolveMask())
                    text->setFont(shared);
            } else if (auto *sub = dynamic_cast<SubReportItem *>(item.get())) {
                shareFonts(*sub->report());
            }
        }
}

} // namespace

class ReportLayouter::Private : public PrintContext {
public:
    explicit Private(BandReport &report)
        : m_report(report)
    { }

    RenderedReport run(PageSink *sink);

    QVariant fieldValue(const QString &field, Pipeline *pipeline) const override
    {
        Pipeline *p = pipeline ? pipeline : m_pipeline;
        if (!p)
            throw rbi::Error(QStringLiteral("El campo \"%1\" no tiene origen de datos en el reporte \"%2\".")
                                 .arg(field, m_report.objectName()));
        return p->value(field);
    }
    QDateTime printDateTime() const override { return m_now; }

private:
    // A point to come back to when a group kept together must move to the
    // next page.
    struct Checkpoint {
        int pageCount = 0;
        int elementCount = 0;
        qreal y = 0;
        bool bodyUsed = false;
        QList<double> calcValues;
    };

    void runReport(Run &run);
    void runLevel(Run &run, int level, const QVariantList &parentKey);
    bool keyMatches(Run &run, int level, const QVariantList &key) const;
    QVariant fieldOf(Run &run, int index, const QString &field) const;
    bool silentBelow(Run &run, int level) const;
    void releaseRows(Run &run) const;

    void printBand(Band &band, Run &run);
    Block buildBlock(const QList<ReportItem *> &items, qreal designTop, qreal designHeight, bool growing);
    // Both take the block's elements over.
    void placeFlow(Block &&block, qreal x);
    void place(Block &&block, qreal x, qreal top);

    void startPage();
    void finishPage();
    void newPage();
    // Pages laid out so far, also those handed to the sink.
    int pageCount() const { return m_handedOver + int(m_out.pages.size()); }
    void handOverFinishedPages();

    Checkpoint checkpoint() const;
    void restore(const Checkpoint &cp);

    BandReport &m_report;
    RenderedReport m_out;
    // With a sink, finished pages leave m_out as soon as no group kept
    // together can come back to them: m_out then holds the pages from
    // m_handedOver on. m_pageHolds: the first page each group kept together
    // in its first try may still change (restore() cuts it back).
    PageSink *m_sink = nullptr;
    int m_handedOver = 0;
    qsizetype m_lastPageElements = 0; // the most elements a page handed over held
    QVector<int> m_pageHolds;
    QDateTime m_now;
    Pipeline *m_pipeline = nullptr; // the pipeline of the band being printed
    Run *m_mainRun = nullptr;
    QList<CalcField *> m_allCalcs;
    QRectF m_content;
    qreal m_bodyBottom = 0;
    qreal m_y = 0;
    bool m_bodyUsed = false;
    qint64 m_rowsPrinted = 0; // detail rows laid out, for the progress of long reports
    bool m_inPageStart = false;
    // The groups kept together now in a first try that a page break would
    // start again, outermost first.
    QVector<int> m_attempts;
    int m_attemptCount = 0;
};

RenderedReport ReportLayouter::Private::run(PageSink *sink)
{
    m_now = QDateTime::currentDateTime();
    m_sink = sink;
    m_handedOver = 0;
    m_pageHolds.clear();
    m_out = RenderedReport();
    m_out.pageSetup = m_report.pageSetup();
    m_out.title = m_report.documentTitle();
    m_content = m_report.pageSetup().contentRect();
    const qreal footer = m_report.pageFooter().isVisible() ? m_report.pageFooter().designHeight() : 0;
    m_bodyBottom = m_content.bottom() - footer;
    m_allCalcs.clear();
    collectAllCalcs(m_report, m_allCalcs);
    shareFonts(m_report);

    Run run;
    run.report = &m_report;
    run.pipeline = m_report.pipeline();
    run.x = m_content.left();
    run.main = true;
    m_mainRun = &run;
    runReport(run);
    m_mainRun = nullptr;
    handOverFinishedPages();
    m_out.totalPages = pageCount();
    return m_out;
}

void ReportLayouter::Private::runReport(Run &run)
{
    run.calcs = calcsOf(*run.report);
    for (CalcField *calc : run.calcs)
        calc->reset();
    run.resets.clear();
    for (const auto &group : run.report->groups()) {
        QList<CalcField *> resets;
        for (CalcField *calc : std::as_const(run.calcs))
            if (calc->resetGroup().compare(group->name(), Qt::CaseInsensitive) == 0)
                resets.append(calc);
        run.resets.append(resets);
    }
    Pipeline *p = run.pipeline;
    if (p) {
        p->prepare(fieldsOf(*run.report, p));
        run.breakIndex.clear();
        for (const auto &group : run.report->groups())
            run.breakIndex.append(p->fieldIndex(group->breakField()));
        run.calcIndex.clear();
        for (CalcField *calc : run.calcs)
            run.calcIndex.append(calc->field().isEmpty() ? -1 : p->fieldIndex(calc->field()));
        p->first();
    }
    if (run.main)
        startPage();
    printBand(run.report->title(), run);
    if (!p) {
        printBand(run.report->detail(), run);
    } else if (!p->eof()) {
        run.firstRow = p->recNo();
        runLevel(run, 0, {});
        if (run.lastRow >= 0)
            p->moveTo(run.lastRow);
    }
    printBand(run.report->summary(), run);
    if (run.main)
        finishPage();
}

bool ReportLayouter::Private::keyMatches(Run &run, int level, const QVariantList &key) const
{
    const auto &groups = run.report->groups();
    for (int i = 0; i < level; ++i)
        if (!sameValue(fieldOf(run, run.breakIndex.at(i), groups[size_t(i)]->breakField()), key.at(i)))
            return false;
    return true;
}

QVariant ReportLayouter::Private::fieldOf(Run &run, int index, const QString &field) const
{
    return index >= 0 ? run.pipeline->value(index) : run.pipeline->value(field);
}

// Whether the rows under a group of `level` print nothing: no detail, no
// inner group band, no handler, no page break. Such a group kept together
// starts again on a new page without walking its rows again.
bool ReportLayouter::Private::silentBelow(Run &run, int level) const
{
    if (!silentBand(run.report->detail()))
        return false;
    const auto &groups = run.report->groups();
    for (size_t i = size_t(level) + 1; i < groups.size(); ++i) {
        const BandGroup &group = *groups[i];
        if (group.startNewPage() || !silentBand(group.header()) || !silentBand(group.footer())
            || group.header().isVisible())
            return false;
    }
    return true;
}

void ReportLayouter::Private::releaseRows(Run &run) const
{
    int from = run.lastRow;
    for (const int row : run.rangeHolds)
        from = qMin(from, row);
    run.pipeline->keepRows(from, run.singleHolds);
}

// Prints the rows from the current one while the break fields of the outer
// `level` groups keep the values in parentKey. Leaves the pipeline on the
// first row after them (or at its end).
void ReportLayouter::Private::runLevel(Run &run, int level, const QVariantList &parentKey)
{
    Pipeline *p = run.pipeline;
    const auto &groups = run.report->groups();
    while (!p->eof() && keyMatches(run, level, parentKey)) {
        if (level == int(groups.size())) {
            for (int i = 0; i < run.calcs.size(); ++i) {
                CalcField *calc = run.calcs.at(i);
                calc->accumulate(calc->field().isEmpty() ? QVariant()
                                                         : fieldOf(run, run.calcIndex.at(i), calc->field()));
            }
            const int row = p->recNo();
            // The report run gets its turn every few hundred rows; a
            // cancelled run stops before anything is shown or written.
            if (++m_rowsPrinted % 200 == 0)
                rbi::data::checkCancelled(QStringLiteral("Escribiendo fila"), m_rowsPrinted);
            printBand(run.report->detail(), run);
            run.lastRow = row;
            p->next();
            releaseRows(run);
            // A handler that reopened the report's own query would make
            // the walk start over for ever; stop with a message instead.
            if (!p->eof() && p->recNo() <= run.lastRow)
                throw rbi::Error(QStringLiteral("El origen de datos \"%1\" del reporte \"%2\" se reinició "
                                                "mientras se imprimía.")
                                     .arg(p->name(), run.report->objectName()));
            continue;
        }
        BandGroup *group = groups[size_t(level)].get();
        const int startRow = p->recNo();
        QVariantList key = parentKey;
        key.append(fieldOf(run, run.breakIndex.at(level), group->breakField()));
        const Checkpoint cp = checkpoint();
        bool retried = false;
        for (;;) {
            if (group->startNewPage() && m_bodyUsed && startRow != run.firstRow)
                newPage();
            // A header is not left alone at the foot of a page: it needs
            // room for itself and the first row under it.
            const qreal needed = group->header().isVisible()
                ? group->header().designHeight() + run.report->detail().designHeight()
                : 0;
            if (needed > 0 && m_bodyUsed && m_y + needed > m_bodyBottom + kEpsilon)
                newPage();
            const bool startedAtTop = !m_bodyUsed;
            const int startPageCount = pageCount();
            for (CalcField *calc : std::as_const(run.resets.at(level)))
                calc->reset();
            // A first try of a group kept together that did not start at
            // the top of a page starts again on the next page when it runs
            // over a page break. When its rows print nothing, it starts
            // again from its totals (only its first row is kept); otherwise
            // from its first row (kept with every row after it) as soon as
            // the page breaks.
            const bool mayRestart = group->keepTogether() && !retried && !startedAtTop;
            const bool silent = mayRestart && silentBelow(run, level);
            const int attempt = ++m_attemptCount;
            Pipeline *const savedPipeline = m_pipeline;
            const qsizetype openGroups = run.openGroups.size();
            const qsizetype rangeHolds = run.rangeHolds.size();
            const qsizetype singleHolds = run.singleHolds.size();
            const qsizetype attempts = m_attempts.size();
            const qsizetype pageHolds = m_pageHolds.size();
            if (silent)
                run.singleHolds.append(startRow);
            else if (mayRestart) {
                run.rangeHolds.append(startRow);
                m_attempts.append(attempt);
            }
            if (mayRestart)
                m_pageHolds.append(cp.pageCount - 1);
            const auto release = [&] {
                run.openGroups.resize(openGroups);
                run.rangeHolds.resize(rangeHolds);
                run.singleHolds.resize(singleHolds);
                m_attempts.resize(attempts);
                m_pageHolds.resize(pageHolds);
                m_pipeline = savedPipeline;
            };
            QList<double> totals;
            if (silent)
                totals.reserve(m_allCalcs.size());
            try {
                printBand(group->header(), run);
                run.openGroups.append(group);
                runLevel(run, level + 1, key);
                run.openGroups.removeLast();
                if (silent)
                    for (CalcField *calc : m_allCalcs)
                        totals.append(calc->currentValue());
                p->moveTo(run.lastRow);
                printBand(group->footer(), run);
            } catch (const RestartGroup &restart) {
                release();
                if (restart.attempt != attempt)
                    throw;
                restore(cp);
                p->moveTo(startRow);
                newPage();
                retried = true;
                continue;
            }
            const bool ranOver = pageCount() > startPageCount;
            if (silent && ranOver) {
                // The same group on a new page: its heading, then its totals
                // as the walk over its rows left them.
                const int lastRow = run.lastRow;
                restore(cp);
                p->moveTo(startRow);
                newPage();
                for (CalcField *calc : std::as_const(run.resets.at(level)))
                    calc->reset();
                printBand(group->header(), run);
                for (int i = 0; i < m_allCalcs.size(); ++i)
                    m_allCalcs[i]->restore(totals.at(i));
                p->moveTo(lastRow);
                printBand(group->footer(), run);
            } else if (mayRestart && ranOver) {
                // A page break the walk did not see first (a split band).
                release();
                restore(cp);
                p->moveTo(startRow);
                newPage();
                retried = true;
                continue;
            }
            release();
            p->next();
            releaseRows(run);
            break;
        }
    }
}

void ReportLayouter::Private::printBand(Band &band, Run &run)
{
    Pipeline *const saved = m_pipeline;
    m_pipeline = run.pipeline;
    if (band.beforePrint())
        band.beforePrint()(band);
    if (!band.isVisible() || (band.items().empty() && band.height() <= 0)) {
        m_pipeline = saved;
        return;
    }
    const bool pageBand = band.type() == Band::Type::PageHeader || band.type() == Band::Type::PageFooter;

    SubReportItem *sub = nullptr;
    for (const auto &item : band.items())
        if (item->isVisible() && item->kind() == ReportItem::Kind::SubReport) {
            sub = static_cast<SubReportItem *>(item.get());
            break;
        }

    QList<ReportItem *> upper, lower;
    upper.reserve(qsizetype(band.items().size()));
    for (const auto &item : band.items()) {
        if (!item->isVisible() || item.get() == sub || item->kind() == ReportItem::Kind::SubReport)
            continue;
        if (sub && item->geometry().top() >= sub->geometry().top())
            lower.append(item.get());
        else
            upper.append(item.get());
    }

    if (!sub || pageBand) {
        Block block = buildBlock(upper, 0, band.height(), band.isGrowing());
        if (pageBand) {
            const qreal top = band.type() == Band::Type::PageHeader ? m_y : m_content.bottom() - block.height;
            const qreal height = block.height;
            place(std::move(block), run.x, top);
            if (band.type() == Band::Type::PageHeader)
                m_y += height;
        } else {
            placeFlow(std::move(block), run.x);
        }
        m_pipeline = saved;
        return;
    }

    const QRectF area = sub->geometry();
    placeFlow(buildBlock(upper, 0, area.top(), band.isGrowing()), run.x);

    Run child;
    child.report = sub->report();
    child.pipeline = sub->report()->pipeline();
    child.x = run.x + area.left();
    runReport(child);
    m_pipeline = run.pipeline;

    const qreal lowerTop = area.bottom();
    placeFlow(buildBlock(lower, lowerTop, qMax<qreal>(0, band.height() - lowerTop), band.isGrowing()), run.x);
    m_pipeline = saved;
}

Block ReportLayouter::Private::buildBlock(const QList<ReportItem *> &items, qreal designTop, qreal designHeight,
                                          bool growing)
{
    // Every item's elements go to one list, relative to the item's
    // top-left until the item's place is known: this runs for every band
    // printed, so nothing is made per item.
    struct Placed {
        QRectF design; // relative to the block
        qreal height; // as printed
        qsizetype first; // its elements in `elements`
        qsizetype count;
    };
    QVarLengthArray<Placed, 32> placed;
    QList<PageElement> elements;
    elements.reserve(items.size());
    for (ReportItem *item : items) {
        QRectF r = item->geometry().translated(0, -designTop);
        if (r.top() < 0)
            r.moveTop(0);
        Placed pl{r, r.height(), elements.size(), 0};
        switch (item->kind()) {
        case ReportItem::Kind::Text: {
            auto *text = static_cast<TextItem *>(item);
            QFont font = text->font();
            if (font.pointSizeF() <= 0)
                font.setPointSizeF(10);
            const TextItem::PageToken token = text->pageToken();
            const qreal lh = detail::lineHeightMm(font);
            const auto element = [&](const QRectF &rect, QString &&line, const QFont &lineFont) -> PageElement & {
                elements.append(PageElement{.type = PageElement::Type::Text,
                                            .rect = rect,
                                            .text = std::move(line),
                                            .font = lineFont,
                                            .alignment = text->alignment(),
                                            .color = text->color(),
                                            .fill = {},
                                            .token = token});
                return elements.last();
            };
            if (token != TextItem::PageToken::None) {
                element(QRectF(0, 0, r.width(), qMax(r.height(), lh)), QString(), font);
                pl.height = qMax(r.height(), lh);
                break;
            }
            const QVariant raw = text->value(*this);
            QString value = DisplayFormat::apply(raw, text->displayFormat(), text->blankWhenZero());
            if (text->wordWrap()) {
                const QStringList lines = detail::wrapText(font, value, r.width());
                const int count = value.isEmpty() ? 0 : int(lines.size());
                for (int i = 0; i < count; ++i)
                    if (!lines.at(i).isEmpty())
                        element(QRectF(0, i * lh, r.width(), lh), QString(lines.at(i)), font);
                pl.height = qMax(r.height(), count * lh);
            } else {
                if (value.isEmpty())
                    break;
                value.replace(u'\n', u' ');
                const qreal width = detail::textWidthMm(font, value);
                const qreal h = qMax(r.height(), lh);
                if (width > r.width() && r.width() > 0) {
                    // A number is shrunk until it fits (a cut number would be
                    // a wrong one); a text is shrunk a little, then cut with
                    // "…". Neither spills over its neighbour.
                    double number = 0;
                    const bool numeric = DisplayFormat::toNumber(raw, &number);
                    const qreal ascent = detail::ascentMm(font);
                    const qreal factor = qMax<qreal>(numeric ? 0.4 : 0.8, r.width() / width * 0.98);
                    QFont shrunk = font;
                    shrunk.setPointSizeF(font.pointSizeF() * factor);
                    if (!numeric)
                        value = detail::elidedText(shrunk, value, r.width());
                    const qreal baselineShift = ascent - detail::ascentMm(shrunk); // keep the row's baseline
                    element(QRectF(0, baselineShift, r.width(), h - baselineShift), std::move(value), shrunk);
                } else {
                    // The renderer aligns with the width instead of measuring again.
                    element(QRectF(0, 0, r.width(), h), std::move(value), font).textWidth = width;
                }
                pl.height = h;
            }
            break;
        }
        case ReportItem::Kind::Line: {
            auto *line = static_cast<LineItem *>(item);
            const QRectF rect = line->orientation() == LineItem::Orientation::Horizontal
                ? QRectF(QPointF(0, 0), QPointF(r.width(), 0))
                : QRectF(QPointF(0, 0), QPointF(0, r.height()));
            elements.append(PageElement{.type = PageElement::Type::Line,
                                        .rect = rect,
                                        .text = {},
                                        .font = {},
                                        .color = line->color(),
                                        .fill = {},
                                        .penWidth = line->penWidth()});
            break;
        }
        case ReportItem::Kind::Shape: {
            auto *shape = static_cast<ShapeItem *>(item);
            const PageElement::Type type = shape->shape() == ShapeItem::Shape::Ellipse ? PageElement::Type::Ellipse
                : shape->shape() == ShapeItem::Shape::RoundedRectangle ? PageElement::Type::RoundedRectangle
                                                                       : PageElement::Type::Rectangle;
            elements.append(PageElement{.type = type,
                                        .rect = QRectF(0, 0, r.width(), r.height()),
                                        .text = {},
                                        .font = {},
                                        .color = shape->penColor(),
                                        .fill = shape->fillColor(),
                                        .penWidth = shape->penWidth()});
            break;
        }
        case ReportItem::Kind::SubReport:
            break;
        }
        pl.count = elements.size() - pl.first;
        placed.append(pl);
    }

    // Items below a growing item move down by its growth (and by the
    // growth of whatever pushed it), so nothing overlaps.
    QVarLengthArray<qreal, 32> shift(placed.size(), 0);
    if (growing) {
        QVarLengthArray<qsizetype, 32> order(placed.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return placed[a].design.top() < placed[b].design.top(); });
        for (qsizetype oi = 0; oi < order.size(); ++oi) {
            const qsizetype i = order[oi];
            for (qsizetype oj = 0; oj < oi; ++oj) {
                const qsizetype j = order[oj];
                const qreal growth = placed[j].height - placed[j].design.height();
                if (growth > kEpsilon && placed[j].design.bottom() <= placed[i].design.top() + kEpsilon)
                    shift[i] = qMax(shift[i], shift[j] + growth);
            }
        }
    }

    // The elements move to their place in the block where they are; those
    // cut close the gap.
    Block block;
    block.height = designHeight;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &pl = placed[i];
        const QPointF origin(pl.design.left(), pl.design.top() + shift[i]);
        for (qsizetype k = pl.first; k < pl.first + pl.count; ++k) {
            PageElement &e = elements[k];
            e.rect.translate(origin);
            if (!growing && e.type == PageElement::Type::Text && e.rect.top() >= designHeight - kEpsilon)
                continue; // a fixed band cuts the lines that do not fit
            if (growing)
                block.height = qMax(block.height,
                                    e.type == PageElement::Type::Line ? qMax(e.rect.top(), e.rect.bottom())
                                                                      : e.rect.bottom());
            if (kept != k)
                elements[kept] = std::move(e);
            ++kept;
        }
        if (growing)
            block.height = qMax(block.height, origin.y() + pl.height);
    }
    elements.resize(kept);
    block.elements = std::move(elements);
    return block;
}

void ReportLayouter::Private::place(Block &&block, qreal x, qreal top)
{
    RenderedPage &page = m_out.pages.last();
    for (PageElement &e : block.elements) {
        e.rect.translate(x, top);
        page.elements.append(std::move(e));
    }
}

void ReportLayouter::Private::placeFlow(Block &&block, qreal x)
{
    if (block.elements.isEmpty() && block.height <= 0)
        return;
    if (m_y + block.height > m_bodyBottom + kEpsilon && m_bodyUsed && !m_inPageStart)
        newPage();
    if (m_y + block.height <= m_bodyBottom + kEpsilon || m_inPageStart) {
        const qreal height = block.height;
        place(std::move(block), x, m_y);
        m_y += height;
        m_bodyUsed = true;
        return;
    }
    // Taller than a whole page: split it between its elements.
    QList<PageElement> elements = std::move(block.elements);
    std::stable_sort(elements.begin(), elements.end(),
                     [](const PageElement &a, const PageElement &b) { return a.rect.top() < b.rect.top(); });
    qreal pageStart = 0; // the block coordinate printed at m_y on this page
    qreal base = m_y;
    for (PageElement e : elements) {
        const qreal bottom = base + (qMax(e.rect.bottom(), e.rect.top()) - pageStart);
        if (bottom > m_bodyBottom + kEpsilon && e.rect.top() > pageStart + kEpsilon) {
            newPage();
            pageStart = e.rect.top();
            base = m_y;
        }
        e.rect.translate(x, base - pageStart);
        m_out.pages.last().elements.append(e);
    }
    m_y = base + (block.height - pageStart);
    m_bodyUsed = true;
}

// Called between pages and at the end, when every page laid out has its
// footer: they are finished unless a group kept together may still cut them
// back.
void ReportLayouter::Private::handOverFinishedPages()
{
    if (!m_sink)
        return;
    int upTo = pageCount();
    for (const int held : m_pageHolds)
        upTo = qMin(upTo, held);
    while (m_handedOver < upTo && !m_out.pages.isEmpty()) {
        m_lastPageElements = qMax(m_lastPageElements, m_out.pages.first().elements.size());
        m_sink->takePage(m_out.pages.takeFirst());
        ++m_handedOver;
    }
}

void ReportLayouter::Private::startPage()
{
    // The page before this one has its footer: it is finished.
    handOverFinishedPages();
    m_out.pages.append(RenderedPage());
    // A page holds about as many elements as the one before: room for them
    // at once rather than growing the list step by step.
    m_out.pages.last().elements.reserve(m_lastPageElements);
    m_y = m_content.top();
    m_inPageStart = true;
    Run &main = *m_mainRun;
    printBand(m_report.pageHeader(), main);
    for (BandGroup *group : main.openGroups)
        if (group->reprintHeader() && pageCount() > 1)
            printBand(group->header(), main);
    m_inPageStart = false;
    m_bodyUsed = false;
}

void ReportLayouter::Private::finishPage()
{
    printBand(m_report.pageFooter(), *m_mainRun);
}

void ReportLayouter::Private::newPage()
{
    if (!m_attempts.isEmpty())
        throw RestartGroup{m_attempts.first()};
    finishPage();
    startPage();
}

ReportLayouter::Private::Checkpoint ReportLayouter::Private::checkpoint() const
{
    Checkpoint cp;
    cp.pageCount = pageCount();
    cp.elementCount = m_out.pages.isEmpty() ? 0 : int(m_out.pages.last().elements.size());
    cp.y = m_y;
    cp.bodyUsed = m_bodyUsed;
    cp.calcValues.reserve(m_allCalcs.size());
    for (CalcField *calc : m_allCalcs)
        cp.calcValues.append(calc->currentValue());
    return cp;
}

void ReportLayouter::Private::restore(const Checkpoint &cp)
{
    while (pageCount() > cp.pageCount)
        m_out.pages.removeLast();
    if (!m_out.pages.isEmpty())
        m_out.pages.last().elements.resize(cp.elementCount);
    m_y = cp.y;
    m_bodyUsed = cp.bodyUsed;
    for (int i = 0; i < m_allCalcs.size(); ++i)
        m_allCalcs[i]->restore(cp.calcValues.at(i));
}

ReportLayouter::ReportLayouter(BandReport &report)
    : d(std::make_unique<Private>(report))
{ }
ReportLayouter::~ReportLayouter() = default;
RenderedReport ReportLayouter::run(PageSink *sink)
{
    return d->run(sink);
}

} // namespace rbi::output
