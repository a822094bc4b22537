#pragma once
// Finding elements in a part's XML and editing their start tags in place.
//
// The parts of a package may be written by any tool: attributes in any
// order, in single or double quotes, with extra attributes and namespace
// prefixes, elements empty or with an end tag. xmlElements() finds the
// elements with QXmlStreamReader; XmlTag reads and changes one start tag's
// attributes by their local name and leaves everything else of the text as
// it was, so that a part that needs no change is written back unchanged.

#include <QString>
#include <QStringView>
#include <QVector>

namespace rbi::output::xlsx {

// Where one element is in the text: its start tag is [start, tagEnd), the
// whole element [start, end) (end == tagEnd for an empty element written
// "<a/>"), its content [tagEnd, contentEnd).
struct XmlElementSpan {
    qsizetype start = 0, tagEnd = 0, contentEnd = 0, end = 0;
    QStringView localName; // of the text given, without prefix
};

// The elements of xml with this local name (every element when empty), in
// document order. A fragment (the tail of a worksheet after its rows) is
// read as the content of an element: what is not well formed ends the
// search there, as does an end tag without its start.
QVector<XmlElementSpan> xmlElements(QStringView xml, QStringView localName = {}, bool fragment = false);

class XmlTag {
public:
    // text: one start tag, "<" to ">".
    explicit XmlTag(QString text);

    QStringView localName() const;
    bool has(QStringView localName) const;
    // The attribute's value, unescaped; empty when absent. With
    // prefixedOnly, only an attribute with a namespace prefix ("r:id").
    QString value(QStringView localName, bool prefixedOnly = false) const;
    // Changes the value, keeping its quotes; an absent attribute is added
    // after the last one.
    void set(QStringView localName, const QString &value, bool prefixedOnly = false);
    void remove(QStringView localName);

    const QString &text() const { return m_text; }

private:
    struct Attribute {
        qsizetype start = 0; // the blank before the name
        qsizetype valueStart = 0, valueEnd = 0;
        QChar quote;
        QString qualifiedName;
    };
    void scan();
    const Attribute *find(QStringView localName, bool prefixedOnly) const;

    QString m_text;
    qsizetype m_nameEnd = 0;
    qsizetype m_attributesEnd = 0; // after the last attribute's closing quote
    QVector<Attribute> m_attributes;
};

} // namespace rbi::output::xlsx

#include <functional>

namespace rbi::output::xlsx {

// xml without the elements of this local name for which drop() is true.
QString withoutElements(QStringView xml, QStringView localName, const std::function<bool(const XmlTag &)> &drop);

// xml with the start tag of every element of this local name (every element
// when empty) passed through edit(), which changes the tag in place.
QString withEditedTags(QStringView xml, QStringView localName, const std::function<void(XmlTag &)> &edit,
                       bool fragment = false);

} // namespace rbi::output::xlsx
