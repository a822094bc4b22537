#pragma once
// Reads every entry of a (small) zip package into memory, in the order the
// package lists them. Used for templates, which are a few hundred kilobytes.
// Entries stored or deflated, in plain and ZIP64 packages, each checked
// against its size and CRC-32; an encrypted entry, another compression
// method or a package split over disks is refused. Read with zlib, which
// the writer links anyway: a zip library brought a cryptography library
// (thousands of symbols resolved at every start) for encrypted packages no
// template is.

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

// The same in two steps: the bytes of the template file at path (rbi::Error
// when it is missing or cannot be read), then the entries of those bytes
// (rbi::Error naming path when they are not a readable zip package).
QByteArray readTemplateFile(const QString &path);
QVector<ZipEntry> readZipPackage(const QByteArray &file, const QString &path);

} // namespace rbi::output::xlsx
