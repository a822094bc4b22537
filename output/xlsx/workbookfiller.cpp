#include "output/xlsx/workbookfiller.h"

#include "data/error.h"
#include "output/xlsx/band.h"
#include "output/xlsx/bandfiller.h"
#include "output/xlsx/cellref.h"
#include "output/xlsx/cellwriter.h"
#include "output/xlsx/deflater.h"
#include "output/xlsx/rowsource.h"
#include "output/xlsx/sheetlayout.h"
#include "output/xlsx/sheettemplate.h"
#include "output/xlsx/spillfile.h"
#include "output/xlsx/stylesheet.h"
#include "output/xlsx/targetfile.h"
#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/zipreader.h"
#include "output/xlsx/zipwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <deque>
#include <map>
#include <set>

namespace rbi::output::xlsx {

namespace {

constexpr int kBandCompression = 1;   // rows: speed first (the default; see setRowCompression)
constexpr int kPartCompression = 6;

// One piece of a worksheet's compressed XML.
struct Piece {
    QByteArray memory;          // compressed bytes, or empty when in the spill file
    qint64 offset = 0, length = 0;
    bool raw = false;           // uncompressed XML with deferred-reference markers
    quint32 crc = 0;
    quint64 rawSize = 0;
};

struct Relationship {
    QString id, type, target;
};

QVector<Relationship> parseRelationships(const QByteArray &xml)
{
    QVector<Relationship> relationships;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"Relationship") {
            const auto a = reader.attributes();
            relationships.append({ a.value(QLatin1StringView("Id")).toString(), a.value(QLatin1StringView("Type")).toString(), a.value(QLatin1StringView("Target")).toString() });
        }
    }
    return relationships;
}

// A relationship target as a part name of the package.
QString resolvePart(const QString &baseDir, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + u'/' + target);
}

QString relsPathOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString dirOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

Piece compressPiece(const std::string &xml, bool finalPiece)
{
    Piece piece;
    Deflater deflater(kPartCompression, [&](const char *data, size_t size) { piece.memory.append(data, qsizetype(size)); });
    deflater.write(xml.data(), xml.size());
    deflater.finish(finalPiece);
    piece.crc = deflater.crc();
    piece.rawSize = deflater.rawSize();
    piece.length = piece.memory.size();
    return piece;
}

} // namespace

struct WorkbookFiller::Private {
    QString templatePath;
    QString templateName;
    const QHash<QString, QVariant> &namedValues;
    const QHash<QString, std::shared_ptr<RowSource>> &rowSources;

    QVector<ZipEntry> entries;
    QString workbookPath;
    QByteArray workbookXml;
    QString stylesPath;
    std::unique_ptr<StyleSheet> styles;
    QStringList sheetNames;
    std::vector<SheetTemplate> sheets;     // by sheet index; path empty for chart sheets
    std::deque<Band> bands;
    QVector<SheetLayout> layouts;
    QHash<QString, Band *> firstBandOf;    // data set -> its first band
    QHash<QString, QHash<QString, int>> columnsOf;   // data set -> lower-case column -> index
    std::map<const Band *, Piece> bandPieces;
    DeferredRefs deferred;
    std::unique_ptr<SpillFile> spill;
    QHash<QString, QString> tableSheets;   // table part -> sheet index (as text)
    int rowCompression = kBandCompression;
    int rowLimit = kMaxRows;

    Private(const QString &path, const QHash<QString, QVariant> &named,
            const QHash<QString, std::shared_ptr<RowSource>> &sources)
        : templatePath(path), templateName(QFileInfo(path).fileName()), namedValues(named), rowSources(sources)
    {
    }

    rbi::Error invalid(const QString &why) const
    {
        return rbi::Error(QStringLiteral("La plantilla \"%1\" no es válida: %2").arg(templateName, why));
    }

    QByteArray *part(const QString &name)
    {
        for (ZipEntry &entry : entries)
            if (entry.name == name)
                return &entry.data;
        return nullptr;
    }

    void load();
    void findBands();
    void resolveFields();
    void fillBands();
    void write(TargetFile &target);

    // --- rewriting parts that refer to rows ---
    std::vector<Piece> assembleSheet(int sheetIndex);
    QString rewriteSuffix(int sheetIndex, const QString &suffix);
    QString translateAreaList(int sheetIndex, QStringView list);
    QString translateFormulaText(int sheetIndex, QStringView escaped, RefWriter &writer);
    QString rewriteWorkbook();
    QByteArray rewriteTable(int sheetIndex, const QByteArray &xml);
    QString substituteNamedValues(const QString &text) const;
    void mapArea(int sheetIndex, Area &area) const;
};

// Values of ${dataset.column} outside a band: the data set's first row.
class FirstRowFields : public FieldValues {
public:
    explicit FirstRowFields(const QHash<QString, Band *> &bands) : m_bands(bands) {}
    QVariant value(const TextPart &part) const override
    {
        const Band *band = m_bands.value(part.dataSet);
        if (!band || !band->filled || part.columnIndex < 0 || size_t(part.columnIndex) >= band->firstValues.size())
            return {};
        return band->firstValues[size_t(part.columnIndex)];
    }

private:
    const QHash<QString, Band *> &m_bands;
};

WorkbookFiller::WorkbookFiller(const QString &templatePath, const QHash<QString, QVariant> &namedValues,
                               const QHash<QString, std::shared_ptr<RowSource>> &rowSources)
    : d(std::make_unique<Private>(templatePath, namedValues, rowSources))
{
}

WorkbookFiller::~WorkbookFiller() = default;

void WorkbookFiller::setRowCompression(int level) { d->rowCompression = qBound(1, level, 9); }
void WorkbookFiller::setRowLimit(int rows) { d->rowLimit = qBound(2, rows, kMaxRows); }

void WorkbookFiller::writeTo(const QString &targetPath)
{
    TargetFile target(targetPath);
    d->load();
    d->findBands();
    d->resolveFields();
    d->fillBands();
    d->write(target);
}

void WorkbookFiller::Private::load()
{
    entries = readZipPackage(templatePath);

    const QByteArray *rootRels = part(QStringLiteral("_rels/.rels"));
    if (rootRels) {
        for (const Relationship &r : parseRelationships(*rootRels))
            if (r.type.endsWith(u"/officeDocument"))
                workbookPath = resolvePart(QString(), r.target);
    }
    if (workbookPath.isEmpty())
        workbookPath = QStringLiteral("xl/workbook.xml");
    const QByteArray *workbook = part(workbookPath);
    if (!workbook)
        throw rbi::Error(QStringLiteral("La plantilla \"%1\" no es un libro de Excel (.xlsx) válido.").arg(templateName));
    workbookXml = *workbook;

    const QString workbookDir = dirOf(workbookPath);
    QHash<QString, QString> targets;
    QString sharedStringsPath;
    if (const QByteArray *rels = part(relsPathOf(workbookPath))) {
        for (const Relationship &r : parseRelationships(*rels)) {
            targets.insert(r.id, resolvePart(workbookDir, r.target));
            if (r.type.endsWith(u"/styles"))
                stylesPath = resolvePart(workbookDir, r.target);
            else if (r.type.endsWith(u"/sharedStrings"))
                sharedStringsPath = resolvePart(workbookDir, r.target);
        }
    }
    QStringList sharedStrings;
    if (const QByteArray *strings = part(sharedStringsPath))
        sharedStrings = parseSharedStrings(*strings);
    const QByteArray *stylesXml = part(stylesPath);
    if (!stylesXml)
        throw invalid(QStringLiteral("no tiene estilos."));
    styles = std::make_unique<StyleSheet>(*stylesXml);

    QStringList sheetPaths;
    QXmlStreamReader reader(workbookXml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"sheet") {
            const auto a = reader.attributes();
            sheetNames.append(a.value(QLatin1StringView("name")).toString());
            QString id;
            for (const auto &attribute : a)
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            sheetPaths.append(targets.value(id));
        }
    }
    if (sheetNames.isEmpty())
        throw invalid(QStringLiteral("no tiene hojas."));
    for (int i = 0; i < sheetNames.size(); ++i) {
        SheetTemplate sheet;
        const QByteArray *xml = part(sheetPaths[i]);
        if (xml && xml->contains("<sheetData")) {
            sheet = parseSheet(*xml, i, sheetNames, sharedStrings);
            sheet.path = sheetPaths[i];
            if (const QByteArray *rels = part(relsPathOf(sheet.path)))
                for (const Relationship &r : parseRelationships(*rels))
                    if (r.type.endsWith(u"/table"))
                        tableSheets.insert(resolvePart(dirOf(sheet.path), r.target), QString::number(i));
        }
        sheet.name = sheetNames[i];
        sheets.push_back(std::move(sheet));
    }
    layouts.resize(sheetNames.size());
}

void WorkbookFiller::Private::findBands()
{
    // Bands named by a defined name called like a data set.
    QHash<QString, QPair<int, QPair<int, int>>> namedBands;   // data set -> (sheet, rows)
    static const QRegularExpression definedName(QStringLiteral("<definedName\\b([^>]*)>(.*?)</definedName>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nameAttribute(QStringLiteral("\\sname=\"([^\"]*)\""));
    const QString workbookText = QString::fromUtf8(workbookXml);
    for (auto it = definedName.globalMatch(workbookText); it.hasNext();) {
        const auto match = it.next();
        const QString name = unescapeXml(nameAttribute.match(match.capturedView(1)).capturedView(1)).toLower();
        if (!rowSources.contains(name))
            continue;
        const Formula formula = Formula::compile(unescapeXml(match.capturedView(2)), -1, sheetNames);
        if (formula.refs().size() != 1 || formula.refs().first().sheet < 0)
            continue;
        const FormulaRef &ref = formula.refs().first();
        namedBands.insert(name, { ref.sheet, { qMin(ref.row1, ref.row2), qMax(ref.row1, ref.row2) } });
    }

    // Every data set the template names, with the rows that name it.
    for (int s = 0; s < int(sheets.size()); ++s) {
        std::map<QString, QPair<int, int>> spans;
        for (const TemplateRow &row : sheets[size_t(s)].rows)
            for (const TemplateCell &cell : row.cells)
                for (const TextPart &part : cell.parts) {
                    if (part.kind != TextPart::Field)
                        continue;
                    if (!rowSources.contains(part.dataSet))
                        throw rbi::Error(QStringLiteral("La plantilla \"%1\" usa el conjunto de datos \"%2\", que el reporte no proporciona.")
                                             .arg(templateName, part.dataSet));
                    auto it = spans.find(part.dataSet);
                    if (it == spans.end())
                        spans[part.dataSet] = { row.row, row.row };
                    else
                        it->second.second = row.row;
                }
        for (const auto &[dataSet, rows] : spans) {
            if (namedBands.contains(dataSet))
                continue;
            bands.push_back(Band {});
            Band &band = bands.back();
            band.sheet = s;
            band.dataSet = dataSet;
            band.first = rows.first;
            band.last = rows.second;
        }
    }
    for (auto it = namedBands.constBegin(); it != namedBands.constEnd(); ++it) {
        if (it->first >= int(sheets.size()) || sheets[size_t(it->first)].path.isEmpty())
            continue;
        bands.push_back(Band {});
        Band &band = bands.back();
        band.sheet = it->first;
        band.dataSet = it.key();
        band.first = it->second.first;
        band.last = it->second.second;
    }

    for (Band &band : bands) {
        band.source = rowSources.value(band.dataSet).get();
        analyzeBand(band, sheets[size_t(band.sheet)], templateName);
        SheetLayout &layout = layouts[band.sheet];
        for (const Band *other : std::as_const(layout.bands))
            if (band.first <= other->last && other->first <= band.last)
                throw invalid(QStringLiteral("los conjuntos de datos \"%1\" y \"%2\" se repiten en las mismas filas.")
                                  .arg(other->dataSet, band.dataSet));
        layout.bands.append(&band);
        if (!firstBandOf.contains(band.dataSet))
            firstBandOf.insert(band.dataSet, &band);
    }
    for (SheetLayout &layout : layouts)
        std::sort(layout.bands.begin(), layout.bands.end(), [](const Band *a, const Band *b) { return a->first < b->first; });
}

void WorkbookFiller::Private::resolveFields()
{
    const auto columnIndex = [&](const QString &dataSet, const QString &column) {
        auto it = columnsOf.find(dataSet);
        if (it == columnsOf.end()) {
            QHash<QString, int> columns;
            const RowSource &source = *rowSources.value(dataSet);
            for (int i = 0; i < source.columnCount(); ++i)
                columns.insert(source.columnName(i).toLower(), i);
            it = columnsOf.insert(dataSet, columns);
        }
        const int index = it->value(column.toLower(), -1);
        if (index < 0)
            throw rbi::Error(QStringLiteral("La plantilla \"%1\" usa la columna \"%2\", que el conjunto de datos \"%3\" no tiene.")
                                 .arg(templateName, column, dataSet));
        return index;
    };
    for (SheetTemplate &sheet : sheets)
        for (TemplateRow &row : sheet.rows)
            for (TemplateCell &cell : row.cells)
                for (TextPart &part : cell.parts) {
                    if (part.kind != TextPart::Field)
                        continue;
                    part.columnIndex = columnIndex(part.dataSet, part.column);
                    Band *band = firstBandOf.value(part.dataSet);
                    for (Band &candidate : bands)
                        if (candidate.dataSet == part.dataSet && &sheet == &sheets[size_t(candidate.sheet)]
                            && candidate.containsRow(row.row))
                            band = &candidate;
                    if (band && std::find(band->usedColumns.begin(), band->usedColumns.end(), part.columnIndex) == band->usedColumns.end())
                        band->usedColumns.push_back(part.columnIndex);
                }
    for (Band &band : bands)
        for (GroupBand &group : band.groups)
            group.columnIndex = columnIndex(band.dataSet, group.column);
}

void WorkbookFiller::Private::fillBands()
{
    spill = std::make_unique<SpillFile>();
    CellWriter cells(*styles, namedValues);
    FirstRowFields others(firstBandOf);
    for (SheetLayout &layout : layouts) {
        for (Band *band : std::as_const(layout.bands)) {
            BandFiller filler(*band, layouts, cells, deferred, others);
            filler.setRowLimit(rowLimit);
            Piece piece;
            piece.offset = spill->size();
            const int outStart = layout.outputRow(band->first);
            if (filler.needsDeferredRefs()) {
                piece.raw = true;
                filler.fill(outStart, [&](const char *data, size_t size) { spill->append(data, size); });
            } else {
                Deflater deflater(rowCompression, [&](const char *data, size_t size) { spill->append(data, size); });
                filler.fill(outStart, [&](const char *data, size_t size) { deflater.write(data, size); });
                deflater.finish(false);
                piece.crc = deflater.crc();
                piece.rawSize = deflater.rawSize();
            }
            piece.length = spill->size() - piece.offset;
            bandPieces[band] = piece;
        }
    }
}

void WorkbookFiller::Private::mapArea(int sheetIndex, Area &area) const
{
    const SheetLayout &layout = layouts[sheetIndex];
    const Band *band1 = layout.bandAt(area.row1);
    const Band *band2 = layout.bandAt(area.row2);
    const int row1 = band1 ? band1->outStart : layout.outputRow(area.row1);
    const int row2 = band2 ? band2->outEnd : layout.outputRow(area.row2);
    area.row1 = row1;
    area.row2 = row2;
}

QString WorkbookFiller::Private::translateAreaList(int sheetIndex, QStringView list)
{
    QStringList out;
    for (QStringView item : list.split(u' ', Qt::SkipEmptyParts)) {
        Area area;
        if (!parseArea(item, &area)) {
            out.append(item.toString());
            continue;
        }
        mapArea(sheetIndex, area);
        out.append(areaText(area));
    }
    return out.join(u' ');
}

QString WorkbookFiller::Private::translateFormulaText(int sheetIndex, QStringView escaped, RefWriter &writer)
{
    const Formula formula = Formula::compile(unescapeXml(escaped), sheetIndex, sheetNames);
    XmlBuffer out;
    formula.write(out, writer);
    return QString::fromStdString(out.data());
}

QString WorkbookFiller::Private::substituteNamedValues(const QString &text) const
{
    if (!text.contains(u"${"))
        return text;
    QString out;
    for (const TextPart &part : parseTextParts(text)) {
        if (part.kind == TextPart::Named)
            out += QString::fromStdString(escapeXml(CellWriter::displayText(namedValues.value(part.text))));
        else if (part.kind == TextPart::Literal)
            out += part.text;
    }
    return out;
}

// Conditional formats keep their formulas relative to the top-left cell of
// their range: a reference into the band moves with that cell.
class RelativeToTopRefWriter : public RefWriter {
public:
    RelativeToTopRefWriter(const QVector<SheetLayout> &layouts, int sheet, const Band *band, int oldTop, int newTop)
        : m_outside(layouts), m_sheet(sheet), m_band(band), m_oldTop(oldTop), m_newTop(newTop)
    {
    }
    void writeRef(XmlBuffer &out, const FormulaRef &ref) override
    {
        if (m_band && ref.sheet == m_sheet && m_band->containsRow(ref.row1) && m_band->containsRow(ref.row2)) {
            appendRef(out, ref, m_newTop + ref.row1 - m_oldTop, m_newTop + ref.row2 - m_oldTop, false);
            return;
        }
        m_outside.writeRef(out, ref);
    }

private:
    OutsideRefWriter m_outside;
    int m_sheet;
    const Band *m_band;
    int m_oldTop, m_newTop;
};

QString WorkbookFiller::Private::rewriteSuffix(int sheetIndex, const QString &suffix)
{
    const SheetLayout &layout = layouts[sheetIndex];
    OutsideRefWriter outside(layouts);
    static const QRegularExpression blocks(
        QStringLiteral("<mergeCells\\b.*?</mergeCells>|<conditionalFormatting\\b.*?</conditionalFormatting>|<extLst\\b.*?</extLst>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression areaAttribute(QStringLiteral("(\\s(?:sqref|ref)=\")([^\"]*)(\")"));
    static const QRegularExpression formulaElement(QStringLiteral("(<(formula|formula1|formula2)>)(.*?)(</\\2>)"),
                                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression mergeCell(QStringLiteral("<mergeCell\\s+ref=\"([^\"]*)\"\\s*/>"));

    const auto rewriteAttributes = [&](const QString &text) {
        QString out;
        qsizetype at = 0;
        for (auto it = areaAttribute.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(at, m.capturedStart() - at) + m.captured(1) + translateAreaList(sheetIndex, m.capturedView(2)) + m.captured(3);
            at = m.capturedEnd();
        }
        out += text.mid(at);
        return out;
    };
    const auto rewriteFormulas = [&](const QString &text, RefWriter &writer) {
        QString out;
        qsizetype at = 0;
        for (auto it = formulaElement.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(at, m.capturedStart() - at) + m.captured(1) + translateFormulaText(sheetIndex, m.capturedView(3), writer) + m.captured(4);
            at = m.capturedEnd();
        }
        out += text.mid(at);
        return out;
    };
    const auto rewritePlain = [&](const QString &text) { return rewriteFormulas(rewriteAttributes(text), outside); };

    const auto rewriteMerges = [&](const QString &block) {
        QStringList refs;
        for (auto it = mergeCell.globalMatch(block); it.hasNext();) {
            Area area;
            const QString ref = it.next().captured(1);
            if (!parseArea(ref, &area)) {
                refs.append(ref);
                continue;
            }
            const Band *band = layout.bandAt(area.row1);
            if (band && band->containsRow(area.row2) && area.row1 >= band->detailFirst && area.row2 <= band->detailLast) {
                // A merge in the repeated rows is repeated with them.
                for (const auto &[start, count] : band->detailRuns)
                    for (int i = 0; i < count; ++i) {
                        const int top = start + i * band->detailHeight() + area.row1 - band->detailFirst;
                        refs.append(areaText(Area { area.column1, top, area.column2, top + area.row2 - area.row1 }));
                    }
            } else if (band && band->containsRow(area.row2) && band->groupOfRow(area.row1) >= 0) {
                for (const auto &[templateRow, outRow] : band->groupRows)
                    if (templateRow == area.row1)
                        refs.append(areaText(Area { area.column1, outRow, area.column2, outRow + area.row2 - area.row1 }));
            } else {
                mapArea(sheetIndex, area);
                refs.append(areaText(area));
            }
        }
        QString out = QStringLiteral("<mergeCells count=\"%1\">").arg(refs.size());
        for (const QString &ref : std::as_const(refs))
            out += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(ref);
        return out + QStringLiteral("</mergeCells>");
    };
    const auto rewriteConditional = [&](const QString &block) {
        static const QRegularExpression sqref(QStringLiteral("\\ssqref=\"([^\"]*)\""));
        const auto match = sqref.match(block);
        const Band *band = nullptr;
        int oldTop = 0, newTop = 0;
        if (match.hasMatch()) {
            Area area;
            const QString first = match.captured(1).section(u' ', 0, 0, QString::SectionSkipEmpty);
            if (parseArea(first, &area)) {
                oldTop = area.row1;
                band = layout.bandAt(area.row1);
                mapArea(sheetIndex, area);
                newTop = area.row1;
            }
        }
        RelativeToTopRefWriter writer(layouts, sheetIndex, band, oldTop, newTop);
        return rewriteFormulas(rewriteAttributes(block), writer);
    };

    QString out;
    qsizetype at = 0;
    for (auto it = blocks.globalMatch(suffix); it.hasNext();) {
        const auto m = it.next();
        out += rewritePlain(suffix.mid(at, m.capturedStart() - at));
        const QString block = m.captured();
        if (block.startsWith(u"<mergeCells"))
            out += rewriteMerges(block);
        else if (block.startsWith(u"<conditionalFormatting"))
            out += rewriteConditional(block);
        else
            out += block;   // extensions are kept as written
        at = m.capturedEnd();
    }
    out += rewritePlain(suffix.mid(at));
    return substituteNamedValues(out);
}

std::vector<Piece> WorkbookFiller::Private::assembleSheet(int sheetIndex)
{
    const SheetTemplate &sheet = sheets[size_t(sheetIndex)];
    const SheetLayout &layout = layouts[sheetIndex];
    CellWriter cells(*styles, namedValues);
    FirstRowFields fields(firstBandOf);
    OutsideRefWriter outside(layouts);
    std::vector<Piece> pieces;
    XmlBuffer buffer;
    buffer.append(std::string_view(sheet.prefix.constData(), size_t(sheet.prefix.size())));

    const auto writeStaticRows = [&](int from, int to) {
        for (const TemplateRow &row : sheet.rows) {
            if (row.row < from || row.row > to)
                continue;
            // A row below a band that grew to the sheet's last rows (a total
            // under the detail) would land past the limit: nothing is written.
            const int outRow = layout.outputRow(row.row);
            if (outRow > rowLimit)
                throw rbi::Error(QStringLiteral("El resultado no cabe en una hoja de cálculo: supera las %L1 filas.").arg(rowLimit));
            cells.beginRow(buffer, outRow, row.attributes);
            for (const TemplateCell &cell : row.cells)
                cells.writeCell(buffer, cell, fields, outside);
            cells.endRow(buffer);
        }
    };
    int next = 1;
    for (const Band *band : layout.bands) {
        writeStaticRows(next, band->first - 1);
        pieces.push_back(compressPiece(buffer.data(), false));
        buffer.clear();
        Piece piece = bandPieces.at(band);
        if (piece.raw) {
            // Replace the markers now that every band is placed, compressing as we go.
            Piece done;
            done.offset = spill->size();
            Deflater deflater(rowCompression, [&](const char *data, size_t size) { spill->append(data, size); });
            std::string carry;
            XmlBuffer ref;
            const auto flush = [&](std::string_view text) {
                size_t i = 0;
                while (i < text.size()) {
                    const size_t open = text.find(DeferredRefs::kOpen, i);
                    if (open == std::string_view::npos) {
                        deflater.write(text.data() + i, text.size() - i);
                        return;
                    }
                    deflater.write(text.data() + i, open - i);
                    const size_t close = text.find(DeferredRefs::kClose, open);
                    ref.clear();
                    outside.writeRef(ref, deferred.ref(std::stoi(std::string(text.substr(open + 1, close - open - 1)))));
                    deflater.write(ref.data().data(), ref.size());
                    i = close + 1;
                }
            };
            spill->read(piece.offset, piece.length, [&](const char *data, size_t size) {
                carry.append(data, size);
                // Keep an unfinished marker for the next chunk.
                const size_t open = carry.rfind(DeferredRefs::kOpen);
                size_t keep = 0;
                if (open != std::string::npos && carry.find(DeferredRefs::kClose, open) == std::string::npos)
                    keep = carry.size() - open;
                flush(std::string_view(carry).substr(0, carry.size() - keep));
                carry.erase(0, carry.size() - keep);
            });
            flush(carry);
            deflater.finish(false);
            done.length = spill->size() - done.offset;
            done.crc = deflater.crc();
            done.rawSize = deflater.rawSize();
            piece = done;
        }
        pieces.push_back(piece);
        next = band->last + 1;
    }
    writeStaticRows(next, kMaxRows);
    buffer.append(rewriteSuffix(sheetIndex, QString::fromUtf8(sheet.suffix)).toStdString());
    pieces.push_back(compressPiece(buffer.data(), true));
    return pieces;
}

QString WorkbookFiller::Private::rewriteWorkbook()
{
    QString text = QString::fromUtf8(workbookXml);
    OutsideRefWriter outside(layouts);
    static const QRegularExpression definedName(QStringLiteral("(<definedName\\b[^>]*>)(.*?)(</definedName>)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = definedName.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at) + m.captured(1) + translateFormulaText(-1, m.capturedView(2), outside) + m.captured(3);
        at = m.capturedEnd();
    }
    out += text.mid(at);

    // Cached results are stale: ask the spreadsheet to recalculate on opening.
    static const QRegularExpression calcPr(QStringLiteral("<calcPr\\b([^>]*?)(/?)>"));
    const auto m = calcPr.match(out);
    if (m.hasMatch()) {
        QString attributes = m.captured(1);
        attributes.remove(QRegularExpression(QStringLiteral("\\sfullCalcOnLoad=\"[^\"]*\"")));
        out.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<calcPr%1 fullCalcOnLoad=\"1\"%2>").arg(attributes, m.captured(2)));
    } else {
        qsizetype insertAt = out.indexOf(u"</definedNames>");
        insertAt = insertAt >= 0 ? insertAt + qsizetype(strlen("</definedNames>")) : out.indexOf(u"</sheets>") + qsizetype(strlen("</sheets>"));
        out.insert(insertAt, QStringLiteral("<calcPr fullCalcOnLoad=\"1\"/>"));
    }
    return out;
}

QByteArray WorkbookFiller::Private::rewriteTable(int sheetIndex, const QByteArray &xml)
{
    static const QRegularExpression refAttribute(QStringLiteral("(\\sref=\")([^\"]*)(\")"));
    const QString text = QString::fromUtf8(xml);
    QString out;
    qsizetype at = 0;
    for (auto it = refAttribute.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at) + m.captured(1) + translateAreaList(sheetIndex, m.capturedView(2)) + m.captured(3);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out.toUtf8();
}

void WorkbookFiller::Private::write(TargetFile &target)
{
    QIODevice *file = target.open();
    // Sheets first: writing them may add cell formats to the styles part.
    std::map<int, std::vector<Piece>> sheetPieces;
    for (int i = 0; i < int(sheets.size()); ++i)
        if (!sheets[size_t(i)].path.isEmpty())
            sheetPieces[i] = assembleSheet(i);

    ZipWriter zip(file);
    const QString calcChain = QStringLiteral("calcChain.xml");
    for (const ZipEntry &entry : std::as_const(entries)) {
        if (entry.name.endsWith(calcChain))
            continue;   // the spreadsheet rebuilds it
        int sheetIndex = -1;
        for (int i = 0; i < int(sheets.size()); ++i)
            if (!sheets[size_t(i)].path.isEmpty() && sheets[size_t(i)].path == entry.name)
                sheetIndex = i;
        if (sheetIndex >= 0) {
            const std::vector<Piece> &pieces = sheetPieces.at(sheetIndex);
            quint32 crc = 0;
            quint64 rawSize = 0, compressedSize = 0;
            for (const Piece &piece : pieces) {
                crc = crc32Combine(crc, piece.crc, piece.rawSize);
                rawSize += piece.rawSize;
                compressedSize += quint64(piece.length);
            }
            zip.beginEntry(entry.name, crc, compressedSize, rawSize);
            for (const Piece &piece : pieces) {
                if (!piece.memory.isEmpty() || piece.length == 0)
                    zip.writeRaw(piece.memory.constData(), size_t(piece.memory.size()));
                else
                    spill->read(piece.offset, piece.length, [&](const char *data, size_t size) { zip.writeRaw(data, size); });
            }
            continue;
        }
        QByteArray data = entry.data;
        if (entry.name == workbookPath) {
            data = rewriteWorkbook().toUtf8();
        } else if (entry.name == stylesPath) {
            data = styles->toXml();
        } else if (entry.name == QStringLiteral("[Content_Types].xml")) {
            static const QRegularExpression override(QStringLiteral("<Override\\b[^>]*calcChain\\.xml\"[^>]*/>"));
            data = QString::fromUtf8(data).remove(override).toUtf8();
        } else if (entry.name == relsPathOf(workbookPath)) {
            static const QRegularExpression relationship(QStringLiteral("<Relationship\\b[^>]*calcChain\\.xml\"[^>]*/>"));
            data = QString::fromUtf8(data).remove(relationship).toUtf8();
        } else if (tableSheets.contains(entry.name)) {
            data = rewriteTable(tableSheets.value(entry.name).toInt(), data);
        }
        zip.addFile(entry.name, data);
    }
    zip.finish();
    target.commit();
}

} // namespace rbi::output::xlsx
