/*
 * Exports the data set shown in a table view to an XLSX workbook, reading each row once and
 * keeping none of the result in memory. exportToXlsx writes each row as sheet XML through
 * CellWriter and compresses each sheet's rows into a spill file. It starts a new sheet whenever
 * the row limit is reached, and learns column widths and which numeric columns hold amounts along
 * the way. After the last row it builds the workbook, styles, content types and relationships,
 * plus one compressed head and one tail per sheet. Their bytes and CRCs are joined with the
 * spilled rows into one zip entry per sheet, and the target is opened only at that point.
 */
#include "output/gridexport.h"

#include "data/atomicfile.h"
#include "data/error.h"
#include "data/progress.h"
#include "output/xlsx/cellref.h"
#include "output/xlsx/cellwriter.h"
#include "output/xlsx/deflater.h"
#include "output/xlsx/spillfile.h"
#include "output/xlsx/stylesheet.h"
#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/zipwriter.h"

#include <QHash>
#include <QHeaderView>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rbi::output {

using namespace rbi::output::xlsx;

namespace {

// The styles part: cell formats 0 general, 1 header, 2 amounts, then one
// format per numeric column, decided when every row has been written (see
// exportToXlsx), and last the heading's title.
QByteArray stylesXml(const QVector<bool> &amountColumns)
{
    // Fixed parts: a custom number format 164 (two decimals with thousands separators), fonts for
    // body, white bold header and 14 pt bold title, the none and gray125 fills plus the header's
    // solid fill at index 2, and a thin top and bottom border used by the header.
    QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
          "<fonts count=\"3\"><font><sz val=\"10\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
          "<font><b/><sz val=\"10\"/><color rgb=\"FFFFFFFF\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
          "<font><b/><sz val=\"14\"/><color rgb=\"FF1F3864\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
          "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF1F3864\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
          "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
          "<border><left/><right/><top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    // The count covers the three fixed formats, one format per column and the title: with 5
    // columns it is 4 + 5 = 9.
    xml += "<cellXfs count=\"" + QByteArray::number(4 + amountColumns.size()) + "\">";
    xml += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" applyAlignment=\"1\">"
           "<alignment horizontal=\"center\" vertical=\"center\"/></xf>"
           "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    // Column c's format lands at index 3 + c, which is the style id exportToXlsx writes for that
    // column's cells, so this order must not change.
    for (const bool amount : amountColumns)
        xml += amount
            ? "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
            : "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    // The title of the heading (after the columns' formats).
    xml += "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>";
    xml += "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
    return xml;
}

// Package root relationship that points at the workbook part.
const char kRootRels[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>";

// One override per sheet part, sheet1 to sheetN; these names must match the zip entries and the
// targets written by workbookRels.
QByteArray contentTypes(int sheets)
{
    QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (int i = 1; i <= sheets; ++i)
        xml += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(i)
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    xml += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "</Types>";
    return xml;
}

// Sheets take ids rId1 to rIdN, matching the r:id values in the workbook's sheet list; the styles
// part takes the next id, rId(N+1), so the two cannot collide.
QByteArray workbookRels(int sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= sheets; ++i)
        xml += "<Relationship Id=\"rId" + QByteArray::number(i)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet"
            + QByteArray::number(i) + ".xml\"/>";
    xml += "<Relationship Id=\"rId" + QByteArray::number(sheets + 1)
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
          "</Relationships>";
    return xml;
}

// Indexes into cellXfs as stylesXml lays it out; the title format comes after the column formats,
// at kFirstColumnStyle + columnCount.
constexpr int kHeaderStyle = 1;
constexpr int kAmountStyle = 2;
constexpr int kFirstColumnStyle = 3;

// Counts decimal digits, giving 1 for zero: 12345 gives 5.
int digitCount(quint64 n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The width a value needs, in characters, as the spreadsheet shows it.
int shownLength(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double a = qAbs(value.toDouble());
        // Below 1e18 the rounded value fits a quint64 and its digits are counted directly; larger
        // values are counted from their fixed-point text instead.
        const int digits = a < 1e18 ? digitCount(quint64(std::llround(a))) : int(QString::number(a, 'f', 0).size());
        // One separator per three digits plus 4 more: 1234567.891 rounds to 1234568, which has 7
        // digits, so 7 + 2 + 4 = 13.
        return digits + (digits - 1) / 3 + 4;
    }
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qlonglong n = value.toLongLong();
        // Negating the most negative value would overflow, so the magnitude is computed as -(n +
        // 1) + 1 in unsigned arithmetic; the sign adds one character: -42 gives 2 + 1 = 3.
        return digitCount(n < 0 ? quint64(-(n + 1)) + 1 : quint64(n)) + (n < 0 ? 1 : 0);
    }
    case QMetaType::QString:
        // Reads the string inside the variant without converting it.
        return int(static_cast<const QString *>(value.constData())->size());
    case QMetaType::QDate:
        return 10;
    case QMetaType::QDateTime:
        return 16;
    case QMetaType::UnknownType:
        return 0;
    default:
        // Any other type is measured by the text the cell writer would show.
        return int(CellWriter::displayText(value).size());
    }
}

// The name of the n-th sheet (1-based): "Hoja1", "Hoja2"...
QString sheetName(int n)
{
    return QStringLiteral("Hoja%1").arg(n);
}

// The compressed data rows of one sheet, kept in the spill file.
struct SheetRows {
    // offset and length locate the sheet's compressed rows in the spill file; crc and rawSize
    // describe the uncompressed rows and are needed to combine them with the head and the tail.
    qint64 offset = 0;
    qint64 length = 0;
    quint32 crc = 0;
    quint64 rawSize = 0;
    int lastRow = 1; // the sheet's last row (the header row: no data)
};

} // namespace

ExportGrid::ExportGrid(QWidget *parent)
    : QTableView(parent)
{
    // Whole-row selection, alternating row colours, and rows as tall as the font plus 6 pixels.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

ExportGrid::~ExportGrid() = default;

void ExportGrid::setHeading(const QStringList &lines)
{
    m_heading = lines;
}

// The view switches to the new model before the previous model is deleted, so it never holds a
// deleted model.
void ExportGrid::setDataSet(rbi::data::DataSet *dataSet, const QVector<rbi::data::GridColumn> &columns)
{
    m_dataSet = dataSet;
    m_columns = columns;
    auto *model = new rbi::data::DataSetModel(dataSet, columns, this);
    setModel(model);
    delete m_model;
    m_model = model;
}

rbi::data::DataSet *ExportGrid::dataSet() const
{
    return m_dataSet;
}
const QVector<rbi::data::GridColumn> &ExportGrid::columns() const
{
    return m_columns;
}

void ExportGrid::setRowLimit(int rows)
{
    // Clamped to between 2 and kMaxRows, so a requested limit of 1 becomes 2.
    m_rowLimit = qBound(2, rows, kMaxRows);
}
int ExportGrid::rowLimit() const
{
    return m_rowLimit;
}
int ExportGrid::sheetCount() const
{
    return m_sheetCount;
}

QString ExportGrid::exportToXlsx(const QString &path)
{
    if (!m_dataSet)
        throw rbi::Error(QStringLiteral("La cuadrícula no tiene datos que exportar."));
    // Reset first so that, if the export throws, sheetCount() reports 0 rather than the previous
    // export's count.
    m_sheetCount = 0;
    // Created here, but opened only once every row has been read.
    rbi::data::AtomicFile target(path);
    rbi::data::DataSet &data = *m_dataSet;
    if (!data.isActive())
        data.open();
    // The rows to write, for the progress ("fila n de N"), when the data set keeps them.
    const qint64 rowsTotal = data.uniDirectional() ? -1 : data.recordCount();

    const int columnCount = int(m_columns.size());
    QVector<int> sourceColumns;
    QVector<rbi::data::ColumnType> types;
    QVector<int> widths;
    // Maps each grid column to its source column by field name and throws before any row is
    // written if one is missing; each width starts at the header's length plus 2.
    for (const rbi::data::GridColumn &column : std::as_const(m_columns)) {
        const int index = data.columnIndex(column.field);
        if (index < 0)
            throw rbi::Error(
                QStringLiteral("No se puede exportar: la consulta no tiene la columna \"%1\".").arg(column.field));
        sourceColumns.append(index);
        types.append(data.columnType(index));
        widths.append(int(column.header.size()) + 2);
    }
    // Every column has a cell format of its own. A numeric column's format is
    // decided once every row has been seen: the amount format when the column
    // is declared decimal or holds any non-integral value. (On SQLite, a
    // computed column takes its type from its first row, so an amount column
    // whose first row is 0 comes as an integer column.)
    QVector<bool> amount(columnCount);
    // Columns declared Float start as amounts; any other column can become one once a fractional
    // double shows up in it.
    for (int c = 0; c < columnCount; ++c)
        amount[c] = types[c] == rbi::data::ColumnType::Float;

    // Kept to tell declared amount columns, which already have the amount format, from those found
    // during the export, which need their format patched.
    const QVector<bool> declaredAmount = amount;
    // The style sheet starts with the declared formats; the writer may add formats after them, so
    // the column formats are later patched in place rather than regenerated.
    StyleSheet styleSheet{stylesXml(amount)};
    const QHash<QString, QVariant> noNamedValues;
    CellWriter cells(styleSheet, noNamedValues);

    // The rows stream from the data set into the spill file, compressed, one
    // sheet after another: nothing of the result is kept in memory. A
    // uniDirectional data set reads only the exported columns.
    if (data.uniDirectional()) {
        // A uniDirectional data set cannot be rewound: one whose record number is already past
        // zero is refused.
        if (data.recNo() > 0)
            throw rbi::Error(QStringLiteral("No se puede exportar: la consulta ya se leyó."));
        data.setColumnsRead(sourceColumns);
    } else {
        // Data sets that keep their rows are rewound so the export always starts at the first row.
        data.first();
    }
    SpillFile spill;
    std::vector<SheetRows> sheets;
    std::unique_ptr<Deflater> deflater;
    XmlBuffer buffer;
    // Passes the buffered XML to the current sheet's deflater and empties the buffer; it relies on
    // a sheet being open.
    const auto flush = [&] {
        deflater->write(buffer.data().data(), buffer.size());
        buffer.clear();
    };
    // Closes the sheet's deflate stream with finish(false), unlike the tail's finish(true),
    // because head, rows and tail are later joined in that order as one entry; it then records the
    // spilled span, CRC and raw size.
    const auto endSheet = [&] {
        flush();
        deflater->finish(false);
        SheetRows &sheet = sheets.back();
        sheet.length = spill.size() - sheet.offset;
        sheet.crc = deflater->crc();
        sheet.rawSize = deflater->rawSize();
        // Leaves no deflater open until beginSheet creates the next one.
        deflater.reset();
    };
    // The heading lines, a blank row, then the column headers.
    const int headerRow = m_heading.isEmpty() ? 1 : int(m_heading.size()) + 2;
    const int titleStyle = kFirstColumnStyle + columnCount;
    const auto beginSheet = [&] {
        sheets.push_back(SheetRows{});
        sheets.back().offset = spill.size();
        sheets.back().lastRow = headerRow;
        // Level 1 for the bulk rows, with the compressed bytes appended straight to the spill
        // file.
        deflater = std::make_unique<Deflater>(1, [&](const char *bytes, size_t size) { spill.append(bytes, size); });
        // Each sheet repeats the heading and the column headers; only the first heading line gets
        // the title format.
        for (int i = 0; i < m_heading.size(); ++i) {
            cells.beginRow(buffer, i + 1, {});
            cells.writeValue(buffer, 1, i == 0 ? titleStyle : 0, m_heading.at(i));
            cells.endRow(buffer);
        }
        cells.beginRow(buffer, headerRow, {});
        for (int c = 0; c < columnCount; ++c)
            cells.writeValue(buffer, c + 1, kHeaderStyle, m_columns[c].header);
        cells.endRow(buffer);
    };
    beginSheet();
    qint64 written = 0;
    int row = headerRow;
    while (!data.eof()) {
        // The limit is the highest row number a sheet reaches: with a limit of 100 and the header
        // on row 1, each sheet holds data rows 2 to 100, and the next row starts a new sheet.
        if (row >= m_rowLimit) {
            endSheet();
            beginSheet();
            row = headerRow;
        }
        ++row;
        cells.beginRow(buffer, row, {});
        for (int c = 0; c < columnCount; ++c) {
            QVariant value = data.value(sourceColumns[c]);
            const int type = value.typeId();
            // In a declared Float column, text that parses as a number is written as a number; a
            // finite double with a fractional part marks a column that is not yet an amount, and
            // NaN or infinity never does.
            if (type == QMetaType::QString && amount[c] && types[c] == rbi::data::ColumnType::Float) {
                bool ok = false;
                const double number = value.toString().toDouble(&ok);
                if (ok)
                    value = number;
            } else if (type == QMetaType::Double && !amount[c]) {
                const double number = value.toDouble();
                if (std::isfinite(number) && number != std::floor(number))
                    amount[c] = true;
            }
            // Every cell uses its column's own format, so patching that format later also reaches
            // rows that are already compressed and spilled.
            cells.writeValue(buffer, c + 1, kFirstColumnStyle + c, value);
            widths[c] = qMax(widths[c], shownLength(value) + 2);
        }
        cells.endRow(buffer);
        // Recorded per row, so the sheet's filter range and autoFilter end at its last data row.
        sheets.back().lastRow = row;
        ++written;
        // The report run gets its turn every few hundred rows; a cancelled
        // export stops before the file is touched.
        if (written % 250 == 0)
            rbi::data::checkCancelled(QStringLiteral("Escribiendo fila"), written, rowsTotal);
        // Compresses once more than 1 MiB of XML is buffered, which bounds memory however many
        // rows there are.
        if (buffer.size() > (1 << 20))
            flush();
        data.next();
    }
    // Always runs, so an empty data set still gives one sheet with the heading and column headers.
    endSheet();

    // qMax keeps the argument at 1 or more when there are no columns.
    const std::string lastColumn = columnLetters(qMax(columnCount, 1));
    const int sheetCount = int(sheets.size());
    QByteArray definedNames;
    QByteArray sheetList;
    // Each sheet gets a hidden filter range from the header row to its own last row across all
    // columns, plus print titles that repeat the header row; localSheetId counts from 0, while
    // sheet names and ids count from 1.
    for (int i = 0; i < sheetCount; ++i) {
        sheetList += "<sheet name=\"" + sheetName(i + 1).toUtf8() + "\" sheetId=\"" + QByteArray::number(i + 1)
            + "\" r:id=\"rId" + QByteArray::number(i + 1) + "\"/>";
        if (columnCount > 0) {
            definedNames += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + QByteArray::number(i)
                + "\" hidden=\"1\">" + sheetName(i + 1).toUtf8() + "!$A$" + QByteArray::number(headerRow) + ":$"
                + QByteArray::fromStdString(lastColumn) + "$" + QByteArray::number(sheets[size_t(i)].lastRow)
                + "</definedName>";
            // The column headers repeat at the top of every printed page.
            definedNames += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" + QByteArray::number(i) + "\">"
                + sheetName(i + 1).toUtf8() + "!$" + QByteArray::number(headerRow) + ":$"
                + QByteArray::number(headerRow) + "</definedName>";
        }
    }
    // The definedNames element is left out when it would be empty, which only happens with no
    // columns.
    const QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                "<sheets>"
        + sheetList + "</sheets>"
        + (definedNames.isEmpty() ? QByteArray() : "<definedNames>" + definedNames + "</definedNames>") + "</workbook>";

    // The head is the same for every sheet, so it is built and compressed once and reused in each
    // sheet's entry.
    XmlBuffer head;
    // Freezes the rows down to the header row: with the header on row 4, A5 is the top-left cell
    // of the lower pane and the selected cell.
    const std::string firstData = "A" + std::to_string(headerRow + 1);
    head.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>"
                "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"");
    head.appendInt(headerRow);
    head.append("\" topLeftCell=\"");
    head.append(firstData);
    head.append("\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"");
    head.append(firstData);
    head.append("\" sqref=\"");
    head.append(firstData);
    head.append("\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>");
    if (columnCount > 0) {
        head.append("<cols>");
        for (int c = 0; c < columnCount; ++c) {
            head.append("<col min=\"");
            head.appendInt(c + 1);
            head.append("\" max=\"");
            head.appendInt(c + 1);
            head.append("\" width=\"");
            // Each learned width is clamped to between 6 and 80 characters.
            head.appendInt(qBound(6, widths[c], 80));
            head.append("\" customWidth=\"1\"/>");
        }
        head.append("</cols>");
    }
    head.append("<sheetData>");
    QByteArray compressedHead;
    // Level 6 suits this small part; finish(false) lets the spilled rows follow it within the same
    // entry.
    Deflater headDeflater(6, [&](const char *bytes, size_t size) { compressedHead.append(bytes, qsizetype(size)); });
    headDeflater.write(head.data().data(), head.size());
    headDeflater.finish(false);

    // The styles part with each column's final format: the formats of the
    // columns found to hold amounts change from general to the amount format
    // (formats the writer added, such as dates, follow them unchanged).
    QByteArray styles = styleSheet.toXml();
    {
        static const QByteArray general = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
        static const QByteArray amountXf
            = "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
        // Walks the xf elements inside cellXfs, where the n-th one is format n. A column that
        // became an amount has its general xf swapped for the amount xf; declared amounts and
        // formats that are not exactly the general xf are left alone.
        qsizetype at = styles.indexOf("<cellXfs");
        for (int index = 0; at >= 0; ++index) {
            at = styles.indexOf("<xf ", at + 1);
            // Stops after the last column format, so the title format and any formats the writer
            // added are never touched.
            if (at < 0 || index >= kFirstColumnStyle + columnCount)
                break;
            const int c = index - kFirstColumnStyle;
            if (c >= 0 && amount[c] && !declaredAmount[c] && styles.mid(at, general.size()) == general)
                styles.replace(at, general.size(), amountXf);
        }
    }

    // The target is opened only now, after every row has been read and the styles are settled.
    target.open();
    ZipWriter zip(target);
    // Fixed parts go first, then one entry per sheet, whose CRC and sizes are known before its
    // bytes are written.
    zip.addFile(QStringLiteral("[Content_Types].xml"), contentTypes(sheetCount));
    zip.addFile(QStringLiteral("_rels/.rels"), kRootRels);
    zip.addFile(QStringLiteral("xl/workbook.xml"), workbook);
    zip.addFile(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels(sheetCount));
    zip.addFile(QStringLiteral("xl/styles.xml"), styles);
    for (int i = 0; i < sheetCount; ++i) {
        const SheetRows &sheet = sheets[size_t(i)];
        XmlBuffer tail;
        tail.append("</sheetData>");
        if (columnCount > 0) {
            tail.append("<autoFilter ref=\"A");
            tail.appendInt(headerRow);
            tail.append(":");
            tail.append(lastColumn);
            tail.appendInt(sheet.lastRow);
            tail.append("\"/>");
        }
        tail.append(
            "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
            "<pageSetup paperSize=\"1\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/></worksheet>");
        QByteArray compressedTail;
        Deflater tailDeflater(6,
                              [&](const char *bytes, size_t size) { compressedTail.append(bytes, qsizetype(size)); });
        tailDeflater.write(tail.data().data(), tail.size());
        tailDeflater.finish(true);

        // The entry's CRC covers head, rows and tail joined, and is combined from each piece's CRC
        // and raw length without reading the data again.
        quint32 crc = crc32Combine(headDeflater.crc(), sheet.crc, sheet.rawSize);
        crc = crc32Combine(crc, tailDeflater.crc(), tailDeflater.rawSize());
        // The compressed size is the sum of the three compressed pieces, and the uncompressed size
        // is the sum of their raw sizes.
        zip.beginEntry(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), crc,
                       quint64(compressedHead.size() + sheet.length + compressedTail.size()),
                       headDeflater.rawSize() + sheet.rawSize + tailDeflater.rawSize());
        zip.writeRaw(compressedHead.constData(), size_t(compressedHead.size()));
        // Copies the sheet's compressed rows from the spill file in chunks straight into the zip.
        spill.read(sheet.offset, sheet.length, [&](const char *bytes, size_t size) { zip.writeRaw(bytes, size); });
        zip.writeRaw(compressedTail.constData(), size_t(compressedTail.size()));
    }
    zip.finish();
    // The sheet count is stored only after the commit returns, so a failure here leaves it at 0.
    const QString writtenPath = target.commit();
    m_sheetCount = sheetCount;
    return writtenPath;
}

} // namespace rbi::output
