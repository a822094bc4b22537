/*
 * Places report items on bands from declared lists instead of hand-computed millimetre positions.
 * A BandCursor holds one band and a running top edge: each placing method adds items through the
 * band's add helpers at that edge and then moves it down. Calls must therefore come in print
 * order, with fit() last to size the band. Caption lines read the LineGeometry, rows read the
 * column list, and rule, heading, memo and subReport work in either mode. standardPageHeading,
 * standardPageFooter and fillFilters build or fill the page frame that reports share.
 */
#include "output/band/bandlayout.h"

namespace rbi::output {

namespace {
// The "(" and "%)" around a percentage, and the space before them.
constexpr qreal kPercentGap = 4;
constexpr qreal kOpenWidth = 2;
constexpr qreal kCloseWidth = 8;
// The width given to a cell's suffix ("%").
constexpr qreal kSuffixWidth = 4;
} // namespace

BandCursor::BandCursor(Band &band, const LineGeometry &geometry, qreal top)
    : m_band(band)
    , m_geometry(geometry)
    , m_top(top)
{ }

// Column mode leaves m_geometry at its defaults, so rows without an explicit height use its 5 mm
// line height.
BandCursor::BandCursor(Band &band, const QList<BandColumn> &columns, qreal top, qreal left)
    : m_band(band)
    , m_columns(columns)
    , m_left(left)
    , m_top(top)
{ }

qreal BandCursor::lineRight() const
{
    return m_geometry.captionLeft + m_geometry.captionWidth + m_geometry.amountWidth + kPercentGap + kOpenWidth
        + m_geometry.percentWidth + kCloseWidth;
}

// With the default geometry the amount spans 112 to 152 mm, "(" starts at 156, the percent value
// at 158 and "%)" at 174, so the line ends at 182 mm.
TextItem *BandCursor::line(const BandLine &line)
{
    const LineGeometry &g = m_geometry;
    const QRectF captionAt(g.captionLeft, m_top, g.captionWidth, g.lineHeight);
    // A captionVariable takes over from the fixed caption; the cast gives both branches of the
    // conditional the common TextItem type.
    TextItem *caption = line.captionVariable.isEmpty()
        ? static_cast<TextItem *>(m_band.addLabel(line.caption, captionAt))
        : m_band.addVariable(line.captionVariable, captionAt);
    caption->setBold(line.bold);

    const qreal amountLeft = g.captionLeft + g.captionWidth;
    const QRectF amountAt(amountLeft, m_top, g.amountWidth, g.lineHeight);
    // A field wins over a variable; with neither, no amount item is made and null is returned,
    // though the caption still prints.
    TextItem *amount = nullptr;
    if (!line.field.isEmpty())
        amount = m_band.addField(line.field, amountAt, line.format);
    else if (!line.variable.isEmpty())
        amount = m_band.addVariable(line.variable, amountAt, line.format);
    if (amount) {
        amount->setAlignment(Qt::AlignRight);
        amount->setBold(line.bold);
    }

    if (!line.percentage.isEmpty()) {
        qreal x = amountLeft + g.amountWidth + kPercentGap;
        m_band.addLabel(QStringLiteral("("), {x, m_top, kOpenWidth, g.lineHeight});
        x += kOpenWidth;
        // The percentage value always uses kAmountFormat, whatever the line's own format is.
        auto *percent = m_band.addVariable(line.percentage, {x, m_top, g.percentWidth, g.lineHeight}, kAmountFormat);
        percent->setAlignment(Qt::AlignRight);
        x += g.percentWidth;
        m_band.addLabel(QStringLiteral("%)"), {x, m_top, kCloseWidth, g.lineHeight});
    }
    m_top += g.lineHeight;
    return amount;
}

void BandCursor::lines(const QList<BandLine> &lines)
{
    for (const BandLine &l : lines)
        line(l);
}

// Sums each earlier column's width plus its gap, starting from m_left; an index past the last
// column stops at the right edge including the final gap, and a negative index gives m_left.
qreal BandCursor::columnLeft(int column) const
{
    qreal x = m_left;
    for (int i = 0; i < column && i < m_columns.size(); ++i)
        x += m_columns.at(i).width + m_columns.at(i).gap;
    return x;
}

qreal BandCursor::columnWidth(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).width : 0;
}

QList<TextItem *> BandCursor::row(const QList<BandCell> &cells, qreal height)
{
    // A zero or negative height falls back to the geometry's line height.
    const qreal h = height > 0 ? height : m_geometry.lineHeight;
    QList<TextItem *> made;
    int column = 0;
    for (const BandCell &cell : cells) {
        // Cells beyond the last column are dropped, and fewer cells than columns leave the
        // remaining columns empty.
        if (column >= m_columns.size())
            break;
        // The span is clamped so a cell never runs past the last column: span 5 at column 1 of 3
        // becomes 2, and spans below 1 become 1.
        const int span = qBound(1, cell.span, int(m_columns.size()) - column);
        const BandColumn &col = m_columns.at(column);
        const qreal left = columnLeft(column);
        // The width covers the spanned columns and the gaps between them but not the gap after the
        // last one: for widths 20 and 60 with gaps of 1, a two-column cell at column 0 is 20 + 1 +
        // 60 = 81 mm.
        qreal width = columnLeft(column + span) - left - m_columns.at(column + span - 1).gap;
        // The column advances before the Skip test, so a skipped cell still uses up its columns.
        column += span;
        if (cell.kind == BandCell::Kind::Skip)
            continue;
        // A suffix takes 4 mm from the cell's right end and is printed there as a separate label.
        if (!cell.suffix.isEmpty())
            width -= kSuffixWidth;
        const QRectF at(left, m_top, width, h);
        // A cell's own format wins over its column's.
        const QString format = cell.format.isEmpty() ? col.format : cell.format;
        TextItem *item = nullptr;
        switch (cell.kind) {
        case BandCell::Kind::Skip:
            break;
        case BandCell::Kind::Label:
            item = m_band.addLabel(cell.text, at, cell.name);
            break;
        case BandCell::Kind::Field:
            item = m_band.addField(cell.text, at, format, cell.name);
            break;
        case BandCell::Kind::Sum:
        case BandCell::Kind::Count: {
            CalcField *calc = m_band.addCalc(cell.text, at, format, cell.name);
            // Sum and Count share a CalcField; only Count changes the function, so Sum keeps the
            // calc field's default.
            calc->setResetGroup(cell.resetGroup);
            if (cell.kind == BandCell::Kind::Count)
                calc->setFunction(CalcField::Function::Count);
            item = calc;
            break;
        }
        case BandCell::Kind::Variable:
            item = m_band.addVariable(cell.text, at, format);
            break;
        case BandCell::Kind::System:
            item = m_band.addSystem(cell.system, at, cell.name);
            // A system value keeps its own display format unless the cell or the column supplies
            // one.
            if (!format.isEmpty())
                item->setDisplayFormat(format);
            break;
        }
        if (!item)
            continue;
        // Size precedence is cell, then cursor, then column; when all three are 0 the item keeps
        // its default size.
        const qreal points = cell.fontSize > 0 ? cell.fontSize : m_fontSize > 0 ? m_fontSize : col.fontSize;
        // Alignment always comes from the column, and for a spanned cell from its first column.
        item->setAlignment(col.align);
        item->setBold(cell.bold);
        if (points > 0)
            item->setFontSize(points);
        made << item;
        if (!cell.suffix.isEmpty()) {
            Label *suffix = m_band.addLabel(cell.suffix, {left + width, m_top, kSuffixWidth, h});
            suffix->setBold(cell.bold);
            if (points > 0)
                suffix->setFontSize(points);
        }
    }
    // The cursor moves one row height even when every cell was skipped.
    m_top += h;
    return made;
}

QList<TextItem *> BandCursor::captions(const QStringList &captions, bool bold, qreal height)
{
    QList<BandCell> cells;
    // An empty caption becomes a Skip cell, leaving its column blank.
    for (const QString &caption : captions)
        cells << (caption.isEmpty() ? BandCell::skip() : BandCell::label(caption).inBold(bold));
    return row(cells, height);
}

LineItem *BandCursor::rule(const QString &name, qreal left, qreal width)
{
    // With no columns the defaults run from the band's left edge to the band width; in column mode
    // the rule runs from the first column's left to past the last column's gap.
    if (left < 0)
        left = m_columns.isEmpty() ? 0 : m_left;
    if (width < 0)
        width = m_columns.isEmpty() ? m_bandWidth - left : columnLeft(int(m_columns.size())) - left;
    // The rule is drawn half a millimetre below the cursor, which then moves down 2 mm.
    LineItem *line = m_band.addHorizontalLine(m_top + 0.5, left, width, name);
    m_top += 2;
    return line;
}

Label *BandCursor::heading(const QString &caption, qreal fontSize, qreal gapBefore, qreal height)
{
    m_top += gapBefore;
    Label *label = m_band.addLabel(caption, {0, m_top, m_bandWidth, height});
    label->setBold(true);
    label->setFontSize(fontSize);
    m_top += height;
    return label;
}

Memo *BandCursor::memo(const QString &name, qreal height, qreal width)
{
    Memo *memo = m_band.addMemo(name, {0, m_top, width < 0 ? m_bandWidth : width, height});
    m_top += height;
    return memo;
}

Memo *BandCursor::filters(qreal height)
{
    Memo *memo = this->memo(kFiltersMemo, height);
    memo->setFontSize(8);
    return memo;
}

SubReportItem *BandCursor::subReport(const QString &name, qreal height)
{
    SubReportItem *sub = m_band.addSubReport(name, {0, m_top, m_bandWidth, height});
    m_top += height;
    return sub;
}

// Example: a caption cursor that starts at 1 mm and places four 5 mm lines ends at 21 mm, so the
// band becomes 24 mm high.
void BandCursor::fit(qreal bottomPadding)
{
    m_band.setHeight(m_top + bottomPadding);
}

namespace {
// The lines of the standard heading (millimetres from the page header's top).
// The title takes half a millimetre per point (6 mm at 12 pt); the range and
// the filters follow it a millimetre apart.
constexpr qreal kCompanyTop = 0, kCompanyHeight = 7;
constexpr qreal kTitleTop = 8;
constexpr qreal kRangeHeight = 5;
constexpr qreal kFiltersHeight = 4;
// The stamp at the top right.
constexpr qreal kStampWidth = 60;
constexpr qreal kStampRow = 4;
constexpr qreal kStampCaption = 13;
// The filters at the left: the height of the block beside the centred lines.
constexpr qreal kLeftFiltersHeight = 18;
} // namespace

// Places each part at fixed offsets from the header's top and records in made.bottom where what
// follows should start.
PageHeadingItems standardPageHeading(BandReport &report, const PageHeading &h)
{
    Band &band = report.pageHeader();
    const qreal width = report.contentWidth();
    const qreal centreLeft = h.side;
    const qreal centreWidth = width - 2 * h.side;
    PageHeadingItems made;

    const QRectF companyAt(centreLeft, kCompanyTop, centreWidth, kCompanyHeight);
    // A company field wins over companyVariable; with neither, no company line is made.
    if (!h.company.isEmpty())
        made.company = band.addField(h.company, companyAt);
    else if (!h.companyVariable.isEmpty())
        made.company = band.addVariable(h.companyVariable, companyAt);
    if (made.company) {
        made.company->setAlignment(Qt::AlignHCenter);
        made.company->setBold(true);
        made.company->setFontSize(h.companySize);
    }
    // The title takes half a millimetre per point but at least 5 mm; at 12 pt it is 6 mm, so the
    // range starts at 15 mm and filters placed below start at 21 mm.
    const qreal titleHeight = qMax<qreal>(5, h.titleSize / 2);
    const qreal rangeTop = kTitleTop + titleHeight + 1;
    const qreal filtersTop = rangeTop + kRangeHeight + 1;
    if (!h.title.isEmpty()) {
        made.title = band.addLabel(h.title, {centreLeft, kTitleTop, centreWidth, titleHeight});
        made.title->setAlignment(Qt::AlignHCenter);
        made.title->setBold(true);
        made.title->setFontSize(h.titleSize);
    }
    // The bottom counts the title's slot even when no title is given.
    made.bottom = kTitleTop + titleHeight;
    if (!h.range.isEmpty()) {
        // The range label starts with an empty caption and is named h.range so the window can find
        // it and set its text.
        made.range = band.addLabel(QString(), {centreLeft, rangeTop, centreWidth, kRangeHeight}, h.range);
        made.range->setAlignment(Qt::AlignHCenter);
        made.bottom = rangeTop + kRangeHeight;
    }

    // The stamp keeps to its side when the heading has sides.
    const qreal stampWidth = h.side > 0 ? qMin(kStampWidth, h.side) : kStampWidth;
    // With a side of 40 the stamp is 40 mm wide; with no sides it is 60 mm, flush right.
    const qreal stampLeft = width - stampWidth;
    const auto stamp = [&](SystemField::Value what, qreal top, qreal left, qreal w) {
        SystemField *field = band.addSystem(what, {left, top, w, kStampRow});
        field->setFontSize(h.stampSize);
        return field;
    };
    switch (h.stamp) {
    case PageHeading::Stamp::None:
        break;
    case PageHeading::Stamp::Pages:
        stamp(SystemField::Value::PageNofM, kCompanyTop, stampLeft, stampWidth)->setAlignment(Qt::AlignRight);
        break;
    case PageHeading::Stamp::DateAndPages:
        stamp(SystemField::Value::PrintDateTime, kCompanyTop, stampLeft, stampWidth)->setAlignment(Qt::AlignRight);
        stamp(SystemField::Value::PageNofM, kCompanyTop + kStampRow + 0.5, stampLeft, stampWidth)
            ->setAlignment(Qt::AlignRight);
        break;
    case PageHeading::Stamp::Labelled: {
        // Three caption-value rows, the last on the title's line.
        const qreal captionLeft = width - h.side;
        // Captions start side millimetres from the right and take 13 mm; the values fill the rest,
        // and a negative width is raised to 0.
        const qreal valueLeft = captionLeft + kStampCaption;
        const qreal valueWidth = qMax<qreal>(0, width - valueLeft);
        const QList<std::pair<QString, SystemField::Value>> rows{
            {QStringLiteral("Fecha:"), SystemField::Value::PrintDate},
            {QStringLiteral("Hora:"), SystemField::Value::PrintTime},
            {QStringLiteral("Pagina:"), SystemField::Value::PageNumber}};
        // The rows are 4 mm apart, at 0, 4 and 8 mm, so the third lands on kTitleTop.
        const qreal step = (kTitleTop - kCompanyTop) / 2;
        for (int i = 0; i < rows.size(); ++i) {
            const qreal top = kCompanyTop + i * step;
            band.addLabel(rows.at(i).first, {captionLeft, top, kStampCaption - 1, kStampRow})->setFontSize(h.stampSize);
            stamp(rows.at(i).second, top, valueLeft, valueWidth);
        }
        break;
    }
    }

    if (!h.filters.isEmpty()) {
        if (h.filtersAt == PageHeading::FiltersAt::Left) {
            // Left filters sit at the top of the left side, 2 mm narrower than the side, and push
            // the bottom to at least 18 mm.
            made.filters = band.addMemo(h.filters, {0, 0, qMax<qreal>(0, h.side - 2), kLeftFiltersHeight});
            made.bottom = qMax(made.bottom, kLeftFiltersHeight);
        } else {
            made.filters = band.addMemo(h.filters, {0, filtersTop, width, kFiltersHeight});
            made.bottom = filtersTop + kFiltersHeight;
        }
        made.filters->setFontSize(h.filtersSize);
    }
    return made;
}

bool standardPageFooter(BandReport &report)
{
    Band &footer = report.pageFooter();
    // A footer that already holds items is left alone, so a report's own footer is never doubled.
    if (!footer.items().empty())
        return false;
    const qreal width = report.contentWidth();
    // Each stamp gets 90 mm; with a content width of 195.9 mm the page field starts at 105.9 mm.
    constexpr qreal half = 90;
    footer.addHorizontalLine(1, 0, width, QStringLiteral("linPiePagina"));
    SystemField *printed = footer.addSystem(SystemField::Value::PrintDateTime, {0, 2, half, 4},
                                            QStringLiteral("sysImpreso"));
    printed->setDisplayFormat(kPrintedFormat);
    printed->setFontSize(8);
    SystemField *page = footer.addSystem(SystemField::Value::PageNofM, {width - half, 2, half, 4},
                                         QStringLiteral("sysPagina"));
    page->setAlignment(Qt::AlignRight);
    page->setFontSize(8);
    // The footer is fixed at 7 mm, non-growing and visible, replacing any earlier setting of these
    // three.
    footer.setHeight(7);
    footer.setGrowing(false);
    footer.setVisible(true);
    return true;
}

bool fillFilters(BandReport &report, const QStringList &filters)
{
    // The memo is looked up by name across the report; a missing item or one that is not a Memo
    // returns false.
    auto *memo = report.itemAs<Memo>(kFiltersMemo);
    if (!memo)
        return false;
    // All filters go into one line joined by "; ", and wrapping is left to the memo.
    memo->setLines({filters.isEmpty() ? QStringLiteral("Sin filtros")
                                      : QStringLiteral("Filtros: ") + filters.join(QStringLiteral("; "))});
    return true;
}

} // namespace rbi::output
