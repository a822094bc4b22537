/*
 * Writes a PDF strictly front to back through the Writer, counting every byte put out so that each
 * object's offset is known for the cross-reference table at the end. The constructor reserves
 * objects 1 to 4 (catalog, page tree, resources, info) so that pages can refer to them before they
 * are written. Callers then repeat beginPage, the draw calls and endPage, and call finish once.
 * Drawing appends operators to one content buffer per page and skips colour, width and font
 * changes that repeat the current state. finish writes the fonts, which are shared through one
 * PdfFont per face, after all pages, once every used glyph is known.
 */
#include "output/band/pdfdocument.h"

#include "output/band/pdffont.h"
#include "output/band/textmetrics_p.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <libdeflate.h>

namespace rbi::output {

namespace {

// Millimetres to points: 210 mm becomes 210 × 72 / 25.4 ≈ 595.28 pt.
constexpr qreal kPointsPerMm = 72.0 / 25.4;

// A number as PDF operands are written: at most two decimals, no exponent.
// Written backwards ending at end; returns where it starts.
char *writeNumber(char *end, qreal value)
{
    // Digits go right to left from the rounded hundredths, and trailing zeros of the fraction are
    // dropped. For 12.5 there are 1250 hundredths and fraction 50, so only "5" is written, then
    // ".", then "12", giving "12.5". A value of 3.0 gives "3" with no point, and -0.004 rounds to
    // 0 and prints "0" without a sign.
    char *at = end;
    qint64 hundredths = qRound64(value * 100);
    const bool negative = hundredths < 0;
    if (negative)
        hundredths = -hundredths;
    const int fraction = int(hundredths % 100);
    if (fraction != 0) {
        if (fraction % 10)
            *--at = char('0' + fraction % 10);
        *--at = char('0' + fraction / 10);
        *--at = '.';
    }
    // The do-while writes at least one digit, so values below 1 keep their leading zero, as in
    // "0.25".
    qint64 whole = hundredths / 100;
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative)
        *--at = '-';
    return at;
}

void appendNumber(QByteArray &out, qreal value)
{
    // 32 characters hold the sign, the point, two decimals and the up to 19 digits of a qint64.
    char digits[32];
    char *end = digits + sizeof digits;
    const char *at = writeNumber(end, value);
    out.append(at, end - at);
}

// Writes the three components in 0–1 form followed by the operator; pure red with "rg" gives "1 0
// 0 rg".
void appendColor(QByteArray &out, const QColor &color, const char *op)
{
    const QColor rgb = color.toRgb();
    appendNumber(out, rgb.redF());
    out.append(' ');
    appendNumber(out, rgb.greenF());
    out.append(' ');
    appendNumber(out, rgb.blueF());
    out.append(' ').append(op).append('\n');
}

// A text string for the document's information: UTF-16 with its mark.
QByteArray textString(const QString &text)
{
    // Each UTF-16 unit becomes four upper-case hex digits after the FEFF mark, so "é" is written
    // as "<FEFF00E9>". Characters outside the BMP come out as their two surrogate units.
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray ref(int number)
{
    // An indirect reference to generation 0 of the object; ref(5) is "5 0 R".
    return QByteArray::number(number) + " 0 R";
}

} // namespace

// Pages and fonts go out zlib-compressed by libdeflate: one call per stream,
// several times faster than zlib at the same size.
struct PdfDocument::Compressor {
    // Level 1: a third of level 6's time for streams a little larger.
    static constexpr int kLevel = 1;
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(kLevel);
    QByteArray buffer;
    ~Compressor() { libdeflate_free_compressor(compressor); }
    const QByteArray &compress(const QByteArray &data)
    {
        // The output buffer is grown to the worst-case bound and never shrunk, so later streams of
        // similar size reuse its memory. The returned reference is valid only until the next
        // compress call, which is why writeStream puts it out before anything else compresses.
        const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(data.size()));
        if (buffer.size() < qsizetype(bound))
            buffer.resize(qsizetype(bound));
        const size_t size = libdeflate_zlib_compress(compressor, data.constData(), size_t(data.size()), buffer.data(),
                                                     bound);
        buffer.truncate(qsizetype(size));
        return buffer;
    }
};

PdfDocument::PdfDocument(Writer write, const QString &title, const QString &creator)
    : m_write(std::move(write))
    , m_compressor(std::make_unique<Compressor>())
{
    // A null libdeflate compressor means its allocation failed.
    if (!m_compressor->compressor)
        throw std::bad_alloc();
    // Numbers are handed out in order from 1, so these four are objects 1 to 4. Their bodies are
    // written in finish, except the info dictionary, which is written just below.
    m_catalog = newObject();
    m_pageTree = newObject();
    m_resources = newObject();
    m_info = newObject();
    // The header line and a comment line of bytes above 127 come first, at offset 0.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    beginObject(m_info);
    // The creation date is the current UTC time in the form D:yyyyMMddHHmmssZ.
    put("<< /Title " + textString(title) + " /Creator " + textString(creator) + " /Producer " + textString(creator)
        + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + "Z) >>\nendobj\n");
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::newObject()
{
    // Object numbers are 1-based indexes into m_objectOffsets. The value -1 marks an object whose
    // body has not been written yet.
    m_objectOffsets.push_back(-1);
    return int(m_objectOffsets.size());
}

void PdfDocument::beginObject(int number)
{
    // Records the current byte offset as the object's start for the cross-reference table, so it
    // must be called just before the object's header goes out.
    m_objectOffsets[size_t(number - 1)] = m_offset;
    put(QByteArray::number(number) + " 0 obj\n");
}

void PdfDocument::put(const QByteArray &bytes)
{
    // Every byte passes through here, so m_offset stays equal to the file position.
    m_write(bytes);
    m_offset += bytes.size();
}

void PdfDocument::writeStream(int number, const QByteArray &data, const QByteArray &extraDict)
{
    // Writes the stream as its own object with its compressed length. extraDict is added inside
    // the dictionary, as finish does with /Length1 for a font file.
    const QByteArray &compressed = m_compressor->compress(data);
    beginObject(number);
    put("<< /Length " + QByteArray::number(compressed.size()) + " /Filter /FlateDecode" + extraDict + " >>\nstream\n");
    put(compressed);
    put("\nendstream\nendobj\n");
}

void PdfDocument::beginPage(const QSizeF &sizeMm)
{
    // The page height is kept in points because every y coordinate is flipped against it: PDF
    // measures up from the bottom, and the callers measure down from the top.
    m_pageSizeMm = sizeMm;
    m_pageHeightPt = sizeMm.height() * kPointsPerMm;
    m_content.resize(0); // keeps its memory for the next page
    // Each page starts with butt line caps (0 J). The cached state below is reset because a new
    // content stream starts from the default graphics state, so the first colour, width and font
    // of each page are always written.
    m_content.append("0 J\n");
    m_textFont = nullptr;
    m_inText = false;
    m_fillSet = m_strokeSet = false;
    m_lineWidth = -1;
}

void PdfDocument::endPage()
{
    // An open text object must be closed (ET) before the stream is written.
    endText();
    // The content stream gets its object number before the page so that the page dictionary can
    // point at it. Both are written now, and only the page number is kept for the page tree.
    const int contents = newObject();
    writeStream(contents, m_content);
    const int page = newObject();
    beginObject(page);
    QByteArray dict = "<< /Type /Page /Parent " + ref(m_pageTree) + " /MediaBox [0 0 ";
    appendNumber(dict, m_pageSizeMm.width() * kPointsPerMm);
    dict.append(' ');
    appendNumber(dict, m_pageHeightPt);
    dict += "] /Resources " + ref(m_resources) + " /Contents " + ref(contents) + " >>\nendobj\n";
    put(dict);
    m_pages.push_back(page);
}

void PdfDocument::setFillColor(const QColor &color)
{
    // Compares the packed RGB value, so setting the same colour twice in a row writes nothing the
    // second time.
    if (m_fillSet && m_fill == color.rgb())
        return;
    m_fillSet = true;
    m_fill = color.rgb();
    appendColor(m_content, color, "rg");
}

void PdfDocument::setStrokeColor(const QColor &color)
{
    if (m_strokeSet && m_stroke == color.rgb())
        return;
    m_strokeSet = true;
    m_stroke = color.rgb();
    appendColor(m_content, color, "RG");
}

void PdfDocument::endText()
{
    // Closes a text object only if one is open. The font is forgotten because Tf has to be given
    // again inside the next BT.
    if (!m_inText)
        return;
    m_content.append("ET\n");
    m_inText = false;
    m_textFont = nullptr;
}

const PdfDocument::FontUse &PdfDocument::fontUse(const QFont &font)
{
    // A copy of the same font is told apart cheaply from a different one;
    // the pages' elements share a few fonts.
    if (m_lastUse && m_lastUse->font.isCopyOf(font))
        return *m_lastUse;
    // Searches in two passes: first the cheap isCopyOf test, then full equality for fonts built
    // separately with the same attributes.
    for (const FontUse &use : m_fontUses)
        if (use.font.isCopyOf(font))
            return *(m_lastUse = &use);
    for (const FontUse &use : m_fontUses)
        if (use.font == font)
            return *(m_lastUse = &use);
    // Numbers shrunk to fit their column make one face of many sizes.
    QFont face = font;
    // Every size of a face maps to one PdfFont, found by comparing the face at a fixed 12 pt. A
    // new PdfFont gets the next resource name: "F1", "F2" and so on.
    face.setPointSizeF(12);
    PdfFont *pdfFont = nullptr;
    for (const auto &known : m_fonts)
        if (known->face() == face)
            pdfFont = known.get();
    if (!pdfFont) {
        m_fonts.push_back(std::make_unique<PdfFont>(face, "F" + QByteArray::number(m_fonts.size() + 1)));
        pdfFont = m_fonts.back().get();
    }
    // The list only grows while drawing; the last one found is kept by index.
    m_fontUses.reserve(qMax<size_t>(m_fontUses.capacity(), 256));
    // The reserve keeps push_back from reallocating while the list is below its capacity, so the
    // pointers in m_lastUse and m_textFont stay valid. When the list is full it is emptied
    // instead, and m_textFont is cleared, which forces the next text to write Tf again.
    if (m_fontUses.size() == m_fontUses.capacity()) {
        m_fontUses.clear(); // many sizes: start the list again (fonts stay)
        m_textFont = nullptr;
    }
    // A font without a point size is drawn at 10 pt.
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    m_fontUses.push_back(FontUse{font, pdfFont, size, detail::ascentMm(font)});
    return *(m_lastUse = &m_fontUses.back());
}

void PdfDocument::drawText(const QPointF &topLeft, const QFont &font, const QColor &color, const QString &text)
{
    // Empty text writes nothing, not even BT or a font change.
    if (text.isEmpty())
        return;
    const FontUse &use = fontUse(font);
    if (!m_inText) {
        m_content.append("BT\n");
        m_inText = true;
    }
    // Tf is written only when the PDF font or the size differs from the current text font.
    if (!m_textFont || m_textFont->pdfFont != use.pdfFont || m_textFont->sizePt != use.sizePt) {
        m_content.append('/').append(use.pdfFont->resourceName()).append(' ');
        appendNumber(m_content, use.sizePt);
        m_content.append(" Tf\n");
        m_textFont = &use;
    }
    setFillColor(color);
    // The text matrix in one piece: this runs for every text of every page.
    char matrix[96];
    // The matrix "1 0 0 1 x y Tm " is built backwards from the buffer's end with writeNumber, so
    // it needs no temporary strings. The baseline y is the page height minus the top plus ascent.
    // On a 297 mm page with a top of 10 mm and an ascent of 3 mm, that is 841.89 − 13 × 2.835 ≈
    // 805.04 pt.
    char *end = matrix + sizeof matrix;
    char *at = end;
    const auto prepend = [&at](const char *literal, qsizetype length) {
        at -= length;
        std::memcpy(at, literal, size_t(length));
    };
    prepend(" Tm ", 4);
    at = writeNumber(at, m_pageHeightPt - (topLeft.y() + use.ascentMm) * kPointsPerMm);
    prepend(" ", 1);
    at = writeNumber(at, topLeft.x() * kPointsPerMm);
    prepend("1 0 0 1 ", 8);
    // The font puts the matrix before its encoded string and " Tj\n" after it.
    use.pdfFont->appendText(m_content, text, QByteArrayView(at, end - at), " Tj\n");
}

void PdfDocument::drawLine(const QPointF &from, const QPointF &to, const QColor &color, qreal widthPt)
{
    // Path operators cannot appear inside BT/ET, so any open text is closed first.
    endText();
    setStrokeColor(color);
    if (widthPt != m_lineWidth) {
        m_lineWidth = widthPt;
        appendNumber(m_content, widthPt);
        m_content.append(" w\n");
    }
    appendNumber(m_content, from.x() * kPointsPerMm);
    m_content.append(' ');
    appendNumber(m_content, m_pageHeightPt - from.y() * kPointsPerMm);
    m_content.append(" m ");
    appendNumber(m_content, to.x() * kPointsPerMm);
    m_content.append(' ');
    appendNumber(m_content, m_pageHeightPt - to.y() * kPointsPerMm);
    m_content.append(" l S\n");
}

void PdfDocument::drawShape(Shape shape, const QRectF &rect, const QColor &outline, qreal widthPt, const QColor &fill)
{
    // Outline and fill are decided separately. With neither, there is nothing to paint and no
    // operator is written.
    const bool stroke = outline.isValid() && widthPt > 0;
    const bool filled = fill.isValid();
    if (!stroke && !filled)
        return;
    endText();
    if (stroke) {
        setStrokeColor(outline);
        if (widthPt != m_lineWidth) {
            m_lineWidth = widthPt;
            appendNumber(m_content, widthPt);
            m_content.append(" w\n");
        }
    }
    if (filled)
        setFillColor(fill);
    // In PDF space, top is the larger y value.
    const qreal left = rect.left() * kPointsPerMm, right = rect.right() * kPointsPerMm;
    const qreal top = m_pageHeightPt - rect.top() * kPointsPerMm,
                bottom = m_pageHeightPt - rect.bottom() * kPointsPerMm;
    const auto point = [this](qreal x, qreal y, const char *op) {
        appendNumber(m_content, x);
        m_content.append(' ');
        appendNumber(m_content, y);
        m_content.append(' ').append(op);
    };
    const auto curve = [this](qreal x1, qreal y1, qreal x2, qreal y2, qreal x3, qreal y3) {
        for (const qreal v : {x1, y1, x2, y2, x3, y3}) {
            appendNumber(m_content, v);
            m_content.append(' ');
        }
        m_content.append("c\n");
    };
    // Bézier arcs of a quarter circle: control points at this part of the radius.
    constexpr qreal k = 0.5523;
    if (shape == Shape::Rectangle) {
        // The rectangle uses re with the lower-left corner and a positive height (top minus
        // bottom). Passing an empty operator leaves the space that separates the corner from the
        // width.
        point(left, bottom, "");
        appendNumber(m_content, right - left);
        m_content.append(' ');
        appendNumber(m_content, top - bottom);
        m_content.append(" re\n");
    } else if (shape == Shape::Ellipse) {
        // The four curves run counter-clockwise from the rightmost point through the top, left and
        // bottom points back to the start.
        const qreal cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (top - bottom) / 2;
        point(cx + rx, cy, "m\n");
        curve(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
        curve(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
        curve(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
        curve(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
        m_content.append("h\n");
    } else {
        // The corner radius is 2 mm, but no more than half the width or half the height, so the
        // curves of a small box never cross.
        const qreal r = std::min({2 * kPointsPerMm, (right - left) / 2, (top - bottom) / 2});
        point(left + r, top, "m\n");
        point(right - r, top, "l\n");
        curve(right - r + k * r, top, right, top - r + k * r, right, top - r);
        point(right, bottom + r, "l\n");
        curve(right, bottom + r - k * r, right - r + k * r, bottom, right - r, bottom);
        point(left + r, bottom, "l\n");
        curve(left + r - k * r, bottom, left, bottom + r - k * r, left, bottom + r);
        point(left, top - r, "l\n");
        curve(left, top - r + k * r, left + r - k * r, top, left + r, top);
        m_content.append("h\n");
    }
    // B fills and strokes, S only strokes, and f only fills.
    m_content.append(stroke && filled ? "B\n" : stroke ? "S\n" : "f\n");
}

void PdfDocument::finish()
{
    // The fonts, each with the glyphs the pages used.
    QByteArray fontDict = "<< ";
    // Each font's object numbers are taken here, after all pages. The page streams refer only to
    // resource names in the shared resources dictionary.
    for (const auto &font : m_fonts) {
        const int type0 = newObject();
        fontDict += '/' + font->resourceName() + ' ' + ref(type0) + ' ';
        beginObject(type0);
        // A font without usable TrueType tables goes out as a standard Helvetica with the Windows
        // Latin encoding, matching the bytes appendText wrote for it.
        if (!font->embedded()) {
            put("<< /Type /Font /Subtype /Type1 /BaseFont /" + font->standardFontName()
                + " /Encoding /WinAnsiEncoding >>\nendobj\n");
            continue;
        }
        // An embedded font needs five objects: the Type0 font with Identity-H encoding, its
        // CIDFontType2 descendant with the widths, a descriptor, the subset file and the ToUnicode
        // map.
        const int cidFont = newObject(), descriptor = newObject(), file = newObject(), toUnicode = newObject();
        const QByteArray name = font->baseFontName();
        put("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
            + ref(cidFont) + "] /ToUnicode " + ref(toUnicode) + " >>\nendobj\n");
        beginObject(cidFont);
        put("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
            + ref(descriptor) + " /CIDToGIDMap /Identity /DW 1000 /W " + font->widthsArray() + " >>\nendobj\n");
        beginObject(descriptor);
        put("<< /Type /FontDescriptor /FontName /" + name + ' ' + font->descriptorEntries() + " /FontFile2 " + ref(file)
            + " >>\nendobj\n");
        const QByteArray subset = font->subsetFile();
        // /Length1 gives the uncompressed size of the TrueType file.
        writeStream(file, subset, " /Length1 " + QByteArray::number(subset.size()));
        writeStream(toUnicode, font->toUnicodeCMap());
    }
    fontDict += ">>";
    beginObject(m_resources);
    put("<< /ProcSet [/PDF /Text] /Font " + fontDict + " >>\nendobj\n");

    beginObject(m_pageTree);
    QByteArray kids;
    kids.reserve(qsizetype(m_pages.size()) * 10);
    for (const int page : m_pages)
        kids += ref(page) + ' ';
    put("<< /Type /Pages /Count " + QByteArray::number(qsizetype(m_pages.size())) + " /Kids [" + kids
        + "] >>\nendobj\n");
    beginObject(m_catalog);
    put("<< /Type /Catalog /Pages " + ref(m_pageTree) + " >>\nendobj\n");

    // The cross-reference table starts at the current offset, which startxref records at the very
    // end.
    const qint64 xref = m_offset;
    // Entry 0 is the head of the free list, so /Size is the object count plus one. Each entry is a
    // 10-digit offset, generation and n.
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_objectOffsets.size()) + 1)
        + "\n0000000000 65535 f \n";
    for (const qint64 offset : m_objectOffsets)
        table += QByteArray::number(qMax<qint64>(0, offset)).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_objectOffsets.size()) + 1) + " /Root "
        + ref(m_catalog) + " /Info " + ref(m_info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    put(table);
}

} // namespace rbi::output
