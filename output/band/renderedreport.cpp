/*
 * Gives the text an element prints on its page: its own laid-out text, or the page number or count
 * it stands for.
 */
#include "output/band/renderedreport.h"

#include "output/band/systemfield.h"

namespace rbi::output {

QString RenderedReport::elementText(const PageElement &element, int pageIndex) const
{
    return elementText(element, pageIndex, pageCount());
}

QString RenderedReport::elementText(const PageElement &element, int pageIndex, int pageCount)
{
    if (element.token == TextItem::PageToken::None)
        return element.text;
    // The index is 0-based, so the first page (index 0) is passed as page 1.
    return SystemField::pageText(element.token, pageIndex + 1, pageCount);
}

} // namespace rbi::output
