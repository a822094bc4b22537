/*
 * Writes a file through a randomly named temporary file beside the target: bytes are kept back in
 * 64 KiB pieces, and commit() writes what is left, syncs, closes and renames it over the target.
 * moveIntoPlace() retries a busy target in 100 ms steps for up to FileFaults::busyWaitMs(), then
 * keeps the new file under a numbered name. Failures go through fail() or failWriting(), which
 * close and remove the temporary file before throwing. Device routes QIODevice writes into the
 * same buffer and stores the first error for commit(); replaceFileWith() applies the same sync and
 * rename to a file another writer finished.
 */
#include "data/atomicfile.h"

#include "data/error.h"
#include "data/fileio.h"
#include "data/messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QThread>

namespace rbi::data {

namespace {

// 65536 bytes: the buffer is written out each time it fills a piece of this size.
constexpr qsizetype kPiece = 64 * 1024;

QString quotedName(const QString &path)
{
    return QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// "x.xlsx" -> "x (n).xlsx", beside it.
QString numberedName(const QString &path, int n)
{
    // "/d/x.xlsx" with n = 2 gives "/d/x (2).xlsx"; "a.b.xlsx" keeps "a.b" as its stem; a name
    // without a suffix such as "README" gives "README (2)".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    return info.absoluteDir().filePath(
        QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
}

// Moves the finished temporary file over target: the path written, or an
// error (the temporary file is then still there).
QString moveIntoPlace(const QString &temporary, const QString &target, SystemError &error)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        error = fileio::rename(temporary, target, true);
        if (!error)
            return target;
        // Only a busy file is waited for; any other error leaves the loop at once.
        if (!isFileBusy(error) || waited.elapsed() >= FileFaults::busyWaitMs())
            break;
        QThread::msleep(100);
    }
    // A failure that is not about a busy file returns empty, with error set for the caller's
    // message.
    if (!isFileBusy(error))
        return {};
    // Still held open: the new file is kept under a free name beside it.
    for (int n = 2; n < 1000; ++n) {
        const QString other = numberedName(target, n);
        if (QFileInfo::exists(other))
            continue;
        const SystemError e = fileio::rename(temporary, other, false);
        if (!e) {
            showMessage(QStringLiteral("El archivo %1 está abierto en otro programa y no se pudo reemplazar: el "
                                       "reporte se guardó como %2 en %3.")
                            .arg(quotedName(target), quotedName(other), QDir::toNativeSeparators(folderOf(target))),
                        MessageKind::Warning);
            // The numbered name is returned so that the caller announces the file actually
            // written.
            return other;
        }
        if (!isAlreadyThere(e)) {
            error = e;
            return {};
        }
    }
    return {};
}

QString replaceFailure(const SystemError &error, const QString &target)
{
    // The write error followed by the sentence about the earlier file, which is checked when the
    // message is built.
    return fileWriteErrorText(error, quotedName(target), folderOf(target)) + QLatin1Char(' ') + earlierFileKept(target);
}

} // namespace

QString earlierFileKept(const QString &path)
{
    return QFileInfo::exists(path) ? QStringLiteral("El archivo anterior quedó como estaba.")
                                   : QStringLiteral("No se escribió el archivo.");
}

// The device view of the file: write() answers -1 on a failure, which is
// kept for commit() (the writers that take a device do not all look).
class AtomicFile::Device : public QIODevice {
public:
    explicit Device(AtomicFile &file)
        : m_file(file)
    { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Once a write has failed, every later one fails at once; without this check write() would
    // find no open file and create a new temporary one.
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_file.m_deviceError.isEmpty())
            return -1;
        try {
            m_file.write(data, size);
        } catch (const Error &e) {
            m_file.m_deviceError = e.message();
            setErrorString(e.message());
            return -1;
        }
        return size;
    }

private:
    AtomicFile &m_file;
};

// Kept absolute so that a later change of the working directory does not move the target.
AtomicFile::AtomicFile(const QString &path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo target(m_path);
    if (!target.absoluteDir().exists())
        throw Error(QStringLiteral("No existe la carpeta \"%1\"; no se pudo guardar el archivo \"%2\".")
                        .arg(QDir::toNativeSeparators(target.absolutePath()), target.fileName()));
    if (target.isDir())
        throw Error(QStringLiteral("No se puede escribir el archivo \"%1\": es una carpeta.")
                        .arg(QDir::toNativeSeparators(m_path)));
}

AtomicFile::~AtomicFile()
{
    // After commit() no temporary file is left, so this only removes the file of an uncommitted
    // object.
    discard();
}

void AtomicFile::open()
{
    // Already open: nothing to do, so write() and commit() can call this without checking first.
    if (m_fd >= 0)
        return;
    const QFileInfo target(m_path);
    SystemError error;
    // Names look like ".x.xlsx.<8 hex digits>.tmp"; only a name that already exists is retried, up
    // to 100 times, and any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = target.absoluteDir().filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        error = fileio::create(m_temporary, m_fd);
        if (!error || !isAlreadyThere(error))
            break;
    }
    // Still failing after every attempt or on another error: no temporary path is kept, and the
    // error is raised.
    if (error) {
        m_temporary.clear();
        failWriting(error);
    }
    fileio::copyPermissions(m_fd, m_path);
    m_buffer.reserve(kPiece);
}

void AtomicFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        open();
    // Example: with 60000 bytes kept, a write of 10000 fills the piece with 5536, writes it, finds
    // no whole piece in the remaining 4464 and keeps them; a write of 200000 into an empty buffer
    // writes 196608 straight on and keeps 3392.
    if (m_buffer.size() + size < kPiece) {
        m_buffer.append(data, qsizetype(size));
        return;
    }
    if (!m_buffer.isEmpty()) {
        const qsizetype fill = kPiece - m_buffer.size();
        m_buffer.append(data, fill);
        data += fill;
        size -= fill;
        if (const SystemError e = fileio::write(m_fd, m_buffer.constData(), m_buffer.size()))
            failWriting(e);
        m_buffer.clear();
    }
    // Whole pieces go straight on; the rest waits.
    const qint64 whole = size - size % kPiece;
    if (whole > 0) {
        if (const SystemError e = fileio::write(m_fd, data, whole))
            failWriting(e);
        data += whole;
        size -= whole;
    }
    m_buffer.append(data, qsizetype(size));
}

void AtomicFile::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

QIODevice *AtomicFile::device()
{
    if (!m_device) {
        m_device = std::make_unique<Device>(*this);
        // Unbuffered, so each write reaches writeData() at once and its error is recorded as it
        // happens.
        m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return m_device.get();
}

QString AtomicFile::commit()
{
    // A failed device write is raised before anything else, and fail() removes the temporary file
    // first.
    if (!m_deviceError.isEmpty())
        fail(m_deviceError);
    // Nothing written yet: the temporary file is created anyway, so committing with no writes
    // gives an empty file.
    if (m_fd < 0)
        open();
    if (const SystemError e = fileio::write(m_fd, m_buffer.constData(), m_buffer.size(), FileOperation::Flush))
        failWriting(e);
    m_buffer.clear();
    if (const SystemError e = fileio::sync(m_fd))
        failWriting(e);
    const int fd = m_fd;
    // Marked closed before closing, so a failed close does not lead discard() to close the same
    // descriptor again.
    m_fd = -1;
    if (const SystemError e = fileio::close(fd))
        failWriting(e);
    SystemError error;
    const QString written = moveIntoPlace(m_temporary, m_path, error);
    if (written.isEmpty())
        fail(replaceFailure(error, m_path));
    // Cleared so that a later discard() or the destructor has no temporary file to remove.
    m_temporary.clear();
    return written;
}

void AtomicFile::discard()
{
    fileio::closeQuietly(m_fd);
    m_fd = -1;
    fileio::removeQuietly(m_temporary);
    m_temporary.clear();
    m_buffer.clear();
}

void AtomicFile::fail(const QString &message)
{
    discard();
    throw Error(message);
}

void AtomicFile::failWriting(const SystemError &error)
{
    discard();
    throw Error(replaceFailure(error, m_path));
}

QString replaceFileWith(const QString &finished, const QString &target)
{
    // On any failure the finished file is removed before the error is thrown.
    const auto failed = [&](const SystemError &error) {
        fileio::removeQuietly(finished);
        return Error(replaceFailure(error, target));
    };
    // Its data on the disk before its name replaces the earlier file.
    int fd = -1;
    if (const SystemError e = fileio::openExisting(finished, fd))
        throw failed(e);
    if (const SystemError e = fileio::sync(fd)) {
        // The descriptor is still open after a failed sync, so it is closed here before throwing.
        fileio::closeQuietly(fd);
        throw failed(e);
    }
    if (const SystemError e = fileio::close(fd))
        throw failed(e);
    SystemError error;
    const QString written = moveIntoPlace(finished, target, error);
    if (written.isEmpty())
        throw failed(error);
    return written;
}

} // namespace rbi::data
