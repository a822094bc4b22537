#include "output/band/pagespool.h"

#include <cstring>

namespace rbi::output {

namespace {

// A page in the file: its size in bytes, its element count, then each
// element's fields as they lie in memory (the file is read back by the
// process that wrote it), its text as UTF-16 after its length.
template<class T> void put(char *&out, const T &value)
{
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

template<class T> T take(const char *&in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

void putColor(char *&out, const QColor &color)
{
    put(out, quint8(color.isValid()));
    put(out, quint32(color.rgba()));
}

QColor takeColor(const char *&in)
{
    const bool valid = take<quint8>(in);
    const quint32 rgba = take<quint32>(in);
    return valid ? QColor::fromRgba(rgba) : QColor();
}

} // namespace

PageSpool::PageSpool(qsizetype elementsInMemory)
    : m_budget(elementsInMemory)
{ }

PageSpool::~PageSpool() = default;

void PageSpool::takePage(RenderedPage &&page)
{
    ++m_count;
    if (m_file) {
        write(page);
        return;
    }
    m_heldElements += page.elements.size();
    m_held.push_back(std::move(page));
    if (m_heldElements > m_budget)
        spill();
}

void PageSpool::spill()
{
    m_file = std::make_unique<rbi::data::ScratchFile>(QStringLiteral("el archivo temporal de las páginas"));
    for (const RenderedPage &held : m_held)
        write(held);
    m_held.clear();
    m_heldElements = 0;
}

void PageSpool::write(const RenderedPage &page)
{
    // Written in place into a buffer sized once for the page: appending
    // field by field cost more than the rest of the spool.
    constexpr qsizetype kFixed = 2 * sizeof(quint8) + 2 * sizeof(qint32) + 6 * sizeof(qreal)
        + 2 * (sizeof(quint8) + sizeof(quint32)) + sizeof(qint32);
    qsizetype size = 2 * qsizetype(sizeof(qint32));
    for (const PageElement &e : page.elements)
        size += kFixed + e.text.size() * qsizetype(sizeof(char16_t));
    if (m_buffer.size() < size)
        m_buffer.resize(size);
    char *out = m_buffer.data();
    put(out, qint32(size));
    put(out, qint32(page.elements.size()));
    qint32 font = -1;
    const QFont *fontOf = nullptr; // the font whose index `font` is
    for (const PageElement &e : page.elements) {
        if (!fontOf || !e.font.isCopyOf(*fontOf)) {
            font = fontIndex(e.font);
            fontOf = &e.font;
        }
        put(out, quint8(e.type));
        put(out, quint8(e.token));
        put(out, qint32(e.alignment.toInt()));
        put(out, font);
        put(out, e.rect.x());
        put(out, e.rect.y());
        put(out, e.rect.width());
        put(out, e.rect.height());
        put(out, e.penWidth);
        put(out, e.textWidth);
        putColor(out, e.color);
        putColor(out, e.fill);
        put(out, qint32(e.text.size()));
        const qsizetype bytes = e.text.size() * qsizetype(sizeof(char16_t));
        std::memcpy(out, e.text.utf16(), size_t(bytes));
        out += bytes;
    }
    Q_ASSERT(out == m_buffer.constData() + size);
    m_file->append(m_buffer.constData(), size);
}

qint32 PageSpool::fontIndex(const QFont &font)
{
    // Elements share a few fonts (the layout gives equal fonts one shared
    // font): copies of a font seen lately are found without comparing
    // fonts, others by hashing.
    for (const auto &[known, index] : m_recentFonts)
        if (known.isCopyOf(font))
            return index;
    auto found = m_fontIndex.constFind(font);
    if (found == m_fontIndex.cend()) {
        found = m_fontIndex.insert(font, qint32(m_fonts.size()));
        m_fonts.append(font);
    }
    if (m_recentFonts.size() >= kRecentFonts)
        m_recentFonts.erase(m_recentFonts.begin());
    m_recentFonts.emplace_back(font, *found);
    return *found;
}

const RenderedPage &PageSpool::page(int index)
{
    Q_ASSERT(index == m_next);
    Q_UNUSED(index)
    ++m_next;
    if (!m_file) {
        m_current = std::move(m_held.front());
        m_held.pop_front();
        return m_current;
    }
    qint32 size = 0;
    m_file->readAt(m_readAt, reinterpret_cast<char *>(&size), sizeof size);
    if (size < qint32(2 * sizeof size))
        m_file->fail();
    m_buffer.resize(size - qsizetype(sizeof size));
    m_file->readAt(m_readAt + qint64(sizeof size), m_buffer.data(), m_buffer.size());
    m_readAt += size;
    const char *in = m_buffer.constData();
    const qint32 count = take<qint32>(in);
    // The previous page's elements are written over, not made anew: a new
    // element starts with the application's font, a copy per element.
    // Their texts keep their memory when it is large enough, and a font is
    // set only where it differs from the one the element has.
    m_current.elements.resize(count);
    for (qint32 i = 0; i < count; ++i) {
        PageElement &e = m_current.elements[i];
        e.type = PageElement::Type(take<quint8>(in));
        e.token = TextItem::PageToken(take<quint8>(in));
        e.alignment = Qt::Alignment::fromInt(take<qint32>(in));
        const qint32 font = take<qint32>(in);
        if (font < 0 || font >= m_fonts.size())
            e.font = QFont();
        else if (!e.font.isCopyOf(m_fonts.at(font)))
            e.font = m_fonts.at(font);
        const qreal x = take<qreal>(in);
        const qreal y = take<qreal>(in);
        const qreal w = take<qreal>(in);
        const qreal h = take<qreal>(in);
        e.rect = QRectF(x, y, w, h);
        e.penWidth = take<qreal>(in);
        e.textWidth = take<qreal>(in);
        e.color = takeColor(in);
        e.fill = takeColor(in);
        const qint32 length = take<qint32>(in);
        e.text.resize(length);
        if (length > 0)
            std::memcpy(e.text.data(), in, size_t(length) * sizeof(char16_t));
        in += length * qsizetype(sizeof(char16_t));
    }
    return m_current;
}

} // namespace rbi::output
