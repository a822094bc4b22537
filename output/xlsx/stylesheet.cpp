/*
 * Reads a styles part well enough to tell date styles apart and to add derived cell styles, then
 * writes it back. The constructor indexes the number formats by id and copies each cellXfs entry
 * along with its numFmtId and quotePrefix. variant() returns a style, cloning one with a date
 * format or a quote prefix when needed, and caches the answer. toXml() splices the grown cellXfs
 * and the added formats into the original bytes, or returns those bytes untouched when nothing was
 * added.
 */
#include "output/xlsx/stylesheet.h"

#include "data/error.h"
#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/xmltag.h"

#include <QRegularExpression>

namespace rbi::output::xlsx {

namespace {

const char kDateFormat[] = "dd/mm/yyyy";
const char kDateTimeFormat[] = "dd/mm/yyyy hh:mm";

// An attribute of the start tag of element, in whatever quotes and order.
QString attribute(QStringView element, const QString &name)
{
    // Only the start tag goes to XmlTag, so attributes of child elements are not picked up.
    return XmlTag(element.left(element.indexOf(u'>') + 1).toString()).value(name);
}

// Sets (or adds) attribute name="value" on the start tag of element.
std::string withAttribute(const std::string &element, const char *name, const std::string &value)
{
    const QString text = QString::fromStdString(element);
    // Everything after the start tag (children and end tag) is kept as it was.
    const qsizetype tagEnd = text.indexOf(u'>') + 1;
    XmlTag tag(text.left(tagEnd));
    tag.set(QString::fromLatin1(name), QString::fromStdString(value));
    return (tag.text() + text.mid(tagEnd)).toStdString();
}

} // namespace

StyleSheet::StyleSheet(const QByteArray &stylesXml)
    : m_xml(stylesXml)
{
    const QString text = QString::fromUtf8(stylesXml);
    static const QRegularExpression numFmt(QStringLiteral("<numFmt\\b[^>]*>"));
    for (auto it = numFmt.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        m_numFmts.insert(attribute(match.capturedView(), QStringLiteral("numFmtId")).toInt(),
                         attribute(match.capturedView(), QStringLiteral("formatCode")));
    }

    // Byte offsets of the whole cellXfs element, close tag included, so that toXml can replace it
    // in place.
    m_xfsStart = stylesXml.indexOf("<cellXfs");
    m_xfsEnd = stylesXml.indexOf("</cellXfs>", m_xfsStart);
    if (m_xfsStart < 0 || m_xfsEnd < 0)
        throw rbi::Error(QStringLiteral("La plantilla no tiene estilos de celda válidos."));
    m_xfsEnd += int(strlen("</cellXfs>"));
    const QString xfs = QString::fromUtf8(stylesXml.mid(m_xfsStart, m_xfsEnd - m_xfsStart));
    // Lazily matches each <xf>, whether empty or with children such as alignment;
    // DotMatchesEverything lets those children span lines.
    static const QRegularExpression xf(QStringLiteral("<xf\\b[^>]*?(/>|>.*?</xf>)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    for (auto it = xf.globalMatch(xfs); it.hasNext();) {
        const auto match = it.next();
        Xf entry;
        entry.xml = match.captured().toStdString();
        entry.numFmtId = attribute(match.capturedView(), QStringLiteral("numFmtId")).toInt();
        entry.quotePrefix = attribute(match.capturedView(), QStringLiteral("quotePrefix")) == u"1";
        m_xfs.append(entry);
    }
    if (m_xfs.isEmpty())
        m_xfs.append(Xf{"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>", 0, false});
    // The count before any clone; toXml compares against it to tell whether cellXfs changed.
    m_originalCount = int(m_xfs.size());
}

bool StyleSheet::isDateFormat(int id) const
{
    // Built-in format ids that show dates or times.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    const auto it = m_numFmts.constFind(id);
    if (it == m_numFmts.constEnd())
        return false;
    // A date format uses d, m, y, h or s outside quoted text and [brackets].
    bool quoted = false;
    int bracket = 0;
    const QString &code = *it;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // Backslash escapes, _ padding and * fill each take the next character literally, so that
        // character is skipped.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++bracket;
        else if (!quoted && c == u']')
            --bracket;
        else if (!quoted && bracket == 0 && QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
        else if (!quoted && c == u';')
            break; // the first section decides
    }
    return false;
}

bool StyleSheet::isDateStyle(int style) const
{
    // Styles out of range are not dates.
    return style >= 0 && style < m_xfs.size() && isDateFormat(m_xfs[style].numFmtId);
}

int StyleSheet::addNumFmt(const QString &code)
{
    // A format with the same code is reused. A new id is 164 or one above the highest id in use,
    // whichever is larger: ids {164, 170} give 171.
    for (auto it = m_numFmts.constBegin(); it != m_numFmts.constEnd(); ++it)
        if (it.value() == code)
            return it.key();
    int id = 164;
    for (auto it = m_numFmts.constBegin(); it != m_numFmts.constEnd(); ++it)
        id = qMax(id, it.key() + 1);
    m_numFmts.insert(id, code);
    m_addedNumFmts.append({id, code});
    return id;
}

int StyleSheet::cloneXf(int style, int numFmtId, bool quotePrefix)
{
    Xf xf = m_xfs[style];
    if (numFmtId >= 0) {
        xf.xml = withAttribute(xf.xml, "numFmtId", std::to_string(numFmtId));
        xf.xml = withAttribute(xf.xml, "applyNumberFormat", "1");
        xf.numFmtId = numFmtId;
    }
    if (quotePrefix) {
        xf.xml = withAttribute(xf.xml, "quotePrefix", "1");
        xf.quotePrefix = true;
    }
    m_xfs.append(xf);
    return int(m_xfs.size() - 1);
}

int StyleSheet::variant(int style, Variant kind)
{
    if (style < 0 || style >= m_xfs.size())
        style = 0;
    // The cache key puts the style two bits up and the kind below it, so each style and kind is
    // resolved once.
    const quint64 key = (quint64(style) << 2) | quint64(kind);
    const auto it = m_variants.constFind(key);
    if (it != m_variants.constEnd())
        return *it;
    int result = style;
    switch (kind) {
    case Variant::Date:
    case Variant::DateTime:
        // A style that already shows dates is kept as it is; otherwise a copy gets dd/mm/yyyy or
        // dd/mm/yyyy hh:mm.
        if (!isDateFormat(m_xfs[style].numFmtId))
            result = cloneXf(
                style, addNumFmt(QString::fromLatin1(kind == Variant::Date ? kDateFormat : kDateTimeFormat)), false);
        break;
    case Variant::QuotePrefix:
        if (!m_xfs[style].quotePrefix)
            result = cloneXf(style, -1, true);
        break;
    }
    // The result is cached even when it is the style itself, so later calls skip the checks.
    m_variants.insert(key, result);
    return result;
}

QByteArray StyleSheet::toXml() const
{
    // Unchanged styles go back as the original bytes.
    if (m_xfs.size() == m_originalCount && m_addedNumFmts.isEmpty())
        return m_xml;
    // The original entries come first and clones after them, so existing style indexes keep
    // pointing at the same entries; count is rebuilt from the list.
    std::string xfs = "<cellXfs count=\"" + std::to_string(m_xfs.size()) + "\">";
    for (const Xf &xf : m_xfs)
        xfs += xf.xml;
    xfs += "</cellXfs>";
    // m_xfsStart and m_xfsEnd are offsets into the original bytes, so cellXfs is replaced before
    // any numFmts change moves them.
    QByteArray out = m_xml.left(m_xfsStart) + QByteArray::fromStdString(xfs) + m_xml.mid(m_xfsEnd);

    if (!m_addedNumFmts.isEmpty()) {
        QByteArray added;
        for (const auto &[id, code] : m_addedNumFmts)
            added += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\""
                + QByteArray::fromStdString(escapeXml(code, true)) + "\"/>";
        const qsizetype numFmtsEnd = out.indexOf("</numFmts>");
        if (numFmtsEnd >= 0) {
            out.insert(numFmtsEnd, added);
            static const QRegularExpression count(QStringLiteral("<numFmts\\b[^>]*>"));
            const QString text = QString::fromUtf8(out);
            const auto match = count.match(text);
            // The count covers every known format, both those read and those added.
            const int total = int(m_numFmts.size());
            QString tag = QStringLiteral("<numFmts count=\"%1\">").arg(total);
            out = (text.left(match.capturedStart()) + tag + text.mid(match.capturedEnd())).toUtf8();
        } else {
            // numFmts comes first inside styleSheet.
            const qsizetype rootEnd = out.indexOf('>', out.indexOf("<styleSheet")) + 1;
            // Here every format was added, so the count is just the added ones.
            out.insert(rootEnd,
                       "<numFmts count=\"" + QByteArray::number(m_addedNumFmts.size()) + "\">" + added + "</numFmts>");
        }
    }
    return out;
}

} // namespace rbi::output::xlsx
