#include "output/gridexport.h"

#include "data/error.h"
#include "data/progress.h"
#include "output/xlsx/cellref.h"
#include "output/xlsx/cellwriter.h"
#include "output/xlsx/deflater.h"
#include "output/xlsx/stylesheet.h"
#include "output/xlsx/targetfile.h"
#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/zipwriter.h"

#include <QHash>
#include <QHeaderView>

namespace rbi::output {

using namespace rbi::output::xlsx;

namespace {

// Cell formats: 0 general, 1 header, 2 amounts.
const char kStyles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"10\"/><color rgb=\"FFFFFFFF\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF1F3864\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
    "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    "<border><left/><right/><top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" applyAlignment=\"1\">"
    "<alignment horizontal=\"center\" vertical=\"center\"/></xf>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

const char kRootRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

const char kWorkbook[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
    "%1</workbook>";

const char kWorkbookRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

constexpr int kHeaderStyle = 1;
constexpr int kAmountStyle = 2;

// The width a value needs, in characters, as the spreadsheet shows it.
int shownLength(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const int digits = int(QString::number(qAbs(value.toDouble()), 'f', 0).size());
        return digits + (digits - 1) / 3 + 4;
    }
    case QMetaType::QDate:
        return 10;
    case QMetaType::QDateTime:
        return 16;
    default:
        return int(CellWriter::displayText(value).size());
    }
}

} // namespace

ExportGrid::ExportGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

ExportGrid::~ExportGrid() = default;

void ExportGrid::setDataSet(rbi::data::DataSet *dataSet, const QVector<rbi::data::GridColumn> &columns)
{
    m_dataSet = dataSet;
    m_columns = columns;
    auto *model = new rbi::data::DataSetModel(dataSet, columns, this);
    setModel(model);
    delete m_model;
    m_model = model;
}

rbi::data::DataSet *ExportGrid::dataSet() const { return m_dataSet; }
const QVector<rbi::data::GridColumn> &ExportGrid::columns() const { return m_columns; }

void ExportGrid::exportToXlsx(const QString &path)
{
    if (!m_dataSet)
        throw rbi::Error(QStringLiteral("La cuadrícula no tiene datos que exportar."));
    TargetFile target(path);
    rbi::data::DataSet &data = *m_dataSet;
    if (!data.isActive())
        data.open();

    QVector<int> sourceColumns;
    QVector<int> styles;
    QVector<int> widths;
    for (const rbi::data::GridColumn &column : std::as_const(m_columns)) {
        const int index = data.columnIndex(column.field);
        if (index < 0)
            throw rbi::Error(QStringLiteral("No se puede exportar: la consulta no tiene la columna \"%1\".").arg(column.field));
        sourceColumns.append(index);
        styles.append(data.columnType(index) == rbi::data::ColumnType::Float ? kAmountStyle : 0);
        widths.append(int(column.header.size()) + 2);
    }
    const int columnCount = int(m_columns.size());
    const int rowCount = data.recordCount();
    if (rowCount + 1 > kMaxRows)
        throw rbi::Error(QStringLiteral("El resultado no cabe en una hoja de cálculo: supera las %L1 filas.").arg(kMaxRows));

    StyleSheet styleSheet { QByteArray(kStyles) };
    const QHash<QString, QVariant> noNamedValues;
    CellWriter cells(styleSheet, noNamedValues);

    // The rows first (compressed as they are written), measuring the columns.
    QByteArray compressedRows;
    Deflater rowsDeflater(1, [&](const char *bytes, size_t size) { compressedRows.append(bytes, qsizetype(size)); });
    XmlBuffer buffer;
    cells.beginRow(buffer, 1, {});
    for (int c = 0; c < columnCount; ++c)
        cells.writeValue(buffer, c + 1, kHeaderStyle, m_columns[c].header);
    cells.endRow(buffer);
    for (int r = 0; r < rowCount; ++r) {
        cells.beginRow(buffer, r + 2, {});
        for (int c = 0; c < columnCount; ++c) {
            QVariant value = data.valueAt(r, sourceColumns[c]);
            if (value.typeId() == QMetaType::QString && styles[c] == kAmountStyle) {
                bool ok = false;
                const double number = value.toString().toDouble(&ok);
                if (ok)
                    value = number;
            }
            cells.writeValue(buffer, c + 1, styles[c], value);
            widths[c] = qMax(widths[c], shownLength(value) + 2);
        }
        cells.endRow(buffer);
        // The report run gets its turn every few hundred rows; a cancelled
        // export stops before the file is touched.
        if ((r + 1) % 250 == 0)
            rbi::data::checkCancelled(QStringLiteral("Escribiendo fila"), r + 1, rowCount);
        if (buffer.size() > (1 << 20)) {
            rowsDeflater.write(buffer.data().data(), buffer.size());
            buffer.clear();
        }
    }
    rowsDeflater.write(buffer.data().data(), buffer.size());
    rowsDeflater.finish(false);
    buffer.clear();

    const std::string lastColumn = columnLetters(qMax(columnCount, 1));
    XmlBuffer head;
    head.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/></sheetView></sheetViews>"
                "<sheetFormatPr defaultRowHeight=\"15\"/>");
    if (columnCount > 0) {
        head.append("<cols>");
        for (int c = 0; c < columnCount; ++c) {
            head.append("<col min=\"");
            head.appendInt(c + 1);
            head.append("\" max=\"");
            head.appendInt(c + 1);
            head.append("\" width=\"");
            head.appendInt(qBound(6, widths[c], 80));
            head.append("\" customWidth=\"1\"/>");
        }
        head.append("</cols>");
    }
    head.append("<sheetData>");
    XmlBuffer tail;
    tail.append("</sheetData>");
    if (columnCount > 0) {
        tail.append("<autoFilter ref=\"A1:");
        tail.append(lastColumn);
        tail.appendInt(rowCount + 1);
        tail.append("\"/>");
    }
    tail.append("<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                "<pageSetup orientation=\"landscape\"/></worksheet>");

    QByteArray compressedHead, compressedTail;
    Deflater headDeflater(6, [&](const char *bytes, size_t size) { compressedHead.append(bytes, qsizetype(size)); });
    headDeflater.write(head.data().data(), head.size());
    headDeflater.finish(false);
    Deflater tailDeflater(6, [&](const char *bytes, size_t size) { compressedTail.append(bytes, qsizetype(size)); });
    tailDeflater.write(tail.data().data(), tail.size());
    tailDeflater.finish(true);

    const QString filterName = columnCount > 0
        ? QStringLiteral("<definedNames><definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">Hoja1!$A$1:$%1$%2</definedName></definedNames>")
              .arg(QString::fromStdString(lastColumn)).arg(rowCount + 1)
        : QString();

    ZipWriter zip(target.open());
    zip.addFile(QStringLiteral("[Content_Types].xml"), kContentTypes);
    zip.addFile(QStringLiteral("_rels/.rels"), kRootRels);
    zip.addFile(QStringLiteral("xl/workbook.xml"), QString::fromLatin1(kWorkbook).arg(filterName).toUtf8());
    zip.addFile(QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels);
    zip.addFile(QStringLiteral("xl/styles.xml"), styleSheet.toXml());
    quint32 crc = crc32Combine(headDeflater.crc(), rowsDeflater.crc(), rowsDeflater.rawSize());
    crc = crc32Combine(crc, tailDeflater.crc(), tailDeflater.rawSize());
    zip.beginEntry(QStringLiteral("xl/worksheets/sheet1.xml"), crc,
                   quint64(compressedHead.size() + compressedRows.size() + compressedTail.size()),
                   headDeflater.rawSize() + rowsDeflater.rawSize() + tailDeflater.rawSize());
    zip.writeRaw(compressedHead.constData(), size_t(compressedHead.size()));
    zip.writeRaw(compressedRows.constData(), size_t(compressedRows.size()));
    zip.writeRaw(compressedTail.constData(), size_t(compressedTail.size()));
    zip.finish();
    target.commit();
}

} // namespace rbi::output
