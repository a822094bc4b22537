/*
 * Fills an xlsx template with rows from named data sources and writes the result as a new package.
 * writeTo runs a fixed sequence on one Private. load reads and checks the package, reusing the
 * last checked template when the bytes match. findBands and resolveFields find the band rows of
 * each data set and resolve their columns, and fillBands streams each band's rows into a spill
 * file. planContinuations names extra worksheets for sheets past the row limit, and write
 * assembles each sheet from pieces, rewrites the parts that refer to rows, and commits the target.
 */
#include "output/xlsx/workbookfiller.h"

#include "data/atomicfile.h"
#include "data/error.h"
#include "output/xlsx/band.h"
#include "output/xlsx/bandfiller.h"
#include "output/xlsx/cellref.h"
#include "output/xlsx/cellwriter.h"
#include "output/xlsx/chartparts.h"
#include "output/xlsx/contenttypes.h"
#include "output/xlsx/deflater.h"
#include "output/xlsx/mergecells.h"
#include "output/xlsx/relationships.h"
#include "output/xlsx/rowsource.h"
#include "output/xlsx/sheetlayout.h"
#include "output/xlsx/sheettemplate.h"
#include "output/xlsx/spillfile.h"
#include "output/xlsx/stylesheet.h"
#include "output/xlsx/tablepart.h"
#include "output/xlsx/workbookpart.h"
#include "output/xlsx/xmlbuffer.h"
#include "output/xlsx/xmltag.h"
#include "output/xlsx/zipreader.h"
#include "output/xlsx/zipwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <deque>
#include <map>
#include <set>

namespace rbi::output::xlsx {

namespace {

// setRowCompression replaces this level, bounded to 1..9, for band rows and resolved markers.
constexpr int kBandCompression = 1; // rows: speed first (the default; see setRowCompression)
// Used by compressPiece for the static rows, prefixes and suffixes that are assembled in memory.
constexpr int kPartCompression = 6;

// One piece of a worksheet's compressed XML.
struct Piece {
    // write copies memory when it is non-empty and otherwise reads offset and length from the
    // spill file.
    QByteArray memory; // compressed bytes, or empty when in the spill file
    qint64 offset = 0, length = 0;
    // Raw pieces are stored uncompressed so that assembleSheet can pass them through
    // resolveMarkers before they are written.
    bool raw = false; // uncompressed XML with deferred-reference markers
    // crc and rawSize describe the uncompressed bytes; write joins them with crc32Combine and sums
    // the sizes into one zip entry per worksheet.
    quint32 crc = 0;
    quint64 rawSize = 0;
    int segment = 0; // the worksheet of its sheet it belongs to (see SheetSegments)
};

// finalPiece goes to Deflater::finish. Only endSegment passes true, so only the last piece of each
// worksheet is finished as final and the compressed pieces of a worksheet can follow one another
// in a single entry.
Piece compressPiece(const std::string &xml, bool finalPiece)
{
    Piece piece;
    Deflater deflater(kPartCompression,
                      [&](const char *data, size_t size) { piece.memory.append(data, qsizetype(size)); });
    deflater.write(xml.data(), xml.size());
    deflater.finish(finalPiece);
    piece.crc = deflater.crc();
    piece.rawSize = deflater.rawSize();
    // The piece is kept in memory only, so its length is just the compressed size.
    piece.length = piece.memory.size();
    return piece;
}

// The template read and checked last, by its bytes: the reports of one run
// that fill the same template (several --open groups, or one report printed
// again) read and check it once, and a file changed in between is read
// again. Checking every part costs more than filling a short report.
struct CheckedTemplate {
    // The mutex guards file and entries together, since load compares the first and copies the
    // second as one step.
    QMutex mutex;
    QByteArray file;
    QVector<ZipEntry> entries;
};

// A function-local static gives a single cache for every filler in the process; its construction
// is thread-safe in C++11.
CheckedTemplate &lastChecked()
{
    static CheckedTemplate last;
    return last;
}

} // namespace

// namedValues and rowSources are references, so the hashes passed to WorkbookFiller must outlive
// it.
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
    std::vector<SheetTemplate> sheets; // by sheet index; path empty for chart sheets
    // A deque keeps element addresses valid on push_back, and layouts, firstBandOf and bandPieces
    // all hold Band pointers into it.
    std::deque<Band> bands;
    QVector<SheetLayout> layouts;
    // Filled in findBands in deque order; FirstRowFields reads it for fields outside any band.
    QHash<QString, Band *> firstBandOf; // data set -> its first band
    QHash<QString, QHash<QString, int>> columnsOf; // data set -> lower-case column -> index
    // Keyed by Band address, which stays valid because bands is a deque.
    std::map<const Band *, std::vector<Piece>> bandPieces; // in row order, each on one worksheet
    DeferredRefs deferred;
    std::unique_ptr<SpillFile> spill;
    // The index is kept as text and turned back with toInt in write.
    QHash<QString, QString> tableSheets; // table part -> sheet index (as text)
    QHash<QString, int> drawingSheets; // drawing part of a worksheet -> sheet index
    QSet<QString> chartParts; // every chart of the package
    int rowCompression = kBandCompression;
    int rowLimit = kMaxRows;

    Private(const QString &path, const QHash<QString, QVariant> &named,
            const QHash<QString, std::shared_ptr<RowSource>> &sources)
        : templatePath(path)
        , templateName(QFileInfo(path).fileName())
        , namedValues(named)
        , rowSources(sources)
    { }

    rbi::Error invalid(const QString &why) const
    {
        return rbi::Error(QStringLiteral("La plantilla \"%1\" no es válida: %2").arg(templateName, why));
    }

    // A linear search by exact name. The pointer stays valid only until entries is reassigned, and
    // absent parts give nullptr, which callers use as a presence test.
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
    void placeStaticRows(int sheetIndex, int from, int to);
    QString write(rbi::data::AtomicFile &target);

    // --- worksheets added for sheets that did not fit on one ---
    struct Continuation {
        // The original sheet's index, and the segment (1 or more) this worksheet holds.
        int sheet = 0, segment = 0;
        QString part, relationshipId;
    };
    QVector<Continuation> continuations; // in workbook order
    void planContinuations();
    int newSheetIndex(int oldIndex) const;

    // --- rewriting parts that refer to rows ---
    std::vector<std::vector<Piece>> assembleSheet(int sheetIndex); // by segment
    Piece resolveMarkers(const Piece &piece, OutsideRefWriter &outside);
    QString rewriteSuffix(int sheetIndex, int segment, const QString &suffix);
    QString translateAreaList(int sheetIndex, int segment, QStringView list);
    QString translateFormulaText(int sheetIndex, QStringView escaped, RefWriter &writer);
    QByteArray rewriteWorkbook();
    QByteArray rewriteTable(int sheetIndex, const QByteArray &xml);
    QString substituteNamedValues(const QString &text) const;
    void mapArea(int sheetIndex, Area &area) const;
    bool clipArea(int sheetIndex, int segment, Area &area) const;
};

// Values of ${dataset.column} outside a band: the data set's first row.
class FirstRowFields : public FieldValues {
public:
    // Holds a reference to firstBandOf, so the hash must outlive this object.
    explicit FirstRowFields(const QHash<QString, Band *> &bands)
        : m_bands(bands)
    { }
    // Gives an empty QVariant when the data set has no band, the band has not been filled, or the
    // column index lies outside firstValues.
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
{ }

WorkbookFiller::~WorkbookFiller() = default;

void WorkbookFiller::setRowCompression(int level)
{
    // Clamps, so 0 becomes 1 and 12 becomes 9.
    d->rowCompression = qBound(1, level, 9);
}
void WorkbookFiller::setRowLimit(int rows)
{
    // Clamps, so 1 becomes 2 and anything above kMaxRows becomes kMaxRows.
    d->rowLimit = qBound(2, rows, kMaxRows);
}

QString WorkbookFiller::writeTo(const QString &targetPath)
{
    // The target is created before the template is read. Each step uses what the previous one
    // built: bands need the sheets, fields need bands, pieces need fields, and continuation names
    // need the segment counts.
    rbi::data::AtomicFile target(targetPath);
    d->load();
    d->findBands();
    d->resolveFields();
    d->fillBands();
    d->planContinuations();
    return d->write(target);
}

// Counts the worksheets of the widest sheet, and is at least 1 even before writeTo has built any
// layouts.
int WorkbookFiller::largestSheetSpan() const
{
    int span = 1;
    for (const SheetLayout &layout : std::as_const(d->layouts))
        span = qMax(span, layout.segments.count());
    return span;
}

void WorkbookFiller::Private::load()
{
    const QByteArray file = readTemplateFile(templatePath);
    CheckedTemplate &last = lastChecked();
    bool checked = false;
    {
        const QMutexLocker lock(&last.mutex);
        // The null test keeps a cache that was never filled from matching; the whole template is
        // compared byte for byte.
        checked = !last.file.isNull() && last.file == file;
        if (checked)
            entries = last.entries;
    }
    if (!checked) {
        entries = readZipPackage(file, templatePath);
        // A template saved wrongly is refused before any data is read: every
        // part parses, and (below) every part the workbook names is there.
        if (!part(QStringLiteral("[Content_Types].xml")))
            throw invalid(QStringLiteral("le falta la parte [Content_Types].xml."));
        // Parts that are neither XML nor relationships, such as images, are not parsed.
        for (const ZipEntry &entry : std::as_const(entries)) {
            if (!entry.name.endsWith(u".xml", Qt::CaseInsensitive)
                && !entry.name.endsWith(u".rels", Qt::CaseInsensitive))
                continue;
            QXmlStreamReader xml(entry.data);
            while (!xml.atEnd())
                xml.readNext();
            // The first part that does not parse stops the load, and the error gives its line.
            if (xml.hasError())
                throw invalid(
                    QStringLiteral("la parte %1 no es XML válido (línea %2).").arg(entry.name).arg(xml.lineNumber()));
        }
        // The cache is stored only after every check passes, so a refused template is never
        // reused; the last store wins when threads race.
        const QMutexLocker lock(&last.mutex);
        last.file = file;
        last.entries = entries;
    }

    // The last officeDocument relationship wins; with no root relationships or none of that type,
    // xl/workbook.xml is assumed.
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
        throw rbi::Error(
            QStringLiteral("La plantilla \"%1\" no es un libro de Excel (.xlsx) válido.").arg(templateName));
    workbookXml = *workbook;

    const QString workbookDir = dirOf(workbookPath);
    QHash<QString, QString> targets;
    QHash<QString, QString> types; // relationship id -> type
    QString sharedStringsPath;
    // Each workbook relationship must name an existing part. Targets containing "://" are external
    // and exempt, and calcChain is exempt because write drops it anyway.
    if (const QByteArray *rels = part(relsPathOf(workbookPath))) {
        for (const Relationship &r : parseRelationships(*rels)) {
            const QString target = resolvePart(workbookDir, r.target);
            const bool external = r.target.contains(QLatin1String("://"));
            if (!external && !r.type.endsWith(u"/calcChain") && !part(target))
                throw invalid(QStringLiteral("le falta la parte %1, que el libro nombra.").arg(target));
            types.insert(r.id, r.type);
            targets.insert(r.id, target);
            if (r.type.endsWith(u"/styles"))
                stylesPath = resolvePart(workbookDir, r.target);
            else if (r.type.endsWith(u"/sharedStrings"))
                sharedStringsPath = resolvePart(workbookDir, r.target);
        }
    }
    // Without a shared strings relationship the lookup finds no part and the list stays empty.
    QStringList sharedStrings;
    if (const QByteArray *strings = part(sharedStringsPath))
        sharedStrings = parseSharedStrings(*strings);
    const QByteArray *stylesXml = part(stylesPath);
    if (!stylesXml)
        throw invalid(QStringLiteral("no tiene estilos."));
    styles = std::make_unique<StyleSheet>(*stylesXml);

    QStringList sheetPaths;
    // sheetPaths runs parallel to sheetNames. An unknown relationship id yields an empty path,
    // which the loop below rejects.
    for (const WorkbookPart::Sheet &sheet : WorkbookPart(workbookXml).sheets()) {
        sheetNames.append(sheet.name);
        sheetPaths.append(targets.value(sheet.relationshipId));
    }
    if (sheetNames.isEmpty())
        throw invalid(QStringLiteral("no tiene hojas."));
    const QVector<WorkbookPart::Sheet> listed = WorkbookPart(workbookXml).sheets();
    for (int i = 0; i < sheetNames.size(); ++i) {
        SheetTemplate sheet;
        const QByteArray *xml = part(sheetPaths[i]);
        if (sheetPaths[i].isEmpty() || !xml)
            throw invalid(QStringLiteral("le falta la hoja \"%1\" que el libro nombra.").arg(sheetNames[i]));
        // Only parts of worksheet type must contain sheetData; other sheet kinds may lack it.
        const bool worksheet = types.value(listed[i].relationshipId).endsWith(u"/worksheet");
        if (worksheet && !xml->contains("<sheetData"))
            throw invalid(QStringLiteral("la hoja \"%1\" (%2) no tiene sus celdas.").arg(sheetNames[i], sheetPaths[i]));
        // Parts without cell data keep a default SheetTemplate whose path is empty, and later
        // steps use that to skip them (chart sheets).
        if (xml->contains("<sheetData")) {
            sheet = parseSheet(*xml, i, sheetNames, sharedStrings);
            sheet.path = sheetPaths[i];
            if (const QByteArray *rels = part(relsPathOf(sheet.path)))
                for (const Relationship &r : parseRelationships(*rels)) {
                    // Tables and drawings are recorded with their sheet so write can rewrite their
                    // areas and anchors.
                    if (r.type.endsWith(u"/table"))
                        tableSheets.insert(resolvePart(dirOf(sheet.path), r.target), QString::number(i));
                    else if (r.type.endsWith(u"/drawing"))
                        drawingSheets.insert(resolvePart(dirOf(sheet.path), r.target), i);
                }
        }
        sheet.name = sheetNames[i];
        sheets.push_back(std::move(sheet));
    }
    // One layout per sheet, including sheets without cells, so layouts can be indexed by sheet.
    layouts.resize(sheetNames.size());

    // Charts hang from drawings of worksheets and of chart sheets.
    for (const ZipEntry &entry : std::as_const(entries))
        if (entry.name.endsWith(u".rels"))
            for (const Relationship &r : parseRelationships(entry.data))
                if (r.type.endsWith(u"/chart"))
                    chartParts.insert(resolvePart(sourceDirOfRels(entry.name), r.target));
}

void WorkbookFiller::Private::findBands()
{
    // Bands named by a defined name called like a data set.
    QHash<QString, QPair<int, QPair<int, int>>> namedBands; // data set -> (sheet, rows)
    // A defined name equal, ignoring case, to a data set defines that band's rows when it refers
    // to exactly one area on a known sheet. min and max order the rows, so A10:C4 gives rows
    // 4..10.
    for (const WorkbookPart::DefinedName &definedName : WorkbookPart(workbookXml).definedNames()) {
        const QString name = definedName.name.toLower();
        if (!rowSources.contains(name))
            continue;
        // Compiled with no current sheet; a reference whose sheet stays negative is skipped.
        const Formula formula = Formula::compile(unescapeXml(definedName.formula), -1, sheetNames);
        if (formula.refs().size() != 1 || formula.refs().first().sheet < 0)
            continue;
        const FormulaRef &ref = formula.refs().first();
        namedBands.insert(name, {ref.sheet, {qMin(ref.row1, ref.row2), qMax(ref.row1, ref.row2)}});
    }

    // Every data set the template names, with the rows that name it.
    for (int s = 0; s < int(sheets.size()); ++s) {
        // A std::map by data set name, so bands are created in a stable order on each sheet.
        std::map<QString, QPair<int, int>> spans;
        for (const TemplateRow &row : sheets[size_t(s)].rows)
            for (const TemplateCell &cell : row.cells)
                for (const TextPart &part : cell.parts) {
                    if (part.kind != TextPart::Field)
                        continue;
                    // A field naming a data set the report lacks is an error even when a defined
                    // name also covers those rows.
                    if (!rowSources.contains(part.dataSet))
                        throw rbi::Error(
                            QStringLiteral(
                                "La plantilla \"%1\" usa el conjunto de datos \"%2\", que el reporte no proporciona.")
                                .arg(templateName, part.dataSet));
                    // The first row naming the data set starts the span and each later one extends
                    // it, so fields in rows 5 and 7 give a band of rows 5..7, including row 6.
                    auto it = spans.find(part.dataSet);
                    if (it == spans.end())
                        spans[part.dataSet] = {row.row, row.row};
                    else
                        it->second.second = row.row;
                }
        for (const auto &[dataSet, rows] : spans) {
            // A defined name overrides the span found from the fields.
            if (namedBands.contains(dataSet))
                continue;
            bands.push_back(Band{});
            Band &band = bands.back();
            band.sheet = s;
            band.dataSet = dataSet;
            band.first = rows.first;
            band.last = rows.second;
        }
    }
    for (auto it = namedBands.constBegin(); it != namedBands.constEnd(); ++it) {
        // Named bands that point past the sheet list or at a sheet without cells are dropped.
        if (it->first >= int(sheets.size()) || sheets[size_t(it->first)].path.isEmpty())
            continue;
        bands.push_back(Band{});
        Band &band = bands.back();
        band.sheet = it->first;
        band.dataSet = it.key();
        band.first = it->second.first;
        band.last = it->second.second;
    }

    // Bands on one sheet may not share a row: bands of 5..7 and 7..9 are refused, because both
    // contain row 7.
    for (Band &band : bands) {
        band.source = rowSources.value(band.dataSet).get();
        analyzeBand(band, sheets[size_t(band.sheet)], templateName);
        SheetLayout &layout = layouts[band.sheet];
        for (const Band *other : std::as_const(layout.bands))
            if (band.first <= other->last && other->first <= band.last)
                throw invalid(QStringLiteral("los conjuntos de datos \"%1\" y \"%2\" se repiten en las mismas filas.")
                                  .arg(other->dataSet, band.dataSet));
        layout.bands.append(&band);
        // The first band in deque order becomes the data set's first band.
        if (!firstBandOf.contains(band.dataSet))
            firstBandOf.insert(band.dataSet, &band);
    }
    // Rows to write and no sheet that takes them: a report written without
    // its data would pass for an empty one.
    if (bands.empty() && !rowSources.isEmpty()) {
        // Sorted so the message lists the data sets in the same order on every run.
        QStringList names = rowSources.keys();
        names.sort();
        throw invalid(QStringLiteral("ninguna hoja tiene las filas de los datos del reporte (%1).")
                          .arg(names.join(QStringLiteral(", "))));
    }
    // Sorted by first row, because fillBands and assembleSheet walk a sheet's bands from top to
    // bottom.
    for (SheetLayout &layout : layouts)
        std::sort(layout.bands.begin(), layout.bands.end(),
                  [](const Band *a, const Band *b) { return a->first < b->first; });
}

void WorkbookFiller::Private::resolveFields()
{
    // The lower-cased column map of each data set is built on first use, so lookups ignore case.
    // When two columns differ only in case, the later index wins. A missing column throws.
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
            throw rbi::Error(
                QStringLiteral("La plantilla \"%1\" usa la columna \"%2\", que el conjunto de datos \"%3\" no tiene.")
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
                    // A field starts with its data set's first band and moves to the band on its
                    // own sheet that contains its row. A field outside every band thus adds its
                    // column to the first band's used columns.
                    Band *band = firstBandOf.value(part.dataSet);
                    for (Band &candidate : bands) {
                        if (candidate.dataSet != part.dataSet)
                            continue;
                        // The same text, shared: a band tells its own fields
                        // by address, cell after cell.
                        part.dataSet = candidate.dataSet;
                        if (&sheet == &sheets[size_t(candidate.sheet)] && candidate.containsRow(row.row))
                            band = &candidate;
                    }
                    // usedColumns holds each column index once.
                    if (band
                        && std::find(band->usedColumns.begin(), band->usedColumns.end(), part.columnIndex)
                            == band->usedColumns.end())
                        band->usedColumns.push_back(part.columnIndex);
                }
    // Group columns are resolved after the fields, with the same case-insensitive lookup.
    for (Band &band : bands)
        for (GroupBand &group : band.groups)
            group.columnIndex = columnIndex(band.dataSet, group.column);
}

void WorkbookFiller::Private::fillBands()
{
    // A new spill file on each fill holds every band piece for the rest of the write.
    spill = std::make_unique<SpillFile>();
    CellWriter cells(*styles, namedValues);
    FirstRowFields others(firstBandOf);
    // Each sheet's segments take the rows above its first band as heading rows (0 when it has no
    // band), which every copy repeats.
    for (int s = 0; s < layouts.size(); ++s) {
        SheetLayout &layout = layouts[s];
        // A copy of the sheet repeats the rows above its first band.
        layout.segments.setup(sheetNames[s], rowLimit, layout.bands.isEmpty() ? 0 : layout.bands.first()->first - 1);
        for (int i = 0; i < layout.bands.size(); ++i) {
            Band *band = layout.bands[i];
            BandFiller filler(*band, layouts, layout.segments, cells, deferred, others);
            // Bands that need deferred references write uncompressed, because their markers can
            // only be resolved once every band is placed.
            const bool raw = filler.needsDeferredRefs();
            std::vector<Piece> &pieces = bandPieces[band];
            std::unique_ptr<Deflater> deflater;
            // A piece starts at the spill file's current size. Compressed pieces get a fresh
            // Deflater that appends to the spill.
            const auto begin = [&](int segment) {
                Piece piece;
                piece.raw = raw;
                piece.segment = segment;
                piece.offset = spill->size();
                pieces.push_back(piece);
                if (!raw)
                    deflater = std::make_unique<Deflater>(
                        rowCompression, [this](const char *data, size_t size) { spill->append(data, size); });
            };
            // The deflater is finished as non-final, and the piece's length is however much the
            // spill file grew since begin.
            const auto end = [&] {
                Piece &piece = pieces.back();
                if (deflater) {
                    deflater->finish(false);
                    piece.crc = deflater->crc();
                    piece.rawSize = deflater->rawSize();
                    deflater.reset();
                }
                piece.length = spill->size() - piece.offset;
            };
            // The first piece goes on the segment that is current when the band starts, which
            // placeStaticRows may already have advanced.
            begin(layout.segments.lastSegment());
            // The segment callback closes the current piece and opens another, so no piece spans
            // two worksheets.
            filler.fill(
                layout.outputRow(band->first),
                [&](const char *data, size_t size) {
                    if (deflater)
                        deflater->write(data, size);
                    else
                        spill->append(data, size);
                },
                [&](int segment) {
                    end();
                    begin(segment);
                });
            end();
            // The rows between this band and the next one, or to the sheet's end, are checked for
            // room.
            placeStaticRows(s, band->last + 1, i + 1 < layout.bands.size() ? layout.bands[i + 1]->first - 1 : kMaxRows);
        }
    }
}

// The fixed rows after a band (a total, the closing lines) stay together:
// when they do not fit under the band's last row, they go on a new copy of
// the sheet rather than past the worksheet's last row.
void WorkbookFiller::Private::placeStaticRows(int sheetIndex, int from, int to)
{
    // first and last are the lowest and highest template rows in range; with none there is nothing
    // to place.
    int first = -1, last = -1;
    for (const TemplateRow &row : sheets[size_t(sheetIndex)].rows)
        if (row.row >= from && row.row <= to) {
            if (first < 0)
                first = row.row;
            last = row.row;
        }
    if (first < 0)
        return;
    const SheetLayout &layout = layouts[sheetIndex];
    SheetSegments &segments = layouts[sheetIndex].segments;
    const int virtualLast = layout.outputRow(last);
    // If the last row still fits on its worksheet, nothing moves. With a limit of 100 and a last
    // row falling on physical row 102, the block starts a new worksheet at its first row.
    if (segments.physicalRow(virtualLast) <= segments.limit())
        return;
    segments.startAt(layout.outputRow(first));
    // A block taller than one worksheet can hold cannot be placed at all.
    if (segments.physicalRow(virtualLast) > segments.limit())
        throw rbi::Error(SheetSegments::tooManyRowsMessage(segments.limit()));
}

void WorkbookFiller::Private::mapArea(int sheetIndex, Area &area) const
{
    const SheetLayout &layout = layouts[sheetIndex];
    // An edge inside a band stretches to the band's whole output, and other edges shift with
    // outputRow. A band at rows 5..7 filled into rows 5..104 turns A5:A7 into A5:A104.
    const Band *band1 = layout.bandAt(area.row1);
    const Band *band2 = layout.bandAt(area.row2);
    const int row1 = band1 ? band1->outStart : layout.outputRow(area.row1);
    const int row2 = band2 ? band2->outEnd : layout.outputRow(area.row2);
    area.row1 = row1;
    area.row2 = row2;
}

// An area mapped to the output and clipped to what shows on one worksheet
// of the sheet; false when nothing of it does.
bool WorkbookFiller::Private::clipArea(int sheetIndex, int segment, Area &area) const
{
    mapArea(sheetIndex, area);
    return layouts[sheetIndex].segments.clip(segment, &area.row1, &area.row2);
}

QString WorkbookFiller::Private::translateAreaList(int sheetIndex, int segment, QStringView list)
{
    QStringList out;
    // Items that do not parse are kept as written, and items clipped away disappear. If every item
    // goes, the result is empty, which rewriteSuffix then removes on continued sheets.
    for (QStringView item : list.split(u' ', Qt::SkipEmptyParts)) {
        Area area;
        if (!parseArea(item, &area)) {
            out.append(item.toString());
            continue;
        }
        if (clipArea(sheetIndex, segment, area))
            out.append(areaText(area));
    }
    return out.join(u' ');
}

QString WorkbookFiller::Private::translateFormulaText(int sheetIndex, QStringView escaped, RefWriter &writer)
{
    // The text is unescaped before compiling and written back through the writer, which decides
    // how each reference is written.
    const Formula formula = Formula::compile(unescapeXml(escaped), sheetIndex, sheetNames);
    XmlBuffer out;
    formula.write(out, writer);
    return QString::fromStdString(out.data());
}

QString WorkbookFiller::Private::substituteNamedValues(const QString &text) const
{
    // Text without "${" is returned unchanged. Otherwise named values become escaped display text,
    // literals stay, and any other part kind is dropped.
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
    // oldTop is the range's template top row and newTop its output top on this worksheet; the
    // source is set for references that fall outside the band.
    RelativeToTopRefWriter(const QVector<SheetLayout> &layouts, int sheet, int segment, const Band *band, int oldTop,
                           int newTop)
        : m_outside(layouts)
        , m_sheet(sheet)
        , m_band(band)
        , m_oldTop(oldTop)
        , m_newTop(newTop)
    {
        m_outside.setSource(sheet, segment);
    }
    void writeRef(XmlBuffer &out, const FormulaRef &ref) override
    {
        // Only references wholly inside the band shift, by newTop minus oldTop. With oldTop 5 and
        // newTop 40, B6 becomes B41.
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

QString WorkbookFiller::Private::rewriteSuffix(int sheetIndex, int segment, const QString &suffix)
{
    const SheetLayout &layout = layouts[sheetIndex];
    const SheetSegments &segments = layout.segments;
    OutsideRefWriter outside(layouts);
    outside.setSource(sheetIndex, segment);
    // The three block kinds need their own handling; the static regular expressions are compiled
    // once.
    static const QRegularExpression blocks(
        QStringLiteral(
            "<mergeCells\\b.*?</mergeCells>|<conditionalFormatting\\b.*?</conditionalFormatting>|<extLst\\b.*?</extLst>"),
        QRegularExpression::DotMatchesEverythingOption);
    // The back-reference makes the closing tag match the opening one, so formula1 does not close
    // at </formula2>.
    static const QRegularExpression formulaElement(QStringLiteral("(<(formula|formula1|formula2)>)(.*?)(</\\2>)"),
                                                   QRegularExpression::DotMatchesEverythingOption);

    // The areas of every element (conditional formats, data validations,
    // selections ...), written in whatever form.
    const auto rewriteAttributes = [&](const QString &text) {
        // Applies to every tag in the text, so data validations, selections and conditional
        // formats all have their areas clipped to this worksheet.
        return withEditedTags(
            text, {},
            [&](XmlTag &tag) {
                for (const QStringView name : {QStringView(u"sqref"), QStringView(u"ref")})
                    if (tag.has(name))
                        tag.set(name, translateAreaList(sheetIndex, segment, tag.value(name)));
            },
            true);
    };
    // Rebuilds the text with each formula body translated, copying everything between the formula
    // elements unchanged.
    const auto rewriteFormulas = [&](const QString &text, RefWriter &writer) {
        QString out;
        qsizetype at = 0;
        for (auto it = formulaElement.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(at, m.capturedStart() - at) + m.captured(1)
                + translateFormulaText(sheetIndex, m.capturedView(3), writer) + m.captured(4);
            at = m.capturedEnd();
        }
        out += text.mid(at);
        return out;
    };
    // Text outside the three blocks has its areas translated and its formulas written with the
    // outside writer.
    const auto rewritePlain = [&](const QString &text) { return rewriteFormulas(rewriteAttributes(text), outside); };

    const auto rewriteMerges = [&](const QString &block) {
        QStringList refs;
        for (const QString &ref : MergeCellsPart::areas(block)) {
            Area area;
            if (!parseArea(ref, &area)) {
                refs.append(ref);
                continue;
            }
            const Band *band = layout.bandAt(area.row1);
            // A merge lying within the detail rows is repeated for each detail instance. With
            // detailFirst 5, a height of 2 and a run starting at 5 with 3 instances, a merge on
            // row 6 lands on rows 6, 8 and 10; only those on this segment are kept.
            if (band && band->containsRow(area.row2) && area.row1 >= band->detailFirst
                && area.row2 <= band->detailLast) {
                // A merge in the repeated rows is repeated with them (a
                // detail block never straddles two worksheets).
                for (const auto &[start, count] : band->detailRuns)
                    for (int i = 0; i < count; ++i) {
                        const int top = start + i * band->detailHeight() + area.row1 - band->detailFirst;
                        if (segments.segmentOf(top) != segment)
                            continue;
                        const int physical = segments.physicalRow(top);
                        refs.append(
                            areaText(Area{area.column1, physical, area.column2, physical + area.row2 - area.row1}));
                    }
            } else if (band && band->containsRow(area.row2) && band->groupOfRow(area.row1) >= 0) {
                // A merge starting on a group row is repeated at each output row that the group
                // row produced on this segment.
                for (const auto &[templateRow, outRow] : band->groupRows)
                    if (templateRow == area.row1 && segments.segmentOf(outRow) == segment) {
                        const int physical = segments.physicalRow(outRow);
                        refs.append(
                            areaText(Area{area.column1, physical, area.column2, physical + area.row2 - area.row1}));
                    }
            } else if (clipArea(sheetIndex, segment, area)) {
                refs.append(areaText(area));
            }
        }
        return MergeCellsPart::element(refs);
    };
    const auto rewriteConditional = [&](const QString &block) {
        // The first area of sqref sets the range's top row and its band; formulas stay relative to
        // that row.
        const XmlTag open(block.left(block.indexOf(u'>') + 1));
        const Band *band = nullptr;
        int oldTop = 0, newTop = 0;
        if (open.has(u"sqref")) {
            Area area;
            const QString first = open.value(u"sqref").section(u' ', 0, 0, QString::SectionSkipEmpty);
            if (parseArea(first, &area)) {
                oldTop = area.row1;
                band = layout.bandAt(area.row1);
                // When the first area has nothing on this worksheet, the whole block is dropped.
                if (!clipArea(sheetIndex, segment, area))
                    return QString(); // nothing of it on this worksheet
                newTop = area.row1;
            }
        }
        RelativeToTopRefWriter writer(layouts, sheetIndex, segment, band, oldTop, newTop);
        return rewriteFormulas(rewriteAttributes(block), writer);
    };

    QString out;
    qsizetype at = 0;
    // Text between blocks goes through rewritePlain, and each block through its own handler.
    for (auto it = blocks.globalMatch(suffix); it.hasNext();) {
        const auto m = it.next();
        out += rewritePlain(suffix.mid(at, m.capturedStart() - at));
        const QString block = m.captured();
        if (block.startsWith(u"<mergeCells"))
            out += rewriteMerges(block);
        else if (block.startsWith(u"<conditionalFormatting"))
            out += rewriteConditional(block);
        else
            out += block; // extensions are kept as written
        at = m.capturedEnd();
    }
    out += rewritePlain(suffix.mid(at));
    // Only a continued sheet can clip an area away completely, so only then are elements with an
    // empty sqref or ref removed.
    if (segments.continued()) {
        // What an area clipped away entirely leaves behind goes.
        static const QRegularExpression emptyArea(
            QStringLiteral("<(\\w+)\\b[^>]*\\s(?:sqref|ref)=(?:\"\"|'')[^>]*?(?:/>|>.*?</\\1>)"),
            QRegularExpression::DotMatchesEverythingOption);
        out.remove(emptyArea);
    }
    // Copies lose drawing and table elements and every prefixed id attribute, because the
    // worksheets added for them get no relationship parts.
    if (segment > 0) {
        // A copy has no relationships of its own: drawings, tables, links
        // and printer settings stay with the sheet they belong to.
        static const QRegularExpression related(
            QStringLiteral("<(drawing|legacyDrawing|legacyDrawingHF|picture)\\b[^>]*/>"
                           "|<(tableParts|hyperlinks|oleObjects|controls)\\b.*?(?:</\\2>|/>)"
                           "|\\s[A-Za-z0-9]+:id=(?:\"[^\"]*\"|'[^']*')"),
            QRegularExpression::DotMatchesEverythingOption);
        out.remove(related);
    }
    // Named values are substituted last, after every area and formula has been rewritten.
    return substituteNamedValues(out);
}

std::vector<std::vector<Piece>> WorkbookFiller::Private::assembleSheet(int sheetIndex)
{
    const SheetTemplate &sheet = sheets[size_t(sheetIndex)];
    const SheetLayout &layout = layouts[sheetIndex];
    const SheetSegments &segments = layout.segments;
    CellWriter cells(*styles, namedValues);
    FirstRowFields fields(firstBandOf);
    OutsideRefWriter outside(layouts);
    // One piece list per segment of the sheet, filled in row order.
    std::vector<std::vector<Piece>> pieces(size_t(segments.count()));
    XmlBuffer buffer;
    int segment = 0;

    const auto writeRow = [&](const TemplateRow &row, int outRow) {
        cells.beginRow(buffer, outRow, row.attributes);
        for (const TemplateCell &cell : row.cells)
            cells.writeCell(buffer, cell, fields, outside);
        cells.endRow(buffer);
    };
    // Static text buffered so far becomes its own non-final piece, so it precedes the band piece
    // that follows.
    const auto flush = [&] {
        pieces[size_t(segment)].push_back(compressPiece(buffer.data(), false));
        buffer.clear();
    };
    // Segment 0 starts with the prefix as written. A copy drops tabSelected and repeats the
    // heading rows at their own row numbers.
    const auto beginSegment = [&] {
        outside.setSource(sheetIndex, segment);
        if (segment == 0) {
            buffer.append(std::string_view(sheet.prefix.constData(), size_t(sheet.prefix.size())));
            return;
        }
        // A copy: the sheet's view and columns without the selected tab,
        // then its heading rows.
        static const QRegularExpression selected(QStringLiteral("\\stabSelected=(?:\"[^\"]*\"|'[^']*')"));
        buffer.append(QString::fromUtf8(sheet.prefix).remove(selected).toStdString());
        for (const TemplateRow &row : sheet.rows)
            if (row.row <= segments.headingRows())
                writeRow(row, row.row);
    };
    // The suffix is rewritten for this segment, and its piece is the worksheet's final one.
    const auto endSegment = [&] {
        buffer.append(rewriteSuffix(sheetIndex, segment, QString::fromUtf8(sheet.suffix)).toStdString());
        pieces[size_t(segment)].push_back(compressPiece(buffer.data(), true));
        buffer.clear();
    };
    // Only moves forward, closing each worksheet it passes and opening the next.
    const auto moveTo = [&](int target) {
        while (segment < target) {
            endSegment();
            ++segment;
            beginSegment();
        }
    };
    const auto writeStaticRows = [&](int from, int to) {
        for (const TemplateRow &row : sheet.rows) {
            if (row.row < from || row.row > to)
                continue;
            const int virtualRow = layout.outputRow(row.row);
            // Each static row first moves the worksheet to the segment its output row falls on.
            moveTo(segments.segmentOf(virtualRow));
            // Placing the rows made room for them; a row past the limit
            // would be dropped by the spreadsheet without a word.
            const int outRow = segments.physicalRow(virtualRow);
            if (outRow > rowLimit)
                throw rbi::Error(SheetSegments::tooManyRowsMessage(rowLimit));
            writeRow(row, outRow);
        }
    };

    beginSegment();
    int next = 1;
    for (const Band *band : layout.bands) {
        writeStaticRows(next, band->first - 1);
        // Each piece is taken by copy, so resolving its markers leaves bandPieces unchanged; the
        // static text is flushed before the band piece.
        for (Piece piece : bandPieces.at(band)) {
            moveTo(piece.segment);
            flush();
            if (piece.raw)
                piece = resolveMarkers(piece, outside);
            pieces[size_t(segment)].push_back(piece);
        }
        next = band->last + 1;
    }
    // Rows after the last band, or every row when the sheet has no band, are written before the
    // last worksheet is closed.
    writeStaticRows(next, kMaxRows);
    moveTo(segments.lastSegment());
    endSegment();
    return pieces;
}

// Replaces the deferred-reference markers of a band piece now that every
// band is placed, compressing as it goes.
Piece WorkbookFiller::Private::resolveMarkers(const Piece &piece, OutsideRefWriter &outside)
{
    // The resolved piece is appended to the end of the spill file as a new compressed run, and the
    // raw original is left in place.
    Piece done;
    done.segment = piece.segment;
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
            // The decimal index starts one character after the opening marker and indexes the
            // deferred references.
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
    // The last carried text is flushed after the final chunk.
    flush(carry);
    deflater.finish(false);
    done.length = spill->size() - done.offset;
    done.crc = deflater.crc();
    done.rawSize = deflater.rawSize();
    return done;
}

// Names the worksheets added for sheets that did not fit on one; each goes
// right after the sheet it continues.
void WorkbookFiller::Private::planContinuations()
{
    for (int i = 0; i < int(sheets.size()); ++i) {
        const SheetSegments &segments = layouts[i].segments;
        const QString path = sheets[size_t(i)].path;
        const QString base = path.left(path.size() - (path.endsWith(u".xml") ? 4 : 0));
        for (int k = 1; k < segments.count(); ++k) {
            // A copy is named after its sheet with the segment number: segment 1 of
            // xl/worksheets/sheet2.xml becomes sheet2_2.xml, and sheet2_2_.xml if that name is
            // already in the package.
            QString part = QStringLiteral("%1_%2.xml").arg(base).arg(k + 1);
            while (this->part(part))
                part.insert(part.size() - 4, u'_');
            // The relationship id joins the one-based sheet and segment numbers, so it differs for
            // each copy.
            continuations.append({i, k, part, QStringLiteral("rIdRbi%1_%2").arg(i + 1).arg(k + 1)});
        }
    }
}

// A sheet's position once the copies are in.
int WorkbookFiller::Private::newSheetIndex(int oldIndex) const
{
    // Each copy of an earlier sheet pushes the sheet one place right: when sheet 0 has two copies,
    // old index 1 becomes 3.
    int index = oldIndex;
    for (const Continuation &c : continuations)
        if (c.sheet < oldIndex)
            ++index;
    return index;
}

QByteArray WorkbookFiller::Private::rewriteWorkbook()
{
    WorkbookPart workbook(workbookXml);
    OutsideRefWriter outside(layouts);
    // A defined name cannot span worksheets: it keeps to the one its first
    // row is on.
    outside.setSource(-1, 0, SheetSegments::kSegmentOfFirstRow);
    // Each name keeps its formula translated, and a local name moves with its sheet's new index.
    workbook.rewriteDefinedNames([&](const WorkbookPart::DefinedName &name) {
        QVector<WorkbookPart::DefinedName> written{{name.name,
                                                    name.localSheet < 0 ? -1 : newSheetIndex(name.localSheet),
                                                    translateFormulaText(-1, name.formula, outside)}};
        // Every copy prints like the sheet: its heading rows at the top of
        // each page, its own rows as the print area.
        if (name.localSheet >= 0 && (name.name == u"_xlnm.Print_Titles" || name.name == u"_xlnm.Print_Area")) {
            for (const Continuation &c : std::as_const(continuations)) {
                if (c.sheet != name.localSheet)
                    continue;
                OutsideRefWriter onCopy(layouts);
                onCopy.setSource(-1, 0, c.segment);
                const QString copy = translateFormulaText(-1, name.formula, onCopy);
                // A copy gets its own print name only if the formula translated without missing on
                // that copy's rows.
                if (!onCopy.missed())
                    written.append({name.name, newSheetIndex(name.localSheet) + c.segment, copy});
            }
        }
        return written;
    });
    if (!continuations.isEmpty()) {
        // The added worksheets in the sheet list, right after their sheet;
        // the tab that was active stays active.
        QMap<int, QVector<WorkbookPart::Sheet>> added;
        // Copies are grouped by original sheet, in segment order.
        for (const Continuation &c : std::as_const(continuations))
            added[c.sheet].append({layouts[c.sheet].segments.sheetName(c.segment), c.relationshipId});
        workbook.insertSheets(added);
        // Tab indexes follow the new positions.
        workbook.renumberTabs([this](int tab) { return newSheetIndex(tab); });
    }
    // Cached results are stale: ask the spreadsheet to recalculate on opening.
    workbook.requestFullCalculation();
    return workbook.toXml();
}

QByteArray WorkbookFiller::Private::rewriteTable(int sheetIndex, const QByteArray &xml)
{
    // Areas are translated for the first worksheet only, where the table stays.
    return TablePart::withAreas(xml, [&](QStringView areas) { return translateAreaList(sheetIndex, 0, areas); });
}

QString WorkbookFiller::Private::write(rbi::data::AtomicFile &target)
{
    // The target is opened before any sheet is assembled.
    target.open();
    // Sheets first: writing them may add cell formats to the styles part.
    std::map<int, std::vector<std::vector<Piece>>> sheetPieces;
    for (int i = 0; i < int(sheets.size()); ++i)
        if (!sheets[size_t(i)].path.isEmpty())
            sheetPieces[i] = assembleSheet(i);

    ZipWriter zip(target);
    // The entry is declared with the combined CRC and the summed sizes, and the pieces are then
    // copied as they are, either from memory or from the spill file.
    const auto writeSheet = [&](const QString &name, const std::vector<Piece> &pieces) {
        quint32 crc = 0;
        quint64 rawSize = 0, compressedSize = 0;
        for (const Piece &piece : pieces) {
            crc = crc32Combine(crc, piece.crc, piece.rawSize);
            rawSize += piece.rawSize;
            compressedSize += quint64(piece.length);
        }
        zip.beginEntry(name, crc, compressedSize, rawSize);
        for (const Piece &piece : pieces) {
            // A piece that is empty in memory but has a length lives in the spill file; an empty
            // piece with zero length writes nothing.
            if (!piece.memory.isEmpty() || piece.length == 0)
                zip.writeRaw(piece.memory.constData(), size_t(piece.memory.size()));
            else
                spill->read(piece.offset, piece.length,
                            [&](const char *data, size_t size) { zip.writeRaw(data, size); });
        }
    };
    const QString workbookDir = dirOf(workbookPath);
    const QString calcChain = QStringLiteral("calcChain.xml");
    // Parts are written in template order, and each sheet's copies follow its own part directly.
    for (const ZipEntry &entry : std::as_const(entries)) {
        if (entry.name.endsWith(calcChain))
            continue; // the spreadsheet rebuilds it
        int sheetIndex = -1;
        for (int i = 0; i < int(sheets.size()); ++i)
            if (!sheets[size_t(i)].path.isEmpty() && sheets[size_t(i)].path == entry.name)
                sheetIndex = i;
        if (sheetIndex >= 0) {
            const auto &segmentPieces = sheetPieces.at(sheetIndex);
            writeSheet(entry.name, segmentPieces[0]);
            for (const Continuation &c : std::as_const(continuations))
                if (c.sheet == sheetIndex)
                    writeSheet(c.part, segmentPieces[size_t(c.segment)]);
            continue;
        }
        QByteArray data = entry.data;
        if (entry.name == workbookPath) {
            data = rewriteWorkbook();
        } else if (entry.name == stylesPath) {
            data = styles->toXml();
        } else if (entry.name == QStringLiteral("[Content_Types].xml")) {
            // Overrides for calcChain go, and each copy gets a worksheet override.
            ContentTypesPart types(data);
            types.removeOverridesEndingWith(calcChain);
            for (const Continuation &c : std::as_const(continuations))
                types.addOverride(c.part, ContentTypesPart::worksheetType());
            data = types.toXml();
        } else if (entry.name == relsPathOf(workbookPath)) {
            RelationshipsPart relationships(data);
            relationships.removeTargetsEndingWith(calcChain);
            for (const Continuation &c : std::as_const(continuations)) {
                // A target inside the workbook's folder is written relative to it, so
                // xl/worksheets/sheet1_2.xml becomes worksheets/sheet1_2.xml; anything else is
                // given as an absolute path with a leading slash.
                const QString target = !workbookDir.isEmpty() && c.part.startsWith(workbookDir + u'/')
                    ? c.part.mid(workbookDir.size() + 1)
                    : u'/' + c.part;
                relationships.append(
                    {c.relationshipId,
                     QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"),
                     target});
            }
            data = relationships.toXml();
        } else if (tableSheets.contains(entry.name)) {
            data = rewriteTable(tableSheets.value(entry.name).toInt(), data);
        } else if (chartParts.contains(entry.name)) {
            data = ChartRewriter(sheetNames, layouts).rewrite(data);
        } else if (drawingSheets.contains(entry.name)) {
            data = rewriteDrawingAnchors(data, layouts[drawingSheets.value(entry.name)]);
        }
        zip.addFile(entry.name, data);
    }
    // The zip is finished before the commit replaces the target, and commit's text is what writeTo
    // returns.
    zip.finish();
    return target.commit();
}

} // namespace rbi::output::xlsx
