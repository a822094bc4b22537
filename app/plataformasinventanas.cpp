/*
 * Prepares Qt for runs without windows: the platform and font-folder environment variables before
 * the application exists, a style that hands out no standard icons, and on Windows a font
 * substitution for Arial.
 */
#include "app/plataformasinventanas.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QProxyStyle>
#include <QString>

namespace rbi {

namespace {

class EstiloSinIconos : public QProxyStyle {
public:
    // Every standard icon request returns a null icon, whatever pixmap is asked for.
    QIcon standardIcon(StandardPixmap, const QStyleOption *, const QWidget *) const override { return {}; }
};

} // namespace

void estiloSinIconos()
{
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new EstiloSinIconos);
}

void elegirPlataformaSinVentanas()
{
    // Qt tries the listed platforms in order: offscreen first, minimal when it is not available.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen;minimal");
#ifdef Q_OS_WIN
    // SystemRoot names the Windows folder; C:\Windows is used when it is unset.
    const QString sistema = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", QDir::toNativeSeparators(sistema + QStringLiteral("/Fonts")).toLocal8Bit());
#endif
}

void completarFuentes()
{
    const QStringList familias = QFontDatabase::families();
#ifdef Q_OS_WIN
    // The substitution is made only when Arial is missing and Liberation Sans is installed.
    if (!familias.contains(QStringLiteral("Arial")) && familias.contains(QStringLiteral("Liberation Sans")))
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
#else
    // The family list is still read here, which loads the font database.
    Q_UNUSED(familias)
#endif
}

} // namespace rbi
