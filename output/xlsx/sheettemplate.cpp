/*
 * Reads a template worksheet's XML into rows of classified cells, and reads the shared-strings
 * part. parseSheet keeps the bytes around the cell data as prefix and suffix, then streams
 * <sheetData> with QXmlStreamReader. Each cell becomes a formula, a group directive, a text with
 * ${...} fields or fixed XML, and parseSharedStrings supplies the text of t="s" cells. Cells of a
 * shared formula are rebuilt by shifting the formula of the group's first cell. Malformed input
 * ends in rbi::Error through unreadable().
 */
#include "output/xlsx/sheettemplate.h"

#include "data/error.h"
#include "output/xlsx/cellref.h"
#include "output/xlsx/xmlbuffer.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace rbi::output::xlsx {

namespace {

[[noreturn]] void unreadable(const QString &what)
{
    throw rbi::Error(QStringLiteral("La plantilla tiene una hoja que no se puede leer (%1).").arg(what));
}

// The text of an <is> or <si> element: its <t> pieces joined.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    // The element's own name is the stop mark, so the same loop reads both <is> and <si>; phonetic
    // runs are skipped so their <t> text does not join the visible text.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isStartElement() && (xml.name() == u"rPh" || xml.name() == u"phoneticPr"))
            xml.skipCurrentElement();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

bool isDirective(const QString &text, bool *footer, QString *dataSet, QString *column)
{
    // Matches "#grupo ds.col" or "#pie ds.col" in any case, with blanks around it; e.g. "  #PIE
    // Ventas.Total " gives footer true, data set "ventas", column "Total".
    static const QRegularExpression directive(QStringLiteral("^\\s*#(grupo|pie)\\s+([A-Za-z_][\\w]*)\\.([\\w]+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::UseUnicodePropertiesOption);
    const auto match = directive.match(text);
    if (!match.hasMatch())
        return false;
    *footer = match.captured(1).compare(u"pie", Qt::CaseInsensitive) == 0;
    *dataSet = match.captured(2).toLower();
    *column = match.captured(3);
    return true;
}

} // namespace

QVector<TextPart> parseTextParts(const QString &text)
{
    // An empty text yields no parts.
    QVector<TextPart> parts;
    qsizetype i = 0;
    while (i < text.size()) {
        // A "${" with no "}" after it ends the scan: the rest, "${" included, stays literal text.
        const qsizetype open = text.indexOf(u"${", i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 2);
        if (open < 0 || close < 0) {
            parts.append(TextPart{TextPart::Literal, text.mid(i), {}, {}, -1});
            break;
        }
        if (open > i)
            parts.append(TextPart{TextPart::Literal, text.mid(i, open - i), {}, {}, -1});
        const QString inner = text.mid(open + 2, close - open - 2).trimmed();
        // With dot > 0, "${ Ventas.Total }" gives data set "ventas" and column "Total"; no dot, or
        // a leading dot, makes a Named part, e.g. "${Fecha}" gives "fecha". Only the first dot
        // splits, so "a.b.c" has column "b.c".
        const qsizetype dot = inner.indexOf(u'.');
        if (dot > 0)
            parts.append(TextPart{TextPart::Field, {}, inner.left(dot).toLower(), inner.mid(dot + 1), -1});
        else
            parts.append(TextPart{TextPart::Named, inner.toLower(), {}, {}, -1});
        i = close + 1;
    }
    return parts;
}

QStringList parseSharedStrings(const QByteArray &data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.append(readRichText(xml));
    }
    if (xml.hasError())
        unreadable(QStringLiteral("textos compartidos: %1").arg(xml.errorString()));
    return strings;
}

SheetTemplate parseSheet(const QByteArray &data, int sheetIndex, const QStringList &sheetNames,
                         const QStringList &sharedStrings)
{
    SheetTemplate sheet;
    // Found by text search rather than XML parsing, so the bytes outside the cell data are kept
    // exactly as written.
    qsizetype dataStart = data.indexOf("<sheetData");
    if (dataStart < 0)
        unreadable(QStringLiteral("sin datos de celdas"));
    const qsizetype openEnd = data.indexOf('>', dataStart);
    // A self-closing <sheetData/> is split into an open tag and a close tag so that rows can be
    // written between prefix and suffix.
    const bool selfClosing = openEnd > 0 && data[openEnd - 1] == '/';
    qsizetype dataEnd;
    if (selfClosing) {
        sheet.prefix = data.left(dataStart) + "<sheetData>";
        sheet.suffix = "</sheetData>" + data.mid(openEnd + 1);
        dataEnd = openEnd + 1;
    } else {
        dataEnd = data.indexOf("</sheetData>", openEnd);
        if (dataEnd < 0)
            unreadable(QStringLiteral("datos de celdas incompletos"));
        sheet.prefix = data.left(openEnd + 1);
        sheet.suffix = data.mid(dataEnd);
        // dataEnd moves past the close tag so the reader below gets the whole sheetData element.
        dataEnd += qsizetype(strlen("</sheetData>"));
    }
    // The used range changes with the data; readers recompute it when absent.
    static const QRegularExpression dimension(QStringLiteral("<dimension\\b[^>]*/>"));
    sheet.prefix = QString::fromUtf8(sheet.prefix).remove(dimension).toUtf8();

    struct SharedMaster {
        Formula formula;
        int column, row;
    };
    // Keyed by the si attribute: holds the formula of the cell that carries a shared formula's
    // text, with its position, for the cells of the group after it.
    QHash<QString, SharedMaster> sharedFormulas;

    QXmlStreamReader xml(data.mid(dataStart, dataEnd - dataStart));
    xml.setNamespaceProcessing(false);
    int lastRow = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"row")
            continue;
        TemplateRow row;
        const auto attributes = xml.attributes();
        // A row without r follows the previous one; row numbers must strictly ascend and stay
        // within kMaxRows.
        row.row = attributes.hasAttribute(QLatin1StringView("r")) ? attributes.value(QLatin1StringView("r")).toInt()
                                                                  : lastRow + 1;
        if (row.row <= lastRow || row.row > kMaxRows)
            unreadable(QStringLiteral("filas desordenadas"));
        lastRow = row.row;
        for (const auto &attribute : attributes) {
            // r and spans are left out; the other attributes are kept, re-escaped, as text.
            if (attribute.qualifiedName() == u"r" || attribute.qualifiedName() == u"spans")
                continue;
            row.attributes += ' ' + attribute.qualifiedName().toString().toStdString() + "=\""
                + escapeXml(attribute.value(), true) + '"';
        }
        int lastColumn = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"row")
                break;
            if (!xml.isStartElement() || xml.name() != u"c")
                continue;
            TemplateCell cell;
            const auto cellAttributes = xml.attributes();
            int cellRow = row.row;
            if (cellAttributes.hasAttribute(QLatin1StringView("r"))) {
                if (!parseCell(cellAttributes.value(QLatin1StringView("r")), &cell.column, &cellRow))
                    unreadable(QStringLiteral("referencia de celda"));
            } else {
                // A cell without r takes the column after the previous cell in the row.
                cell.column = lastColumn + 1;
            }
            lastColumn = cell.column;
            cell.style = cellAttributes.value(QLatin1StringView("s")).toInt();
            const QString type = cellAttributes.value(QLatin1StringView("t")).toString();

            QString value;
            bool hasValue = false;
            QString formulaText;
            bool hasFormula = false;
            QString sharedIndex;
            QString sharedRef;
            bool isShared = false;
            // Reads the cell's children: the last v, is or f seen wins, and any other child is
            // skipped.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v") {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    value = readRichText(xml);
                    hasValue = true;
                } else if (xml.name() == u"f") {
                    const auto fa = xml.attributes();
                    isShared = fa.value(QLatin1StringView("t")) == u"shared";
                    sharedIndex = fa.value(QLatin1StringView("si")).toString();
                    sharedRef = fa.value(QLatin1StringView("ref")).toString();
                    formulaText = xml.readElementText();
                    hasFormula = true;
                } else {
                    xml.skipCurrentElement();
                }
            }

            if (hasFormula) {
                cell.kind = TemplateCell::FormulaCell;
                // A shared formula with empty text copies its master's formula, moved by its
                // offset from the master: master at C2 and this cell at C5 give a shift of 3 rows
                // and 0 columns.
                if (isShared && formulaText.isEmpty()) {
                    const auto master = sharedFormulas.constFind(sharedIndex);
                    if (master == sharedFormulas.constEnd())
                        unreadable(QStringLiteral("fórmula compartida sin origen"));
                    cell.formula = master->formula.shifted(row.row - master->row, cell.column - master->column);
                } else {
                    cell.formula = Formula::compile(formulaText, sheetIndex, sheetNames);
                    // A shared formula that has text is its group's master, stored for the cells
                    // that follow it.
                    if (isShared)
                        sharedFormulas.insert(sharedIndex, SharedMaster{cell.formula, cell.column, row.row});
                }
                // A formula that compiles to nothing falls through and is classified as a value
                // cell below.
                if (cell.formula.isEmpty())
                    cell.kind = TemplateCell::Fixed;
                else {
                    row.cells.append(cell);
                    continue;
                }
            }

            QString text;
            bool isText = false;
            if (type == u"s" && hasValue) {
                const int index = value.toInt();
                // An out-of-range index leaves the cell as non-text, so it is copied as a plain
                // value.
                if (index >= 0 && index < sharedStrings.size()) {
                    text = sharedStrings[index];
                    isText = true;
                }
            } else if ((type == u"inlineStr" || type == u"str") && hasValue) {
                text = value;
                isText = true;
            }
            bool footer = false;
            QString dataSet, column;
            // The directive check comes first, so a directive is never also read as a text with
            // fields.
            if (isText && isDirective(text, &footer, &dataSet, &column)) {
                cell.kind = footer ? TemplateCell::GroupFooter : TemplateCell::GroupHeader;
                cell.parts.append(TextPart{TextPart::Field, {}, dataSet, column, -1});
            } else if (isText && text.contains(u"${")) {
                cell.kind = TemplateCell::Text;
                cell.parts = parseTextParts(text);
            } else {
                cell.kind = TemplateCell::Fixed;
                if (!hasValue) {
                    // With no value the cell keeps only its style and closes as an empty element.
                    cell.fixedXml = "/>";
                } else if (type == u"inlineStr" || type == u"str") {
                    // str and inlineStr values both go back as inline strings, with xml:space
                    // keeping their blanks.
                    cell.fixedXml = " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + escapeXml(value)
                        + "</t></is></c>";
                } else {
                    // Number cells (no t, or t="n") need no type; other types keep theirs with the
                    // raw value, so a t="s" cell keeps its shared-string index.
                    cell.fixedXml = (type.isEmpty() || type == u"n" ? std::string()
                                                                    : " t=\"" + escapeXml(type, true) + '"')
                        + "><v>" + escapeXml(value) + "</v></c>";
                }
            }
            row.cells.append(cell);
        }
        sheet.rows.append(row);
    }
    // The reader stops at its first error, which is checked once the loop ends.
    if (xml.hasError())
        unreadable(xml.errorString());
    return sheet;
}

} // namespace rbi::output::xlsx
