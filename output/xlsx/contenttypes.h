#pragma once
// The package's [Content_Types].xml: the content type of each part.

#include <QByteArray>
#include <QString>

namespace rbi::output::xlsx {

class ContentTypesPart {
public:
    explicit ContentTypesPart(const QByteArray &xml)
        : m_xml(QString::fromUtf8(xml))
    { }

    // Drops the overrides of the parts whose name ends with this text.
    void removeOverridesEndingWith(const QString &end);
    // partName: the part's name in the package, without the leading '/'.
    void addOverride(const QString &partName, const QString &contentType);
    QByteArray toXml() const { return m_xml.toUtf8(); }

    static QString worksheetType()
    {
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    }

private:
    QString m_xml;
};

} // namespace rbi::output::xlsx
