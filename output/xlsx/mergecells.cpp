/*
 * Reads the ref values out of a worksheet's mergeCell elements and builds a new <mergeCells>
 * element from a list of areas, with its count set to the size of the list.
 */
#include "output/xlsx/mergecells.h"

#include "output/xlsx/xmltag.h"

namespace rbi::output::xlsx {

QStringList MergeCellsPart::areas(QStringView block)
{
    QStringList areas;
    for (const XmlElementSpan &span : xmlElements(block, u"mergeCell")) {
        const XmlTag tag(block.mid(span.start, span.tagEnd - span.start).toString());
        const QString ref = tag.value(u"ref");
        // A mergeCell with no ref or an empty ref is dropped, so it never adds to the count.
        if (!ref.isEmpty())
            areas.append(ref);
    }
    return areas;
}

QString MergeCellsPart::element(const QStringList &areas)
{
    if (areas.isEmpty())
        return {};
    QString out = QStringLiteral("<mergeCells count=\"%1\">").arg(areas.size());
    for (const QString &ref : areas)
        out += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(ref);
    return out + QStringLiteral("</mergeCells>");
}

} // namespace rbi::output::xlsx
