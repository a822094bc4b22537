#include "data/paths.h"

#include <QDir>

namespace rbi::paths {

QString baseFolder()
{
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

QString documentsFolder() { return baseFolder() + QStringLiteral("documentos/"); }
QString demoDatabase() { return baseFolder() + QStringLiteral("demo.db"); }

} // namespace rbi::paths
