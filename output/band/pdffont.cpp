/*
 * Turns a QFont into what a PDF needs to draw text with it: glyph codes for each string as the
 * pages are written, and at the end the widths, a descriptor, a subset TrueType file and a
 * ToUnicode map. The constructor reads the font's tables through QRawFont. When those tables are
 * missing or too short, the font stays unembedded and appendText writes Windows Latin bytes for a
 * standard font instead. appendText marks each glyph it emits in m_used and remembers the first
 * character that produced it. The finishing methods read that set, so they must be called after
 * the last text, and glyph ids are never renumbered.
 */
#include "output/band/pdffont.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <cstring>

namespace rbi::output {

namespace {

// A big-endian read that returns 0 past the end of the table, so a truncated table yields zeros
// instead of a read out of range.
quint16 be16(const QByteArray &b, qsizetype at)
{
    if (at + 2 > b.size())
        return 0;
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

qint16 be16s(const QByteArray &b, qsizetype at)
{
    return qint16(be16(b, at));
}

quint32 be32(const QByteArray &b, qsizetype at)
{
    // Built from two 16-bit halves, so a read that straddles the end keeps the high half and gets
    // zero for the low one.
    return (quint32(be16(b, at)) << 16) | be16(b, at + 2);
}

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8)).append(char(v & 0xff));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xffff));
}

void set16(QByteArray &b, qsizetype at, quint16 v)
{
    // A position past the end leaves the array unchanged.
    if (at + 2 <= b.size()) {
        b[at] = char(v >> 8);
        b[at + 1] = char(v & 0xff);
    }
}

quint32 tableChecksum(const QByteArray &table)
{
    // The sum of big-endian 32-bit words, with the last word padded with zero bytes, wrapping
    // modulo 2^32. The bytes 00 00 00 01 00 02 sum to 1 + 0x00020000.
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? quint8(table[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

const char kHex[] = "0123456789ABCDEF";

void appendHex16(QByteArray &out, quint32 v)
{
    out.append(kHex[(v >> 12) & 15]).append(kHex[(v >> 8) & 15]).append(kHex[(v >> 4) & 15]).append(kHex[v & 15]);
}

// The hex of a character's UTF-16 units, for ToUnicode.
QByteArray utf16Hex(char32_t ucs4)
{
    QByteArray out;
    // A character above the BMP becomes two units, or eight hex digits; any other becomes four, so
    // U+00E9 gives "00E9".
    if (ucs4 > 0xffff) {
        appendHex16(out, QChar::highSurrogate(ucs4));
        appendHex16(out, QChar::lowSurrogate(ucs4));
    } else {
        appendHex16(out, ucs4);
    }
    return out;
}

// The byte of a character in the Windows Latin encoding; '?' when it has none.
char winAnsi(char16_t c)
{
    // Printable ASCII and Latin-1 from 0xA0 up keep their own byte; other characters are looked up
    // in the table.
    if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff))
        return char(c);
    static constexpr std::array<std::pair<char16_t, quint8>, 27> kHigh = {{
        {0x20ac, 0x80}, {0x201a, 0x82}, {0x0192, 0x83}, {0x201e, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
        {0x02c6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8a}, {0x2039, 0x8b}, {0x0152, 0x8c}, {0x017d, 0x8e}, {0x2018, 0x91},
        {0x2019, 0x92}, {0x201c, 0x93}, {0x201d, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02dc, 0x98},
        {0x2122, 0x99}, {0x0161, 0x9a}, {0x203a, 0x9b}, {0x0153, 0x9c}, {0x017e, 0x9e}, {0x0178, 0x9f},
    }};
    for (const auto &[unicode, byte] : kHigh)
        if (unicode == c)
            return char(byte);
    return '?';
}

} // namespace

PdfFont::PdfFont(const QFont &font, QByteArray resourceName)
    : m_font(font)
    , m_resourceName(std::move(resourceName))
    , m_raw(QRawFont::fromFont(font))
{
    if (!m_raw.isValid())
        return;
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray maxp = m_raw.fontTable("maxp");
    if (head.size() < 54 || maxp.size() < 6 || m_raw.fontTable("glyf").isEmpty() || m_raw.fontTable("loca").isEmpty()
        || m_raw.fontTable("hmtx").isEmpty() || m_raw.fontTable("hhea").size() < 36)
        return;
    // unitsPerEm is read from head and held to at least 16, so the width scaling never divides by
    // zero. The glyph count comes from maxp.
    m_unitsPerEm = qMax<int>(16, be16(head, 18));
    m_glyphCount = be16(maxp, 4);
    // A 65536-entry cache for BMP characters, where -1 means the character has not been looked up
    // yet.
    m_glyphOfChar.assign(0x10000, -1);
    m_charOfGlyph.assign(size_t(m_glyphCount), 0);
    m_used.assign(size_t(m_glyphCount), false);
    // A font with zero glyphs is not embedded.
    m_embedded = m_glyphCount > 0;
}

int PdfFont::glyphFor(char32_t ucs4)
{
    // BMP characters are looked up once and cached. Other characters are asked of QRawFont as a
    // surrogate pair every time. Any index outside the font becomes glyph 0.
    if (ucs4 < 0x10000) {
        qint32 &known = m_glyphOfChar[ucs4];
        if (known < 0) {
            const QChar c{char16_t(ucs4)};
            quint32 glyph = 0;
            int count = 1;
            m_raw.glyphIndexesForChars(&c, 1, &glyph, &count);
            known = glyph < quint32(m_glyphCount) ? qint32(glyph) : 0;
        }
        return known;
    }
    const QChar pair[2] = {QChar::highSurrogate(ucs4), QChar::lowSurrogate(ucs4)};
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    m_raw.glyphIndexesForChars(pair, 2, glyphs, &count);
    return glyphs[0] < quint32(m_glyphCount) ? int(glyphs[0]) : 0;
}

void PdfFont::use(int glyph, char32_t ucs4)
{
    // Only the first character drawn with a glyph is kept, so two characters sharing one glyph
    // both map back to the first in the ToUnicode map.
    if (!m_used[size_t(glyph)]) {
        m_used[size_t(glyph)] = true;
        m_charOfGlyph[size_t(glyph)] = ucs4;
    }
}

void PdfFont::appendText(QByteArray &out, const QString &text, QByteArrayView before, QByteArrayView after)
{
    if (!m_embedded) {
        out.append(before);
        out.append('(');
        for (const QChar c : text) {
            const char byte = winAnsi(c.unicode());
            if (byte == '(' || byte == ')' || byte == '\\')
                out.append('\\');
            out.append(byte);
        }
        out.append(')');
        out.append(after);
        return;
    }
    // Four hex digits a glyph, written in place: this runs for every text.
    const qsizetype n = text.size();
    const qsizetype start = out.size();
    // The output is sized for four hex digits per UTF-16 unit, the most the string can need. A
    // surrogate pair takes two units but writes one glyph, so the final truncate drops the unused
    // bytes. For example, "Ab" with glyphs 36 and 69 becomes "<00240045>".
    out.resize(start + before.size() + 2 + 4 * n + after.size());
    char *at = out.data() + start;
    if (!before.isEmpty())
        std::memcpy(at, before.data(), size_t(before.size()));
    at += before.size();
    *at++ = '<';
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char32_t ucs4 = units[i];
        // An unpaired surrogate is looked up on its own.
        if (QChar::isHighSurrogate(ucs4) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            ucs4 = QChar::surrogateToUcs4(char16_t(ucs4), units[++i]);
        const auto glyph = quint32(glyphFor(ucs4));
        if (!m_used[glyph])
            use(int(glyph), ucs4);
        at[0] = kHex[(glyph >> 12) & 15];
        at[1] = kHex[(glyph >> 8) & 15];
        at[2] = kHex[(glyph >> 4) & 15];
        at[3] = kHex[glyph & 15];
        at += 4;
    }
    *at++ = '>';
    if (!after.isEmpty())
        std::memcpy(at, after.data(), size_t(after.size()));
    at += after.size();
    out.truncate(at - out.constData());
}

QByteArray PdfFont::standardFontName() const
{
    // DemiBold and heavier count as bold, and any style other than normal, oblique included,
    // counts as italic.
    const bool bold = m_font.weight() >= QFont::DemiBold;
    const bool italic = m_font.style() != QFont::StyleNormal;
    if (bold && italic)
        return "Helvetica-BoldOblique";
    if (bold)
        return "Helvetica-Bold";
    return italic ? "Helvetica-Oblique" : "Helvetica";
}

QByteArray PdfFont::baseFontName() const
{
    QByteArray name;
    // Only printable ASCII without the delimiter characters is kept, because the result is used as
    // a PDF name. "Font" is used when nothing is left.
    for (const QChar c : m_raw.familyName() + m_raw.styleName())
        if (c.unicode() > 0x20 && c.unicode() < 0x7f && !QByteArrayView("()<>[]{}/%#").contains(char(c.unicode())))
            name.append(char(c.unicode()));
    if (name.isEmpty())
        name = "Font";
    // Six capitals naming the subset, different for different glyph sets.
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The digest covers the name and the index of every used glyph, so a different glyph set gives
    // a different tag. Each of the first six digest bytes is reduced modulo 26 to a capital
    // letter.
    hash.addData(name);
    for (size_t g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(&g), sizeof g));
    const QByteArray digest = hash.result();
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + quint8(digest[i]) % 26));
    return tag + '+' + name;
}

QByteArray PdfFont::widthsArray() const
{
    const QByteArray hhea = m_raw.fontTable("hhea");
    const QByteArray hmtx = m_raw.fontTable("hmtx");
    // hmtx holds numberOfHMetrics four-byte records, each an advance followed by a side bearing.
    // Glyphs past the last record share its advance, hence the qMin. Widths are scaled to 1000
    // units per em, so an advance of 1229 in a 2048-unit font gives 600.
    const int metrics = qMax(1, int(be16(hhea, 34)));
    QByteArray out = "[";
    for (int g = 0; g < m_glyphCount; ++g) {
        if (!m_used[size_t(g)])
            continue;
        const int advance = be16(hmtx, 4 * qMin(g, metrics - 1));
        // One "g [w]" entry is written per used glyph; all other glyphs take /DW 1000.
        out += QByteArray::number(g) + " [" + QByteArray::number(qRound(advance * 1000.0 / m_unitsPerEm)) + "] ";
    }
    out += ']';
    return out;
}

QByteArray PdfFont::descriptorEntries() const
{
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray hhea = m_raw.fontTable("hhea");
    const auto em = [this](int units) { return QByteArray::number(qRound(units * 1000.0 / m_unitsPerEm)); };
    const bool italic = m_font.style() != QFont::StyleNormal;
    // The font box, ascent and descent come from head and hhea, scaled to 1000 units per em, and
    // the ascent is also given as the cap height. Flags 32 marks the font non-symbolic, and 96
    // adds italic.
    return "/Flags " + QByteArray(italic ? "96" : "32") + " /FontBBox [" + em(be16s(head, 36)) + ' '
        + em(be16s(head, 38)) + ' ' + em(be16s(head, 40)) + ' ' + em(be16s(head, 42)) + "] /ItalicAngle "
        + QByteArray(italic ? "-12" : "0") + " /Ascent " + em(be16s(hhea, 4)) + " /Descent " + em(be16s(hhea, 6))
        + " /CapHeight " + em(be16s(hhea, 4)) + " /StemV "
        + QByteArray(m_font.weight() >= QFont::DemiBold ? "120" : "80");
}

QByteArray PdfFont::subsetFile() const
{
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray loca = m_raw.fontTable("loca");
    const QByteArray glyf = m_raw.fontTable("glyf");
    // The index-to-location format in head: 1 means 32-bit loca offsets; otherwise the offsets are
    // 16-bit and stored halved, hence the 2u factor below.
    const bool longLoca = be16(head, 50) == 1;
    const auto glyphRange = [&](int g) -> std::pair<quint32, quint32> {
        if (g < 0 || g >= m_glyphCount)
            return {0, 0};
        const quint32 from = longLoca ? be32(loca, 4 * g) : 2u * be16(loca, 2 * g);
        const quint32 to = longLoca ? be32(loca, 4 * (g + 1)) : 2u * be16(loca, 2 * (g + 1));
        // An empty or out-of-bounds glyph gives {0, 0} and is written with no outline.
        if (to <= from || to > quint32(glyf.size()))
            return {0, 0};
        return {from, to};
    };

    // The glyphs kept: .notdef, those used, and the parts of composite ones.
    std::vector<bool> keep = m_used;
    if (!keep.empty())
        keep[0] = true;
    std::vector<int> pending;
    for (int g = 0; g < m_glyphCount; ++g)
        if (keep[size_t(g)])
            pending.push_back(g);
    // A worklist: a composite glyph, marked by a negative contour count in its first field, lists
    // its parts after the 10-byte header. Each part not yet kept is marked and examined in turn,
    // so nested composites are followed and a part reached twice is not queued again.
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        const auto [from, to] = glyphRange(g);
        if (to - from < 10 || be16s(glyf, from) >= 0)
            continue;
        qsizetype at = from + 10;
        for (;;) {
            if (at + 4 > qsizetype(to))
                break;
            const quint16 flags = be16(glyf, at);
            const int part = be16(glyf, at + 2);
            if (part < m_glyphCount && !keep[size_t(part)]) {
                keep[size_t(part)] = true;
                pending.push_back(part);
            }
            // Each part record holds flags and a glyph index (4 bytes), then two arguments of two
            // or four bytes depending on flag 0x1, then a transform of 2, 4 or 8 bytes depending
            // on flag 0x8, 0x40 or 0x80. Flag 0x20 says another part follows.
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20))
                break;
        }
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    // Every glyph keeps its index: a dropped glyph gets a zero-length entry (the same offset as
    // the next), so the Identity CIDToGIDMap still holds.
    for (int g = 0; g < m_glyphCount; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        if (!keep[size_t(g)])
            continue;
        const auto [from, to] = glyphRange(g);
        newGlyf.append(glyf.constData() + from, to - from);
        // Each glyph is padded to four bytes, and loca is written with 32-bit offsets, which the
        // changed head records.
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    put32(newLoca, quint32(newGlyf.size()));
    QByteArray newHead = head;
    set16(newHead, 8, 0); // checkSumAdjustment, set below
    set16(newHead, 10, 0);
    set16(newHead, 50, 1); // long offsets

    // What a PDF reader needs of a TrueType file, in the order of their tags.
    struct Table {
        const char *tag;
        QByteArray data;
    };
    std::vector<Table> tables;
    // A table the font lacks is left out of the file. The list is in ascending tag order, as the
    // table directory needs.
    for (const char *tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        QByteArray data = QByteArrayView(tag) == "glyf" ? newGlyf
            : QByteArrayView(tag) == "loca"             ? newLoca
            : QByteArrayView(tag) == "head"             ? newHead
                                                        : m_raw.fontTable(tag);
        if (!data.isEmpty())
            tables.push_back({tag, std::move(data)});
    }
    const auto count = quint16(tables.size());
    // searchRange is 16 times the largest power of two that is not above the table count. With 9
    // tables, it is 128, entrySelector is 3 and the last field is 144 − 128 = 16.
    quint16 searchRange = 1, entrySelector = 0;
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++entrySelector;
    }
    searchRange *= 16;
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, searchRange);
    put16(file, entrySelector);
    put16(file, quint16(count * 16 - searchRange));
    // Table data starts after the 12-byte header and 16 bytes per directory entry, and each table
    // begins on a four-byte boundary.
    quint32 offset = 12 + 16u * count;
    qsizetype headOffset = -1;
    for (const Table &t : tables) {
        file.append(t.tag, 4);
        put32(file, tableChecksum(t.data));
        put32(file, offset);
        put32(file, quint32(t.data.size()));
        if (QByteArrayView(t.tag) == "head")
            headOffset = offset;
        offset += (quint32(t.data.size()) + 3) & ~3u;
    }
    for (const Table &t : tables) {
        file.append(t.data);
        while (file.size() % 4)
            file.append('\0');
    }
    if (headOffset >= 0) {
        // The file checksum is taken while checkSumAdjustment is still zero. That checksum is
        // subtracted from the constant, and the result goes into head at offsets 8 to 11.
        const quint32 adjustment = 0xB1B0AFBAu - tableChecksum(file);
        set16(file, headOffset + 8, quint16(adjustment >> 16));
        set16(file, headOffset + 10, quint16(adjustment & 0xffff));
    }
    return file;
}

QByteArray PdfFont::toUnicodeCMap() const
{
    QByteArray entries;
    int inBlock = 0;
    QByteArray block;
    // A bfchar block holds at most 100 entries, and flush writes the pending block with its count.
    const auto flush = [&] {
        if (inBlock == 0)
            return;
        entries += QByteArray::number(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (int g = 0; g < m_glyphCount; ++g) {
        const char32_t c = m_charOfGlyph[size_t(g)];
        // Unused glyphs, and glyphs recorded with character 0, are left out.
        if (!m_used[size_t(g)] || c == 0)
            continue;
        block += '<';
        appendHex16(block, quint32(g));
        // Each line maps a glyph code to its UTF-16 text, as in "<0024> <0041>".
        block += "> <" + utf16Hex(c) + ">\n";
        if (++inBlock == 100)
            flush();
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        + entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace rbi::output
