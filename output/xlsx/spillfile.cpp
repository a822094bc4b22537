#include "output/xlsx/spillfile.h"

#include "data/error.h"
#include "data/systemerrors.h"

#include <QDir>

namespace rbi::output::xlsx {

SpillFile::SpillFile()
    : m_file(QDir::tempPath() + QStringLiteral("/rbi-xlsx-XXXXXX.tmp"))
{
    if (!m_file.open())
        throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo crear un archivo temporal"), &m_file));
}

void SpillFile::append(const char *data, size_t size)
{
    if ((m_file.pos() != m_size && !m_file.seek(m_size)) || m_file.write(data, qint64(size)) != qint64(size))
        throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo escribir el archivo temporal"), &m_file));
    m_size += qint64(size);
}

void SpillFile::readChunk(qint64 offset, char *data, qint64 size)
{
    if (!m_file.seek(offset) || m_file.read(data, size) != size)
        throw rbi::Error(rbi::fileErrorText(QStringLiteral("No se pudo leer el archivo temporal"), &m_file));
}

} // namespace rbi::output::xlsx
