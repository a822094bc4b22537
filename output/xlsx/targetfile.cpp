/*
 * Checks the target path on construction, hands out a QSaveFile for writing, and commits it so the
 * finished file takes the place of the old one; every failure becomes an rbi::Error.
 */
#include "output/xlsx/targetfile.h"

#include "data/error.h"
#include "data/systemerrors.h"

#include <QDir>
#include <QFileInfo>

namespace rbi::output::xlsx {

TargetFile::TargetFile(const QString &path)
    : m_path(path)
    , m_file(path)
{
    // The parent folder is checked before the folder test, so a path whose folder is missing
    // reports the folder, not the name.
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw rbi::Error(
            QStringLiteral("No existe la carpeta \"%1\".").arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw rbi::Error(QStringLiteral("No se puede escribir el archivo \"%1\": es una carpeta.")
                             .arg(QDir::toNativeSeparators(path)));
}

QIODevice *TargetFile::open()
{
    // QSaveFile writes to a temporary file, so a failure here comes from the folder rather than
    // from the existing target.
    if (!m_file.open(QIODevice::WriteOnly))
        throw rbi::Error(
            rbi::fileErrorText(QStringLiteral("No se puede escribir el archivo"), m_path, m_file.errorString()));
    return &m_file;
}

void TargetFile::commit()
{
    // A message naming a full disk or a missing permission is kept as built; any other cause is
    // reported as a file in use, with the system text in parentheses.
    if (!m_file.commit()) {
        const QString texto = rbi::fileErrorText(QStringLiteral("No se pudo reemplazar el archivo"), m_path,
                                                 m_file.errorString());
        // Without a known cause, the usual one: the old file is open elsewhere.
        if (texto.contains(QLatin1String("el disco está lleno")) || texto.contains(QLatin1String("no tiene permiso")))
            throw rbi::Error(texto);
        throw rbi::Error(
            QStringLiteral("No se pudo reemplazar el archivo \"%1\"; puede que esté abierto en otra aplicación (%2).")
                .arg(QDir::toNativeSeparators(m_path), m_file.errorString()));
    }
}

} // namespace rbi::output::xlsx
