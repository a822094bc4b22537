/*
 * Appends numbers and escaped text to a std::string that becomes spreadsheet XML, converting
 * UTF-16 to UTF-8 on the way and dropping characters XML 1.0 cannot hold. escapeXml wraps the same
 * escaping for one-off strings, and unescapeXml reverses the five named entities and numeric
 * character references. Every append writes straight into m_data, so the string returned by data()
 * grows in call order.
 */
#include "output/xlsx/xmlbuffer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace rbi::output::xlsx {

void XmlBuffer::appendInt(long long value)
{
    // 24 bytes hold the 20 characters of the most negative long long; to_chars writes no
    // terminator, so only the range up to result.ptr is appended.
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    m_data.append(text, result.ptr);
}

void XmlBuffer::appendDouble(double value)
{
    char text[32];
    // to_chars without a format gives the shortest text that reads back exactly and always uses
    // '.', whatever the system locale, as XML numbers need.
    auto result = std::to_chars(text, text + sizeof text, value);
    m_data.append(text, result.ptr);
}

// The Char production of XML 1.0: below 0x20 only tab, LF and CR; surrogates, U+FFFE and U+FFFF
// are excluded.
static inline bool xmlAllowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void XmlBuffer::appendEscaped(QStringView text, bool attribute)
{
    // Written through a pointer into room for the longest outcome (six
    // bytes a unit: "&quot;"), then trimmed: every cell's text passes here.
    const size_t start = m_data.size();
    m_data.resize(start + size_t(text.size()) * 6);
    // The pointer is taken after the resize, which may move the storage; nothing may append to
    // m_data until the final resize.
    char *o = m_data.data() + start;
    const auto put = [&o](const char *entity, size_t length) {
        memcpy(o, entity, length);
        o += length;
    };
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case '&':
                put("&amp;", 5);
                continue;
            case '<':
                put("&lt;", 4);
                continue;
            case '>':
                put("&gt;", 4);
                continue;
            case '"':
                if (attribute) {
                    put("&quot;", 6);
                    continue;
                }
                break;
            // In attributes, line breaks and tabs become character references so that parsers do
            // not normalise them to spaces; in element text they pass as they are.
            case '\n':
            case '\r':
            case '\t':
                if (attribute) {
                    if (c == '\t')
                        put("&#9;", 4);
                    else
                        put(c == '\n' ? "&#10;" : "&#13;", 5);
                    continue;
                }
                break;
            default:
                break;
            }
            // Other control characters below 0x20 are dropped without a trace.
            if (xmlAllowed(c))
                *o++ = char(c);
            continue;
        }
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. A lone surrogate of either kind becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (p < end && *p >= 0xDC00 && *p <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            else
                c = 0xFFFD;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // Drops U+FFFE and U+FFFF, which xmlAllowed excludes.
        if (!xmlAllowed(c))
            continue;
        // UTF-8 encoding by range: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    // Trims the unused room: the new size is the distance of o from the buffer start.
    m_data.resize(size_t(o - m_data.data()));
}

void XmlBuffer::appendEscapedUtf8(std::string_view text, bool attribute)
{
    // Bytes from 0x80 up pass unchanged, so multibyte UTF-8 sequences are kept as given and not
    // checked.
    for (char c : text) {
        switch (c) {
        case '&':
            m_data.append("&amp;");
            break;
        case '<':
            m_data.append("&lt;");
            break;
        case '>':
            m_data.append("&gt;");
            break;
        case '"':
            if (attribute)
                m_data.append("&quot;");
            else
                m_data.push_back(c);
            break;
        default:
            // Control bytes below 0x20 other than LF, CR and tab are dropped.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\r' || c == '\t')
                m_data.push_back(c);
        }
    }
}

std::string escapeXml(QStringView text, bool attribute)
{
    XmlBuffer buffer;
    buffer.appendEscaped(text, attribute);
    // The non-const data() returns a reference to the member, so moving from it hands the string
    // to the caller without copying.
    return std::move(buffer.data());
}

QString unescapeXml(QStringView text)
{
    // Text without '&' needs no decoding and is returned as a copy.
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        // The reference runs to the next ';' after the '&': in "a & b; c" the candidate " b" is
        // unknown, so the '&' is kept and scanning goes on with the following space.
        const qsizetype semi = text.indexOf(u';', i);
        if (semi < 0) {
            out += text[i];
            continue;
        }
        const QStringView entity = text.mid(i + 1, semi - i - 1);
        if (entity == u"amp")
            out += u'&';
        else if (entity == u"lt")
            out += u'<';
        else if (entity == u"gt")
            out += u'>';
        else if (entity == u"quot")
            out += u'"';
        else if (entity == u"apos")
            out += u'\'';
        else if (entity.startsWith(u'#')) {
            bool ok = false;
            // "#x41" is read as hexadecimal and "#65" as decimal; both give 'A'. A number that
            // does not parse leaves the '&' as literal text.
            const uint code = entity.startsWith(u"#x") ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
            if (!ok) {
                out += text[i];
                continue;
            }
            const char32_t cp = code;
            out += QString::fromUcs4(&cp, 1);
        } else {
            out += text[i];
            continue;
        }
        // Jumps to the ';'; the loop's increment then moves past it.
        i = semi;
    }
    return out;
}

} // namespace rbi::output::xlsx
