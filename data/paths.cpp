/*
 * Builds the program's folder paths from one base folder, always with forward slashes and a
 * trailing slash, with a documents-folder override kept in a function-local static.
 */
#include "data/paths.h"

#include <QDir>

namespace rbi::paths {

QString baseFolder()
{
    // An empty variable falls back to the platform default just as an unset one does.
    QString base = qEnvironmentVariable("DUVUVOD_HOME");
    if (base.isEmpty()) {
#ifdef Q_OS_WIN
        base = QStringLiteral("C:/duvuvod");
#else
        base = QDir::homePath() + QStringLiteral("/duvuvod");
#endif
    }
    base = QDir::fromNativeSeparators(base);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

namespace {
QString &documentsOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString documentsFolder()
{
    // An empty override means the default folder under the base.
    return documentsOverride().isEmpty() ? baseFolder() + QStringLiteral("documentos/") : documentsOverride();
}

void setDocumentsFolder(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    documentsOverride() = f;
}
QString demoDatabase()
{
    return baseFolder() + QStringLiteral("demo.db");
}

} // namespace rbi::paths
