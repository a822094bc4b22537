#include "output/xlsx/zipreader.h"

#include "data/error.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace rbi::output::xlsx {

QVector<ZipEntry> readZipPackage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw rbi::Error(QStringLiteral("No se encontró la plantilla \"%1\".").arg(path));
    if (!info.isFile() || !info.isReadable())
        throw rbi::Error(QStringLiteral("No se puede leer la plantilla \"%1\".").arg(path));

    const auto invalid = [&] {
        return rbi::Error(QStringLiteral("La plantilla \"%1\" no es un libro de Excel (.xlsx) válido.").arg(path));
    };
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        throw invalid();
    QVector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) {
            zip_close(archive);
            throw invalid();
        }
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        if (entry.name.endsWith(u'/'))
            continue;
        if (stat.size > (1ull << 31)) {
            zip_close(archive);
            throw invalid();
        }
        entry.data.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            zip_close(archive);
            throw invalid();
        }
        const zip_int64_t read = zip_fread(file, entry.data.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size)) {
            zip_close(archive);
            throw invalid();
        }
        entries.append(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}

} // namespace rbi::output::xlsx
