#include "output/band/pagespool.h"

#include <cstring>

namespace rbi::output {

namespace {

// A page in the file: its size in bytes, its element count, then each
// element's fields as they lie in memory (the file is read back by the
// process that wrote it), its text as UTF-16 after its length.
template<class T> void put(QByteArray &out, const T &value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template<class T> T take(const char *&in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

void putColor(QByteArray &out, const QColor &color)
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
    m_buffer.clear();
    put(m_buffer, qint32(0)); // the size, filled in below
    put(m_buffer, qint32(page.elements.size()));
    qint32 font = -1;
    for (const PageElement &e : page.elements) {
        // Elements of a row share their font: compare with the last one
        // (the same shared font compares at once) before hashing it.
        if (font < 0 || !(e.font == m_fonts.at(font))) {
            auto found = m_fontIndex.constFind(e.font);
            if (found == m_fontIndex.cend()) {
                found = m_fontIndex.insert(e.font, qint32(m_fonts.size()));
                m_fonts.append(e.font);
            }
            font = *found;
        }
        put(m_buffer, quint8(e.type));
        put(m_buffer, quint8(e.token));
        put(m_buffer, qint32(e.alignment.toInt()));
        put(m_buffer, font);
        put(m_buffer, e.rect.x());
        put(m_buffer, e.rect.y());
        put(m_buffer, e.rect.width());
        put(m_buffer, e.rect.height());
        put(m_buffer, e.penWidth);
        put(m_buffer, e.textWidth);
        putColor(m_buffer, e.color);
        putColor(m_buffer, e.fill);
        put(m_buffer, qint32(e.text.size()));
        m_buffer.append(reinterpret_cast<const char *>(e.text.utf16()), e.text.size() * qsizetype(sizeof(char16_t)));
    }
    const qint32 size = qint32(m_buffer.size());
    std::memcpy(m_buffer.data(), &size, sizeof size);
    m_file->append(m_buffer.constData(), m_buffer.size());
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
    m_current.elements.resize(count);
    for (qint32 i = 0; i < count; ++i) {
        PageElement &e = m_current.elements[i];
        e.type = PageElement::Type(take<quint8>(in));
        e.token = TextItem::PageToken(take<quint8>(in));
        e.alignment = Qt::Alignment::fromInt(take<qint32>(in));
        e.font = m_fonts.value(take<qint32>(in));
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
        e.text = QString(reinterpret_cast<const QChar *>(in), length);
        in += length * qsizetype(sizeof(char16_t));
    }
    return m_current;
}

} // namespace rbi::output
