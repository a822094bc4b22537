/*
 * Passes appends straight to the scratch file, converting the byte count to qint64.
 */
#include "output/xlsx/spillfile.h"

namespace rbi::output::xlsx {

SpillFile::SpillFile()
    : m_file(QStringLiteral("el archivo temporal del libro"))
{ }

void SpillFile::append(const char *data, size_t size)
{
    m_file.append(data, qint64(size));
}

} // namespace rbi::output::xlsx
