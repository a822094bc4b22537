#include "xlsx/xlsxtestutil.h"

#include "testutil/testutil.h"

#include <QJsonDocument>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace rbi::test {

namespace {

QByteArray runPython(const QString &script, const QStringList &arguments)
{
    QProcess process;
    // Debian's openpyxl is seen only by the system interpreter.
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList { sourceDir() + QStringLiteral("/xlsx/") + script } + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning().noquote() << script << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

bool makeFixture(const QString &name, const QString &path)
{
    runPython(QStringLiteral("fixtures.py"), { name, path });
    return QFile::exists(path);
}

QJsonObject readWorkbook(const QString &path, bool values)
{
    QStringList arguments { path };
    if (values)
        arguments << QStringLiteral("--values");
    return QJsonDocument::fromJson(runPython(QStringLiteral("readxlsx.py"), arguments)).object();
}

QString recalculated(const QString &path, const QString &outFolder, QString *error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *error = QStringLiteral("sin LibreOffice");
        return {};
    }
    QProcess lo;
    lo.start(soffice, { QStringLiteral("-env:UserInstallation=file://") + outFolder + QStringLiteral("/perfil"),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                        QStringLiteral("--outdir"), outFolder + QStringLiteral("/calc"), path });
    if (!lo.waitForFinished(240000) || lo.exitCode() != 0) {
        *error = QStringLiteral("LibreOffice: ") + QString::fromUtf8(lo.readAllStandardError());
        return {};
    }
    const QString converted = outFolder + QStringLiteral("/calc/") + QFileInfo(path).fileName();
    if (!QFile::exists(converted)) {
        *error = QStringLiteral("LibreOffice no escribió ") + converted;
        return {};
    }
    return converted;
}

QJsonObject cellOf(const QJsonObject &workbook, const QString &sheet, const QString &cell)
{
    return workbook[QStringLiteral("sheets")][sheet][QStringLiteral("cells")][cell].toObject();
}

} // namespace rbi::test
