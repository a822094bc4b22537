#pragma once
// Writes the cells of one output row: template cells with their fields
// filled in, and typed values (numbers as numbers, dates as serial dates
// with a date format, texts as inline strings, a leading apostrophe as the
// quote-prefix flag, null as an empty cell keeping its style).

#include "output/xlsx/sheettemplate.h"
#include "output/xlsx/stylesheet.h"
#include "output/xlsx/xmlbuffer.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

namespace rbi::output::xlsx {

class RefWriter;

// Supplies the values of ${dataset.column} fields for the row being written.
class FieldValues {
public:
    virtual ~FieldValues() = default;
    virtual QVariant value(const TextPart &part) const = 0;
    // The value where it is kept, when it is (no copy); null otherwise.
    virtual const QVariant *find(const TextPart &part) const
    {
        Q_UNUSED(part);
        return nullptr;
    }
};

class CellWriter {
public:
    CellWriter(StyleSheet &styles, const QHash<QString, QVariant> &namedValues);

    void beginRow(XmlBuffer &out, int row, const std::string &attributes);
    void endRow(XmlBuffer &out) { out.append("</row>"); }

    // blank: write the cell's style only (a band with no rows).
    void writeCell(XmlBuffer &out, const TemplateCell &cell, const FieldValues &fields, RefWriter &refs,
                   bool blank = false);
    void writeValue(XmlBuffer &out, int column, int style, const QVariant &value);

    // The text a value shows inside a longer text.
    static QString displayText(const QVariant &value);
    // Days since 1899-12-30, the spreadsheet's date serial.
    static double serialDate(const QDateTime &dateTime);

private:
    void openCell(XmlBuffer &out, int column, int style);
    void writeText(XmlBuffer &out, int column, int style, const QString &text);

    StyleSheet &m_styles;
    const QHash<QString, QVariant> &m_namedValues;
    char m_row[12] = {};
    size_t m_rowLength = 0;
};

} // namespace rbi::output::xlsx
