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
    // The file is read by Qt and handed to libzip as bytes: libzip opens a
    // named file through the ANSI code page on Windows, where a folder
    // named "Reportería" or "Begoña" is not found (or not the same).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rbi::Error(QStringLiteral("No se puede leer la plantilla \"%1\".").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw rbi::Error(QStringLiteral("No se puede leer la plantilla \"%1\".").arg(path));
    file.close();
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &sourceError);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &sourceError) : nullptr;
    zip_error_fini(&sourceError);
    if (!archive) {
        if (source)
            zip_source_free(source);
        throw invalid();
    }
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
        zip_file_t *member = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!member) {
            zip_close(archive);
            throw invalid();
        }
        const zip_int64_t read = zip_fread(member, entry.data.data(), stat.size);
        zip_fclose(member);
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
