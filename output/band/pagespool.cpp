#include "output/band/pagespool.h"

#include "data/error.h"
#include "data/systemerrors.h"

#include <QDir>

namespace rbi::output {

namespace {

// An element's colours as written: the RGBA value, and whether the colour
// is set at all (a shape without fill).
void writeColor(QDataStream &out, const QColor &color)
{
    out << quint8(color.isValid()) << quint32(color.rgba());
}

QColor readColor(QDataStream &in)
{
    quint8 valid = 0;
    quint32 rgba = 0;
    in >> valid >> rgba;
    return valid ? QColor::fromRgba(rgba) : QColor();
}

} // namespace

PageSpool::PageSpool()
    : m_file(QDir::tempPath() + QStringLiteral("/reporteria-paginas-XXXXXX"))
{
    if (!m_file.open())
        throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo crear el archivo temporal de las páginas"),
                                            m_file.fileTemplate(), m_file.errorString()));
    m_stream.setDevice(&m_file);
}

PageSpool::~PageSpool() = default;

void PageSpool::takePage(RenderedPage &&page)
{
    m_stream << qint32(page.elements.size());
    for (const PageElement &e : page.elements) {
        auto font = m_fontIndex.constFind(e.font);
        if (font == m_fontIndex.cend()) {
            font = m_fontIndex.insert(e.font, int(m_fonts.size()));
            m_fonts.append(e.font);
        }
        m_stream << quint8(e.type) << e.rect << e.text << qint32(*font) << qint32(e.alignment.toInt());
        writeColor(m_stream, e.color);
        writeColor(m_stream, e.fill);
        m_stream << e.penWidth << quint8(e.token);
    }
    if (m_stream.status() != QDataStream::Ok)
        throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo escribir el archivo temporal de las páginas"),
                                            m_file.fileName(), m_file.errorString()));
    ++m_count;
}

const RenderedPage &PageSpool::page(int index)
{
    if (!m_reading) {
        m_stream.setDevice(nullptr);
        if (!m_file.flush() || !m_file.seek(0))
            throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo leer el archivo temporal de las páginas"),
                                                m_file.fileName(), m_file.errorString()));
        m_stream.setDevice(&m_file);
        m_reading = true;
        m_next = 0;
    }
    Q_ASSERT(index == m_next);
    Q_UNUSED(index)
    m_current.elements.clear();
    qint32 count = 0;
    m_stream >> count;
    m_current.elements.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        PageElement e;
        quint8 type = 0, token = 0;
        qint32 font = 0, alignment = 0;
        m_stream >> type >> e.rect >> e.text >> font >> alignment;
        e.color = readColor(m_stream);
        e.fill = readColor(m_stream);
        m_stream >> e.penWidth >> token;
        e.type = PageElement::Type(type);
        e.font = m_fonts.value(font);
        e.alignment = Qt::Alignment::fromInt(alignment);
        e.token = TextItem::PageToken(token);
        m_current.elements.append(std::move(e));
    }
    if (m_stream.status() != QDataStream::Ok)
        throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo leer el archivo temporal de las páginas"),
                                            m_file.fileName(), m_file.errorString()));
    ++m_next;
    return m_current;
}

} // namespace rbi::output
