/*
 * Edits the package's content-type list as plain text: overrides are dropped by the ending of
 * their part name, and new ones are inserted before the last closing tag.
 */
#include "output/xlsx/contenttypes.h"

#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/xmltag.h"

namespace rbi::output::xlsx {

void ContentTypesPart::removeOverridesEndingWith(const QString &end)
{
    m_xml = withoutElements(m_xml, u"Override",
                            [&](const XmlTag &tag) { return tag.value(u"PartName").endsWith(end); });
}

void ContentTypesPart::addOverride(const QString &partName, const QString &contentType)
{
    // The last closing tag is the root's, so the override becomes its last child; the part name is
    // escaped, the content type goes in as given.
    m_xml.insert(m_xml.lastIndexOf(u"</"),
                 QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                     .arg(QString::fromStdString(escapeXml(partName, true)), contentType));
}

} // namespace rbi::output::xlsx
