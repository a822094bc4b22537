/*
 * Creates a uniquely named file in the temporary folder and removes it on destruction. Small
 * writes that continue one another collect in m_kept until they would reach 64 KiB; writeAt
 * flushes that buffer whenever a write lands elsewhere, and readRaw flushes it before every read,
 * so reads see what was written. The QIODevice side reads through m_ahead, a window of up to 64
 * KiB, which every write empties. The first failure stays in m_error; later calls return it at
 * once, and fail() raises it as an rbi::Error.
 */
#include "data/scratchfile.h"

#include "data/error.h"
#include "data/fileio.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

namespace rbi::data {

namespace {

// Size of the write-back buffer and of each read-ahead window, in bytes.
constexpr qsizetype kPiece = 64 * 1024;

} // namespace

ScratchFile::ScratchFile(QString description)
    : m_description(std::move(description))
{
    const QDir folder(QDir::tempPath());
    SystemError error;
    // A random 16-digit hex name; only a name that already exists is retried, up to 100 times, and
    // any other error stops the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = folder.filePath(QStringLiteral("reporteria-%1.tmp")
                                     .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        error = fileio::create(m_path, m_fd);
        if (!error || !isAlreadyThere(error))
            break;
    }
    if (error) {
        m_path.clear();
        throw Error(fileWriteErrorText(error, m_description, QDir::tempPath()));
    }
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

ScratchFile::~ScratchFile()
{
    QIODevice::close();
    fileio::closeQuietly(m_fd);
    fileio::removeQuietly(m_path);
}

void ScratchFile::remember(const SystemError &error, bool writing)
{
    // Only the first failure is kept, so the message names the first cause.
    if (m_error)
        return;
    m_error = error;
    m_errorWriting = writing;
    setErrorString(writing ? fileWriteErrorText(error, m_description, QDir::tempPath())
                           : fileReadErrorText(error, m_description, QDir::tempPath()));
}

void ScratchFile::fail() const
{
    if (!m_error)
        throw Error(fileReadErrorText({SystemError::Errno, EIO}, m_description, QDir::tempPath()));
    throw Error(errorString());
}

SystemError ScratchFile::flushKept()
{
    if (m_kept.isEmpty())
        return {};
    if (const SystemError e = fileio::seek(m_fd, m_keptAt))
        return e;
    const SystemError e = fileio::write(m_fd, m_kept.constData(), m_kept.size());
    m_kept.clear();
    return e;
}

SystemError ScratchFile::writeAt(qint64 offset, const char *data, qint64 size)
{
    if (m_error)
        return m_error;
    if (size <= 0)
        return {};
    // The read-ahead window may hold old bytes of the range being written.
    m_ahead.clear();
    const bool follows = !m_kept.isEmpty() && offset == m_keptAt + m_kept.size();
    // Example: 100 bytes at 0, then 100 at 100, leave 200 bytes kept at 0; a write at 5000 instead
    // flushes those 200 and becomes the new kept piece.
    if (follows && m_kept.size() + size < kPiece) {
        m_kept.append(data, qsizetype(size));
    } else {
        if (const SystemError e = flushKept())
            return e;
        if (size >= kPiece) {
            if (const SystemError e = fileio::seek(m_fd, offset))
                return e;
            if (const SystemError e = fileio::write(m_fd, data, size))
                return e;
        } else {
            m_kept.append(data, qsizetype(size));
            m_keptAt = offset;
        }
    }
    m_size = qMax(m_size, offset + size);
    return {};
}

qint64 ScratchFile::readRaw(qint64 offset, char *data, qint64 size, SystemError &error)
{
    error = m_error;
    if (error)
        return -1;
    // A failure writing the kept bytes is remembered as a write error.
    error = flushKept();
    if (error) {
        remember(error, true);
        return -1;
    }
    error = fileio::seek(m_fd, offset);
    if (error) {
        remember(error, false);
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 got = fileio::read(m_fd, data + done, size - done, error);
        if (got < 0) {
            remember(error, false);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void ScratchFile::append(const char *data, qint64 size)
{
    if (const SystemError e = writeAt(m_size, data, size)) {
        remember(e, true);
        fail();
    }
}

void ScratchFile::readAt(qint64 offset, char *data, qint64 size)
{
    SystemError error;
    const qint64 got = readRaw(offset, data, size, error);
    if (got < 0)
        fail();
    if (got != size) {
        // Shorter than what was written: the disk lost part of it.
        remember({SystemError::Errno, EIO}, false);
        fail();
    }
}

bool ScratchFile::seek(qint64 position)
{
    return QIODevice::seek(position);
}

qint64 ScratchFile::readData(char *data, qint64 maxSize)
{
    const qint64 at = pos();
    // Clipped to the written size; at the end it answers 0, or -1 after an earlier failure.
    const qint64 available = qMin(maxSize, m_size - at);
    if (available <= 0)
        return m_error ? -1 : 0;
    if (at < m_aheadAt || at + available > m_aheadAt + m_ahead.size()) {
        // Read a piece ahead: a data stream asks a few bytes at a time.
        SystemError error;
        // Example: at position 10 of 1000 bytes, a 4-byte request reads bytes 10 to 999 at once,
        // as the window is at least 64 KiB unless the end comes first.
        m_ahead.resize(qsizetype(qMin(qMax<qint64>(available, kPiece), m_size - at)));
        const qint64 got = readRaw(at, m_ahead.data(), m_ahead.size(), error);
        if (got < 0) {
            m_ahead.clear();
            return -1;
        }
        m_ahead.resize(qsizetype(got));
        m_aheadAt = at;
    }
    const qint64 n = qMin(available, m_aheadAt + m_ahead.size() - at);
    std::memcpy(data, m_ahead.constData() + (at - m_aheadAt), size_t(n));
    return n;
}

qint64 ScratchFile::writeData(const char *data, qint64 size)
{
    if (const SystemError e = writeAt(pos(), data, size)) {
        remember(e, true);
        return -1;
    }
    return size;
}

} // namespace rbi::data
