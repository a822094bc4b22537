#pragma once
// A growing byte buffer for writing spreadsheet XML quickly: raw text,
// numbers and escaped UTF-8 text straight from QString, without the
// allocations of a general XML writer. Characters XML cannot hold (control
// characters, lone surrogates) are dropped or replaced so the file stays
// well formed.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace rbi::output::xlsx {

class XmlBuffer {
public:
    void append(std::string_view raw) { m_data.append(raw); }
    void append(char c) { m_data.push_back(c); }
    void appendInt(long long value);
    // Shortest text that reads back as the same double.
    void appendDouble(double value);
    // Escapes & < > and, for attribute values, the double quote.
    void appendEscaped(QStringView text, bool attribute = false);
    void appendEscapedUtf8(std::string_view text, bool attribute = false);

    const std::string &data() const { return m_data; }
    std::string &data() { return m_data; }
    size_t size() const { return m_data.size(); }
    void clear() { m_data.clear(); }
    void reserve(size_t n) { m_data.reserve(n); }

private:
    std::string m_data;
};

// Escaped copies, for small pieces of XML built as text.
std::string escapeXml(QStringView text, bool attribute = false);
QString unescapeXml(QStringView text);

} // namespace rbi::output::xlsx
