/*
 * Reads and edits a .rels part held as XML text, and maps between part paths, their relationship
 * files and the directories that relative targets start from.
 */
#include "output/xlsx/relationships.h"

#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/xmltag.h"

#include <QDir>
#include <QXmlStreamReader>

namespace rbi::output::xlsx {

QVector<Relationship> RelationshipsPart::relationships() const
{
    QVector<Relationship> relationships;
    QXmlStreamReader reader(m_xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // The element is matched by its local name, so any namespace prefix is ignored.
        if (reader.isStartElement() && reader.name() == u"Relationship") {
            const auto a = reader.attributes();
            relationships.append({a.value(QLatin1StringView("Id")).toString(),
                                  a.value(QLatin1StringView("Type")).toString(),
                                  a.value(QLatin1StringView("Target")).toString()});
        }
    }
    return relationships;
}

void RelationshipsPart::removeTargetsEndingWith(const QString &end)
{
    m_xml = withoutElements(m_xml, u"Relationship",
                            [&](const XmlTag &tag) { return tag.value(u"Target").endsWith(end); });
}

void RelationshipsPart::append(const Relationship &r)
{
    const auto attribute = [](const QString &text) { return QString::fromStdString(escapeXml(text, true)); };
    // The new element goes before the last "</", which is the closing tag of the root element.
    m_xml.insert(m_xml.lastIndexOf(u"</"),
                 QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                     .arg(attribute(r.id), attribute(r.type), attribute(r.target)));
}

QString resolvePart(const QString &baseDir, const QString &target)
{
    // A target starting with '/' is counted from the package root; otherwise it is relative to
    // baseDir. cleanPath resolves "..": base "xl/worksheets" with "../drawings/d1.xml" gives
    // "xl/drawings/d1.xml".
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + u'/' + target);
}

QString relsPathOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part with no slash gives
    // "_rels/name.rels".
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString dirOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString sourceDirOfRels(const QString &relsPath)
{
    // "xl/_rels/workbook.xml.rels" loses its file name and then "_rels", which leaves "xl"; the
    // root's "_rels/.rels" leaves an empty path.
    return dirOf(dirOf(relsPath));
}

} // namespace rbi::output::xlsx
