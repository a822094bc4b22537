#include "output/band/textmetrics_p.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace rbi::output::detail {

namespace {

constexpr qreal kReferenceDpi = 1200.0;

const QPaintDevice *referenceDevice()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kReferenceDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

// The font as reports measure and draw it: unhinted, so that widths scale
// with the resolution, and without complex shaping, which Latin text does
// not need (it costs more than drawing the glyphs); measure and drawing
// agree because both use it.
QFont printFont(const QFont &font)
{
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

QFont referenceFont(const QFont &font)
{
    return QFont(printFont(font), referenceDevice());
}

constexpr qreal pxToMm(qreal px)
{
    return px * 25.4 / kReferenceDpi;
}

// Metrics per font, and the widths measured with them, kept because a report
// measures the same few fonts and many of the same texts (dates, codes,
// names, captions) for every row. The layout runs on the user-interface
// thread only.
struct FontMetricsEntry {
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> widths; // text -> width in reference pixels
    // Asked for every text printed: read from the font engine once.
    qreal lineSpacing = metrics.lineSpacing();
    qreal ascent = metrics.ascent();
};

FontMetricsEntry &entryFor(const QFont &font)
{
    static std::vector<std::unique_ptr<FontMetricsEntry>> entries;
    static FontMetricsEntry *last = nullptr;
    // Comparing fonts costs more than looking them up: a copy of the font
    // last asked for (the usual case) is recognised without it.
    if (last && last->font.isCopyOf(font))
        return *last;
    // Copies first: the layout gives items of equal fonts one shared font
    // (sharedFont()), so that a full comparison is seldom needed.
    for (const auto &entry : entries)
        if (entry->font.isCopyOf(font))
            return *(last = entry.get());
    for (const auto &entry : entries)
        if (entry->font == font)
            return *(last = entry.get());
    // Numbers shrunk to fit their column make fonts of many sizes: start
    // again rather than search a long list.
    constexpr size_t kFontsKept = 64;
    if (entries.size() >= kFontsKept)
        entries.clear();
    entries.push_back(std::make_unique<FontMetricsEntry>(
        FontMetricsEntry{font, QFontMetricsF(referenceFont(font), referenceDevice()), {}}));
    return *(last = entries.back().get());
}

const QFontMetricsF &referenceMetrics(const QFont &font)
{
    return entryFor(font).metrics;
}

// Texts measured per font before the width cache starts again: amounts are
// seldom repeated, so the cache must not grow with the report.
constexpr qsizetype kWidthsKept = 20000;

} // namespace

qreal textWidthMm(const QFont &font, const QString &text)
{
    FontMetricsEntry &entry = entryFor(font);
    auto it = entry.widths.constFind(text);
    if (it == entry.widths.constEnd()) {
        if (entry.widths.size() >= kWidthsKept)
            entry.widths.clear();
        it = entry.widths.insert(text, entry.metrics.horizontalAdvance(text));
    }
    return pxToMm(it.value());
}

const QFont &sharedFont(const QFont &font)
{
    return entryFor(font).font;
}

qreal lineHeightMm(const QFont &font)
{
    return pxToMm(entryFor(font).lineSpacing);
}

qreal ascentMm(const QFont &font)
{
    return pxToMm(entryFor(font).ascent);
}

QString elidedText(const QFont &font, const QString &text, qreal widthMm)
{
    return referenceMetrics(font).elidedText(text, Qt::ElideRight, widthMm * kReferenceDpi / 25.4);
}

QStringList wrapText(const QFont &font, const QString &text, qreal widthMm)
{
    QStringList lines;
    const QFont f = referenceFont(font);
    const qreal widthPx = widthMm * kReferenceDpi / 25.4;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString &paragraph : normalized.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, f, const_cast<QPaintDevice *>(referenceDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax<qreal>(widthPx, 1));
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

QFont fontForDevice(const QFont &font, const QPaintDevice *device, qreal dotsPerMm)
{
    QFont f = printFont(font);
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    const qreal dpi = dotsPerMm * 25.4;
    const int logical = device ? device->logicalDpiY() : 96;
    f.setPointSizeF(points * dpi / qMax(1, logical));
    return f;
}

} // namespace rbi::output::detail
