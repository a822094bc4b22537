/*
 * Runs Python helper scripts from the source tree's xlsx directory and turns their output into
 * test data: makeFixture writes a workbook to disk, readWorkbook parses the JSON the reader script
 * prints, and cellOf pulls one cell out of that JSON.
 */
#include "xlsx/xlsxtestutil.h"

#include "testutil/testutil.h"

#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

namespace rbi::test {

namespace {

QByteArray runPython(const QString &script, const QStringList &arguments)
{
    QProcess process;
    // Debian's openpyxl is seen only by the system interpreter.
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{sourceDir() + QStringLiteral("/xlsx/") + script} + arguments);
    // A timeout after 60 seconds or a nonzero exit logs stderr and returns empty output, which
    // readWorkbook turns into an empty object.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning().noquote() << script << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

bool makeFixture(const QString &name, const QString &path)
{
    runPython(QStringLiteral("fixtures.py"), {name, path});
    // Success is judged only by whether a file exists at path afterwards.
    return QFile::exists(path);
}

QJsonObject readWorkbook(const QString &path, bool values)
{
    QStringList arguments{path};
    if (values)
        arguments << QStringLiteral("--values");
    return QJsonDocument::fromJson(runPython(QStringLiteral("readxlsx.py"), arguments)).object();
}

QJsonObject cellOf(const QJsonObject &workbook, const QString &sheet, const QString &cell)
{
    // A missing sheet or cell at any level yields an empty object rather than an error.
    return workbook[QStringLiteral("sheets")][sheet][QStringLiteral("cells")][cell].toObject();
}

} // namespace rbi::test
