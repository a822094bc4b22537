#pragma once
// PdfFont: one font face of a PDF document (PdfDocument). A TrueType face is
// embedded as a subset of the glyphs the document used, addressed by glyph
// number (Identity-H), with the Unicode text of each glyph (ToUnicode) so
// that a reader extracts the words as they were written. A face whose
// outlines are not TrueType (no 'glyf' table) is drawn with the reader's
// own Helvetica in the Windows Latin encoding, which still covers Spanish.

#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <QString>
#include <vector>

namespace rbi::output {

class PdfFont {
public:
    // The face of `font` (family, weight, style; the size does not matter).
    PdfFont(const QFont &font, QByteArray resourceName);

    const QFont &face() const { return m_font; }
    const QByteArray &resourceName() const { return m_resourceName; }
    bool embedded() const { return m_embedded; }
    // Appends `text` as a PDF string operand for Tj, noting its glyphs,
    // between `before` and `after` (written with it in one piece).
    void appendText(QByteArray &out, const QString &text, QByteArrayView before = {}, QByteArrayView after = {});

    // What the document writes at the end (embedded faces only).
    QByteArray baseFontName() const; // with the subset's tag
    QByteArray widthsArray() const; // the W array of the glyphs used
    QByteArray descriptorEntries() const; // Flags, FontBBox, ... without FontFile2
    QByteArray subsetFile() const; // a TrueType file with only the glyphs used
    QByteArray toUnicodeCMap() const;
    // The Type1 name of the stand-in (not embedded faces only).
    QByteArray standardFontName() const;

private:
    int glyphFor(char32_t ucs4);
    void use(int glyph, char32_t ucs4);

    QFont m_font;
    QByteArray m_resourceName;
    QRawFont m_raw;
    bool m_embedded = false;
    int m_unitsPerEm = 1000;
    int m_glyphCount = 0;
    std::vector<qint32> m_glyphOfChar; // by UTF-16 unit; -1: not looked up
    std::vector<char32_t> m_charOfGlyph; // 0: glyph not used
    std::vector<bool> m_used;
};

} // namespace rbi::output
