#pragma once
// PdfDocument: a PDF file written front to back, for reports of tens of
// thousands of pages. It knows only what the band engine draws: texts in a
// few TrueType fonts (embedded as subsets, with the Unicode of every glyph
// so that the text can be searched and copied), lines, rectangles and
// ellipses in flat colours. Each page's content goes out, compressed, as
// soon as the page ends; what is kept until the end is one number per page
// and the glyphs each font used.
//
// Qt's PDF writer draws the same pages at several times the cost: it runs
// every text through its general painting path and compresses with zlib at
// a fixed level. The preview and printing still draw with QPainter.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace rbi::output {

class PdfFont;

class PdfDocument {
public:
    // Bytes go to `write` in order; it raises on failure (data::AtomicFile).
    using Writer = std::function<void(const QByteArray &bytes)>;
    PdfDocument(Writer write, const QString &title, const QString &creator);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Coordinates below are in millimetres from the page's top-left corner.
    void beginPage(const QSizeF &sizeMm);
    void endPage();

    // One line of text in `font` (point size in typographic points) whose
    // line box starts at `topLeft`: the baseline is the font's ascent lower.
    void drawText(const QPointF &topLeft, const QFont &font, const QColor &color, const QString &text);
    void drawLine(const QPointF &from, const QPointF &to, const QColor &color, qreal widthPt);
    enum class Shape { Rectangle, RoundedRectangle, Ellipse };
    // An invalid colour (or widthPt <= 0 for the outline) draws nothing.
    void drawShape(Shape shape, const QRectF &rect, const QColor &outline, qreal widthPt, const QColor &fill);

    // Writes the fonts, the page tree and the trailer.
    void finish();

private:
    struct FontUse {
        QFont font; // as asked for, size included
        PdfFont *pdfFont;
        qreal sizePt;
        qreal ascentMm; // as the layout measured it
    };
    const FontUse &fontUse(const QFont &font);
    int newObject();
    void beginObject(int number);
    void writeStream(int number, const QByteArray &data, const QByteArray &extraDict = {});
    void put(const QByteArray &bytes);
    void setFillColor(const QColor &color);
    void setStrokeColor(const QColor &color);
    void endText();

    Writer m_write;
    qint64 m_offset = 0;
    std::vector<qint64> m_objectOffsets; // by object number - 1
    std::vector<int> m_pages;
    int m_catalog, m_pageTree, m_resources, m_info;
    QByteArray m_content;
    qreal m_pageHeightPt = 0;
    QSizeF m_pageSizeMm;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    std::vector<FontUse> m_fontUses;
    const FontUse *m_lastUse = nullptr;
    // Graphics state of the page being written, set again only on change.
    const FontUse *m_textFont = nullptr;
    bool m_inText = false;
    QRgb m_fill = 0, m_stroke = 0;
    bool m_fillSet = false, m_strokeSet = false;
    qreal m_lineWidth = -1;
    struct Compressor;
    std::unique_ptr<Compressor> m_compressor;
};

} // namespace rbi::output
