/*
 * Passes every ref attribute in a table part through the caller's translation and leaves tags
 * without ref, and all other text, as they were.
 */
#include "output/xlsx/tablepart.h"

#include "output/xlsx/xmltag.h"

namespace rbi::output::xlsx {

QByteArray TablePart::withAreas(const QByteArray &xml, const std::function<QString(QStringView)> &translate)
{
    return withEditedTags(QString::fromUtf8(xml), {},
                          [&](XmlTag &tag) {
                              if (tag.has(u"ref"))
                                  tag.set(u"ref", translate(tag.value(u"ref")));
                          })
        .toUtf8();
}

} // namespace rbi::output::xlsx
