/*
 * Locates elements in part XML by character offsets and edits start tags as plain text, so bytes
 * outside what is changed stay as written. xmlElements runs QXmlStreamReader over the text and
 * turns its offsets into spans; XmlTag splits one start tag into attribute offsets, and each set()
 * or remove() rescans them because the edit shifts every later offset. withoutElements and
 * withEditedTags tie the two together: they take spans from xmlElements, build an XmlTag from each
 * start tag and copy the text between spans.
 */
#include "output/xlsx/xmltag.h"

#include "output/xlsx/xmlbuffer.h"

#include <QXmlStreamReader>

namespace rbi::output::xlsx {

namespace {

// "r:id" gives "id"; a name without a colon is returned whole.
QStringView localPart(QStringView qualified)
{
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

QVector<XmlElementSpan> xmlElements(QStringView xml, QStringView localName, bool fragment)
{
    // The wrapper lets a fragment with several top-level elements parse as one document; shift,
    // the wrapper's 3 characters, is subtracted from every offset so spans refer to xml.
    static const QString wrapper = QStringLiteral("<r>");
    const qsizetype shift = fragment ? wrapper.size() : 0;
    const QString text = fragment ? wrapper + xml.toString() + QStringLiteral("</r>") : xml.toString();
    QXmlStreamReader reader(text);
    // Prefixes of extensions are often declared on an element outside the text.
    reader.setNamespaceProcessing(false);
    QVector<XmlElementSpan> found;
    QVector<bool> ended;
    QVector<qsizetype> stack; // indexes into found of the elements not yet ended, -1 for others
    // On malformed text readNext reports an error and atEnd() becomes true, so the loop also ends
    // there.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Only the very first start tag can be the wrapper; an element named r inside the
            // fragment is handled like any other.
            if (fragment && stack.isEmpty() && found.isEmpty() && reader.qualifiedName() == u"r") {
                stack.append(-1); // the wrapping element
                continue;
            }
            // After a StartElement the offset lies just past the '>' of the start tag, also for
            // "<a/>".
            const qsizetype tagEnd = reader.characterOffset();
            const QStringView name = localPart(reader.qualifiedName());
            if (localName.isEmpty() || name == localName) {
                XmlElementSpan span;
                // '<' is never part of an attribute value: the tag starts at the last one.
                span.start = text.lastIndexOf(u'<', tagEnd - 1) - shift;
                span.tagEnd = span.contentEnd = span.end = tagEnd - shift;
                // Taken from xml rather than text, so the view points into the caller's string and
                // stays valid after text is destroyed on return.
                span.localName = localPart(xml.mid(span.start + 1, reader.qualifiedName().size()));
                // stack holds found's index for matching elements and -1 for the rest, so each
                // EndElement pops exactly the element it closes.
                stack.append(found.size());
                found.append(span);
                ended.append(false);
            } else {
                stack.append(-1);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // An end tag with no open element left stops the search.
            if (stack.isEmpty())
                break;
            const qsizetype index = stack.takeLast();
            if (index < 0)
                continue;
            XmlElementSpan &span = found[index];
            const qsizetype end = reader.characterOffset() - shift;
            // For "<a/>" the reader reports the end at the same offset as the start, so end and
            // contentEnd stay at tagEnd. For <c r="A1"><v>1</v></c> the span is start 0, tagEnd
            // 10, contentEnd 18 (the '<' of "</c>") and end 22.
            if (end > span.tagEnd) {
                span.end = end;
                span.contentEnd = xml.lastIndexOf(u'<', end - 1);
            }
            ended[index] = true;
        }
    }
    // An element whose end was not reached is not reported.
    QVector<XmlElementSpan> complete;
    for (qsizetype i = 0; i < found.size(); ++i)
        if (ended[i])
            complete.append(found[i]);
    return complete;
}

XmlTag::XmlTag(QString text)
    : m_text(std::move(text))
{
    // Attribute offsets are parsed here and again after every change to m_text.
    scan();
}

void XmlTag::scan()
{
    m_attributes.clear();
    const qsizetype n = m_text.size();
    // Index 0 is '<'; the name runs to the first blank, '/' or '>'.
    qsizetype i = 1;
    while (i < n && !isBlank(m_text[i]) && m_text[i] != u'/' && m_text[i] != u'>')
        ++i;
    // With no attributes, m_attributesEnd is the end of the name, where set() inserts a new
    // attribute.
    m_nameEnd = m_attributesEnd = i;
    while (i < n) {
        const qsizetype blank = i;
        while (i < n && isBlank(m_text[i]))
            ++i;
        if (i >= n || m_text[i] == u'/' || m_text[i] == u'>')
            break;
        const qsizetype nameStart = i;
        while (i < n && !isBlank(m_text[i]) && m_text[i] != u'=')
            ++i;
        Attribute a;
        a.start = blank;
        a.qualifiedName = m_text.mid(nameStart, i - nameStart);
        // Blanks and '=' are skipped together; the next character is taken as the quote, whatever
        // it is.
        while (i < n && (isBlank(m_text[i]) || m_text[i] == u'='))
            ++i;
        if (i >= n)
            break;
        a.quote = m_text[i];
        a.valueStart = ++i;
        const qsizetype close = m_text.indexOf(a.quote, i);
        // An unclosed value ends the scan; attributes read before it are kept.
        if (close < 0)
            break;
        a.valueEnd = close;
        i = close + 1;
        // Advances only past complete attributes, so an inserted attribute never lands inside a
        // value.
        m_attributesEnd = i;
        m_attributes.append(a);
    }
}

QStringView XmlTag::localName() const
{
    return localPart(QStringView(m_text).mid(1, m_nameEnd - 1));
}

const XmlTag::Attribute *XmlTag::find(QStringView localName, bool prefixedOnly) const
{
    for (const Attribute &a : m_attributes) {
        const QStringView local = localPart(a.qualifiedName);
        // Namespace declarations are never matched: "xmlns:r" has local part "r", but its
        // qualified name starts with xmlns.
        if (local != localName || local.startsWith(u"xmlns") || a.qualifiedName.startsWith(u"xmlns"))
            continue;
        // Equal lengths mean no prefix: with prefixedOnly, "id" is passed over and "r:id" is
        // found.
        if (prefixedOnly && local.size() == a.qualifiedName.size())
            continue;
        return &a;
    }
    return nullptr;
}

bool XmlTag::has(QStringView localName) const
{
    return find(localName, false) != nullptr;
}

QString XmlTag::value(QStringView localName, bool prefixedOnly) const
{
    const Attribute *a = find(localName, prefixedOnly);
    // The value's offsets exclude the quotes; unescaping turns "&amp;" back into '&'.
    return a ? unescapeXml(QStringView(m_text).mid(a->valueStart, a->valueEnd - a->valueStart)) : QString();
}

void XmlTag::set(QStringView localName, const QString &value, bool prefixedOnly)
{
    // escapeXml escapes the double quote but not the apostrophe, so inside single quotes the
    // apostrophe is escaped here as well.
    QString escaped = QString::fromStdString(escapeXml(value, true));
    if (const Attribute *a = find(localName, prefixedOnly)) {
        if (a->quote == u'\'')
            escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
        m_text.replace(a->valueStart, a->valueEnd - a->valueStart, escaped);
    } else {
        // A new attribute always uses double quotes and the bare local name: <c r="A1"/> with
        // set("s", "3") becomes <c r="A1" s="3"/>.
        m_text.insert(m_attributesEnd,
                      QLatin1Char(' ') + localName.toString() + QStringLiteral("=\"") + escaped + QLatin1Char('"'));
    }
    // The replacement changed the length, so the stored offsets are stale until rescanned.
    scan();
}

void XmlTag::remove(QStringView localName)
{
    if (const Attribute *a = find(localName, false)) {
        // Removes from the blank before the name through the closing quote, so no double blank is
        // left behind.
        m_text.remove(a->start, a->valueEnd + 1 - a->start);
        scan();
    }
}

} // namespace rbi::output::xlsx

namespace rbi::output::xlsx {

QString withoutElements(QStringView xml, QStringView localName, const std::function<bool(const XmlTag &)> &drop)
{
    QString out;
    qsizetype at = 0;
    for (const XmlElementSpan &span : xmlElements(xml, localName)) {
        // A span starting before at lies inside an element already dropped and goes out with it.
        if (span.start < at || !drop(XmlTag(xml.mid(span.start, span.tagEnd - span.start).toString())))
            continue;
        out += xml.mid(at, span.start - at);
        at = span.end;
    }
    // at is still 0 only when nothing was dropped, and the text is returned as it was.
    if (at == 0)
        return xml.toString();
    out += xml.mid(at);
    return out;
}

QString withEditedTags(QStringView xml, QStringView localName, const std::function<void(XmlTag &)> &edit, bool fragment)
{
    QString out;
    qsizetype at = 0;
    for (const XmlElementSpan &span : xmlElements(xml, localName, fragment)) {
        XmlTag tag(xml.mid(span.start, span.tagEnd - span.start).toString());
        edit(tag);
        out += xml.mid(at, span.start - at);
        out += tag.text();
        // Copying resumes at tagEnd, so content and end tag are copied untouched; nested start
        // tags begin after tagEnd and are edited in their own turn.
        at = span.tagEnd;
    }
    out += xml.mid(at);
    return out;
}

} // namespace rbi::output::xlsx
