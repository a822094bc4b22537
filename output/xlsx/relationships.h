#pragma once
// A relationships part (_rels/*.rels) and the part names its targets stand
// for.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace rbi::output::xlsx {

struct Relationship {
    QString id, type, target;
};

class RelationshipsPart {
public:
    explicit RelationshipsPart(const QByteArray &xml)
        : m_xml(QString::fromUtf8(xml))
    { }

    QVector<Relationship> relationships() const;
    // Drops the relationships whose target ends with this text ("calcChain.xml").
    void removeTargetsEndingWith(const QString &end);
    void append(const Relationship &relationship);
    QByteArray toXml() const { return m_xml.toUtf8(); }

private:
    QString m_xml;
};

inline QVector<Relationship> parseRelationships(const QByteArray &xml)
{
    return RelationshipsPart(xml).relationships();
}

// A relationship target as a part name of the package.
QString resolvePart(const QString &baseDir, const QString &target);
// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsPathOf(const QString &part);
QString dirOf(const QString &part);
// The folder of the part a relationships part belongs to:
// "xl/drawings/_rels/drawing1.xml.rels" -> "xl/drawings".
QString sourceDirOfRels(const QString &relsPath);

} // namespace rbi::output::xlsx
