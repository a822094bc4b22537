/*
 * Writes the XML of worksheet rows and cells into an XmlBuffer. beginRow formats the row number
 * once into m_row, and every later openCell joins that text with the column letters to form the
 * cell's reference, so beginRow must come before the row's cells. writeCell chooses by template
 * cell kind. A text cell with a single part goes through writeValue, which keeps the value's type.
 * Several parts are joined into one inline string through displayText. Dates and quote-prefixed
 * texts get their formats by swapping the cell's style for a StyleSheet variant.
 */
#include "output/xlsx/cellwriter.h"

#include "output/xlsx/cellref.h"
#include "output/xlsx/formula.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace rbi::output::xlsx {

namespace {

// The letters of every column, worked out by the compiler: a table built at
// run time cost every report a millisecond, most of it for columns no sheet
// reaches.
struct ColumnName {
    char text[3];
    unsigned char size;
};

constexpr auto kColumnNames = [] {
    std::array<ColumnName, kMaxColumns + 1> table{};
    // Index 0 stays empty so the table can be indexed by the 1-based column directly. For example,
    // 28 fills reversed with "BA", which is stored as "AB" with size 2.
    for (int column = 1; column <= kMaxColumns; ++column) {
        char reversed[3] = {};
        int size = 0;
        for (int rest = column; rest > 0; rest = (rest - 1) / 26)
            reversed[size++] = char('A' + (rest - 1) % 26);
        for (int i = 0; i < size; ++i)
            table[size_t(column)].text[i] = reversed[size - 1 - i];
        table[size_t(column)].size = static_cast<unsigned char>(size);
    }
    return table;
}();

// There is no bounds check, so column must lie between 1 and kMaxColumns.
std::string_view letters(int column)
{
    const ColumnName &name = kColumnNames[size_t(column)];
    return {name.text, name.size};
}

// Serial dates count days from this epoch: kEpoch.daysTo(1900-01-01) is 2, so that date is written
// as 2.
const QDate kEpoch(1899, 12, 30);

} // namespace

CellWriter::CellWriter(StyleSheet &styles, const QHash<QString, QVariant> &namedValues)
    : m_styles(styles)
    , m_namedValues(namedValues)
{ }

double CellWriter::serialDate(const QDateTime &dateTime)
{
    const double days = double(kEpoch.daysTo(dateTime.date()));
    // The time adds a fraction of a day: 18:00 adds 64800000 / 86400000 = 0.75.
    return days + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

QString CellWriter::displayText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight is shown as a date alone, matching the Date style that
        // writeValue picks for it.
        return dt.time().msecsSinceStartOfDay() == 0 ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                     : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits avoid the six-digit rounding of the default format.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

void CellWriter::beginRow(XmlBuffer &out, int row, const std::string &attributes)
{
    // Twelve chars hold the decimal text of any 32-bit int, including its sign.
    auto result = std::to_chars(m_row, m_row + sizeof m_row, row);
    m_rowLength = size_t(result.ptr - m_row);
    out.append("<row r=\"");
    out.append(std::string_view(m_row, m_rowLength));
    out.append('"');
    out.append(attributes);
    out.append('>');
}

void CellWriter::openCell(XmlBuffer &out, int column, int style)
{
    // Every cell carries its reference: readers that locate cells by it
    // (not only by their order in the row) read the sheet as well.
    out.append("<c r=\"");
    out.append(letters(column));
    out.append(std::string_view(m_row, m_rowLength));
    out.append('"');
    // Style 0 is left out of the element.
    if (style > 0) {
        out.append(" s=\"");
        out.appendInt(style);
        out.append('"');
    }
}

void CellWriter::writeText(XmlBuffer &out, int column, int style, const QString &text)
{
    // An empty text with no style writes no cell at all. With a style it writes an empty cell that
    // keeps its borders and fill.
    if (text.isEmpty()) {
        if (style > 0) {
            openCell(out, column, style);
            out.append("/>");
        }
        return;
    }
    QStringView shown = text;
    if (text.startsWith(u'\'')) {
        // A leading apostrophe keeps a code as text (leading zeros): show the
        // code and mark the cell as quote-prefixed, as the spreadsheet does.
        shown = shown.mid(1);
        style = m_styles.variant(style, StyleSheet::Variant::QuotePrefix);
    }
    openCell(out, column, style);
    // Leading or trailing whitespace, or a line break, asks readers through xml:space to keep the
    // text exactly as written.
    const bool preserve = !shown.isEmpty()
        && (shown.front().isSpace() || shown.back().isSpace() || shown.contains(QChar(u'\n')));
    out.append(preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>");
    out.appendEscaped(shown);
    out.append("</t></is></c>");
}

void CellWriter::writeValue(XmlBuffer &out, int column, int style, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        break;
    case QMetaType::QString:
        writeText(out, column, style, *static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // A null integer variant falls through to the empty-cell case below instead of writing 0.
        if (value.isNull())
            break;
        openCell(out, column, style);
        out.append("><v>");
        out.appendInt(value.toLongLong());
        out.append("</v></c>");
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NaN and infinity have no numeric cell form, so they are written like null.
        if (value.isNull() || !std::isfinite(number))
            break;
        openCell(out, column, style);
        out.append("><v>");
        out.appendDouble(number);
        out.append("</v></c>");
        return;
    }
    case QMetaType::Bool:
        openCell(out, column, style);
        out.append(value.toBool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
        return;
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            break;
        openCell(out, column, m_styles.variant(style, StyleSheet::Variant::Date));
        out.append("><v>");
        // A date is written as a whole day count, and its style is switched to the Date variant so
        // it shows as a date.
        out.appendInt(kEpoch.daysTo(date));
        out.append("</v></c>");
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            break;
        // A date-time at midnight gets the plain Date format. Any other time gets the DateTime
        // format with the day fraction.
        const bool hasTime = dateTime.time().msecsSinceStartOfDay() != 0;
        openCell(out, column,
                 m_styles.variant(style, hasTime ? StyleSheet::Variant::DateTime : StyleSheet::Variant::Date));
        out.append("><v>");
        out.appendDouble(serialDate(dateTime));
        out.append("</v></c>");
        return;
    }
    case QMetaType::QByteArray:
        writeText(out, column, style, QString::fromUtf8(value.toByteArray()));
        return;
    default:
        writeText(out, column, style, value.toString());
        return;
    }
    // Null: an empty cell that keeps its borders and fill.
    if (style > 0) {
        openCell(out, column, style);
        out.append("/>");
    }
}

void CellWriter::writeCell(XmlBuffer &out, const TemplateCell &cell, const FieldValues &fields, RefWriter &refs,
                           bool blank)
{
    // For a band with no rows, only Fixed cells keep their content; every other kind is reduced to
    // its style.
    if (blank && cell.kind != TemplateCell::Fixed) {
        if (cell.style > 0) {
            openCell(out, cell.column, cell.style);
            out.append("/>");
        }
        return;
    }
    switch (cell.kind) {
    case TemplateCell::Fixed:
        openCell(out, cell.column, cell.style);
        // fixedXml is appended straight after the reference and style attributes, so it must carry
        // the rest of the element, closing tag included.
        out.append(cell.fixedXml);
        return;
    case TemplateCell::FormulaCell:
        openCell(out, cell.column, cell.style);
        out.append("><f>");
        cell.formula.write(out, refs);
        out.append("</f></c>");
        return;
    case TemplateCell::GroupHeader:
    case TemplateCell::GroupFooter:
        if (cell.style > 0) {
            openCell(out, cell.column, cell.style);
            out.append("/>");
        }
        return;
    case TemplateCell::Text:
        break;
    }
    const auto partValue = [&](const TextPart &part) -> QVariant {
        if (part.kind == TextPart::Named)
            return m_namedValues.value(part.text);
        if (part.kind == TextPart::Field)
            return fields.value(part);
        return part.text;
    };
    if (cell.parts.size() == 1) {
        const TextPart &part = cell.parts.first();
        if (part.kind == TextPart::Field) {
            // find gives the stored value without copying it. When the FieldValues keeps no such
            // value, value() is asked instead.
            if (const QVariant *value = fields.find(part)) {
                writeValue(out, cell.column, cell.style, *value);
                return;
            }
        }
        writeValue(out, cell.column, cell.style, partValue(part));
        return;
    }
    // Several parts make one text. For example, the literal "Total: " followed by a field holding
    // 12.5 gives "Total: 12.5", written as a string cell.
    QString text;
    for (const TextPart &part : cell.parts)
        text += displayText(partValue(part));
    writeText(out, cell.column, cell.style, text);
}

} // namespace rbi::output::xlsx
