#pragma once
// RenderedReport: a laid-out report, page by page, as positioned texts,
// lines and shapes in millimetres from the paper's top-left corner. It is
// what the preview shows and what printing and PDF export draw, so all of
// them show the same pages. Texts hold already-wrapped single lines.

#include "output/band/pagesetup.h"
#include "output/band/textitem.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

namespace rbi::output {

struct PageElement {
    enum class Type { Text, Line, Rectangle, RoundedRectangle, Ellipse };
    Type type = Type::Text;
    QRectF rect; // text box or shape; for a line, its two ends are topLeft/bottomRight
    QString text;
    QFont font; // point size in typographic points
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black; // text or outline
    QColor fill; // shapes; invalid: none
    qreal penWidth = 0.75; // points
    TextItem::PageToken token = TextItem::PageToken::None;
    qreal textWidth = -1; // the text's width in mm as the layout measured it; -1: not measured
};

struct RenderedPage {
    QList<PageElement> elements;
};

class RenderedReport {
public:
    PageSetup pageSetup;
    QString title;
    QList<RenderedPage> pages;
    // The report's page count when its pages went elsewhere as they were
    // laid out (a PageSink); -1: the pages above are the whole report.
    int totalPages = -1;

    int pageCount() const { return totalPages >= 0 ? totalPages : int(pages.size()); }
    // The text of an element as printed on page `pageIndex` (0-based).
    QString elementText(const PageElement &element, int pageIndex) const;
    // The same for a report of pageCount pages.
    static QString elementText(const PageElement &element, int pageIndex, int pageCount);
};

// Takes a report's pages one by one, in order, as they are laid out.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void takePage(RenderedPage &&page) = 0;
};

} // namespace rbi::output
