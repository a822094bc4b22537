#pragma once
// Reads every entry of a (small) zip package into memory, in the order the
// package lists them. Used for templates, which are a few hundred kilobytes.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace rbi::output::xlsx {

struct ZipEntry {
    QString name;
    QByteArray data;
};

// Throws rbi::Error with a Spanish message when the file is missing or is
// not a readable zip package.
QVector<ZipEntry> readZipPackage(const QString &path);

} // namespace rbi::output::xlsx
