/*
 * Every wrapper except openExisting, read and seek first asks the shared Faults record whether
 * tests are counting. If so, the operation is logged, and the configured call returns an injected
 * errno before the system is touched. The real calls retry on EINTR, pass at most 1 GiB per system
 * call and report failures as SystemError values tagged as errno or as a Windows code. Faults is
 * one function-local static behind one mutex, so a test's FileFaults calls and file operations on
 * other threads see the same state.
 */
#include "data/fileio.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace rbi::data {

namespace {

// failAt 0 fails nothing. busy holds, for each target path, how many more replacements are
// refused.
struct Faults {
    std::mutex mutex;
    bool counting = false;
    int failAt = 0;
    int code = 0;
    QList<FileOperation> operations;
    QHash<QString, int> busy; // target -> attempts still refused (-1: all)
    int busyWaitMs = 2000;
};

Faults &faults()
{
    // A function-local static: built on first use, with thread-safe initialisation.
    static Faults f;
    return f;
}

// Counts the operation; the error it is made to fail with, if any.
SystemError injected(FileOperation operation)
{
    // Operations are counted only between start() and stop(). Only the call whose 1-based position
    // equals failAt fails: start(3, ENOSPC) makes the third counted operation of any kind return
    // ENOSPC, and the later ones succeed.
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    if (!f.counting)
        return {};
    f.operations.append(operation);
    if (f.failAt > 0 && f.operations.size() == f.failAt)
        return {SystemError::Errno, f.code};
    return {};
}

bool busyInjected(const QString &target)
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    const auto it = f.busy.find(target);
    if (it == f.busy.end())
        return false;
    // A positive count is spent one per refusal, and the entry is removed when it reaches zero.
    // setTargetBusy(p, 2) refuses two attempts and lets the third through. Zero or below never
    // changes, so every attempt is refused until stop().
    if (*it > 0 && --*it == 0)
        f.busy.erase(it);
    return true;
}

SystemError fromErrno()
{
    // A failure whose errno is 0 still reports an error, as EIO.
    return {SystemError::Errno, errno ? errno : EIO};
}

} // namespace

QString fileOperationName(FileOperation operation)
{
    switch (operation) {
    case FileOperation::Create:
        return QStringLiteral("creación");
    case FileOperation::Write:
        return QStringLiteral("escritura");
    case FileOperation::Flush:
        return QStringLiteral("vaciado");
    case FileOperation::Sync:
        return QStringLiteral("sincronización");
    case FileOperation::Close:
        return QStringLiteral("cierre");
    case FileOperation::Rename:
        return QStringLiteral("reemplazo");
    }
    return {};
}

void FileFaults::start(int failAt, int code)
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    f.counting = true;
    f.failAt = failAt;
    f.code = code;
    // The log restarts, but busy targets and busyWaitMs are kept.
    f.operations.clear();
}

void FileFaults::stop()
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    // The operations log is kept, so count() and operations() can still be read after stop().
    f.counting = false;
    f.failAt = 0;
    f.busy.clear();
}

int FileFaults::count()
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    return int(f.operations.size());
}

QList<FileOperation> FileFaults::operations()
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    return f.operations;
}

void FileFaults::setTargetBusy(const QString &path, int times)
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    f.busy.insert(path, times);
}

int FileFaults::busyWaitMs()
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    return f.busyWaitMs;
}

void FileFaults::setBusyWaitMs(int ms)
{
    Faults &f = faults();
    const std::lock_guard lock(f.mutex);
    f.busyWaitMs = ms;
}

namespace fileio {

SystemError create(const QString &path, int &fd)
{
    // fd is -1 on every failure, the injected one included, so the caller can always pass it to
    // closeQuietly.
    fd = -1;
    if (const SystemError e = injected(FileOperation::Create))
        return e;
#ifdef _WIN32
    fd = ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()),
                  _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL makes creation fail with EEXIST when the path exists. O_CLOEXEC, like _O_NOINHERIT on
    // Windows, keeps the descriptor out of child processes. The 0666 mode is narrowed by the
    // umask.
    fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
#endif
    return fd < 0 ? fromErrno() : SystemError{};
}

SystemError openExisting(const QString &path, int &fd)
{
#ifdef _WIN32
    fd = ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDWR | _O_BINARY | _O_NOINHERIT);
#else
    fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
#endif
    return fd < 0 ? fromErrno() : SystemError{};
}

SystemError write(int fd, const char *data, qint64 size, FileOperation as)
{
    // One injection check per call, however many pieces the data takes.
    if (const SystemError e = injected(as))
        return e;
    while (size > 0) {
        // Pieces the system takes in one call on every platform.
        const auto piece = unsigned(qMin<qint64>(size, 1 << 30));
#ifdef _WIN32
        const int written = ::_write(fd, data, piece);
#else
        const ssize_t written = ::write(fd, data, piece);
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fromErrno();
        }
        // A write that takes nothing would loop forever; it is reported as a full disk.
        if (written == 0)
            return {SystemError::Errno, ENOSPC};
        data += written;
        size -= written;
    }
    return {};
}

SystemError sync(int fd)
{
    if (const SystemError e = injected(FileOperation::Sync))
        return e;
#ifdef _WIN32
    return ::_commit(fd) != 0 ? fromErrno() : SystemError{};
#else
    // fsync is retried while a signal interrupts it.
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return fromErrno();
    }
    return {};
#endif
}

SystemError close(int fd)
{
    // An injected failure still releases the descriptor, so tests leak none.
    if (const SystemError e = injected(FileOperation::Close)) {
        closeQuietly(fd);
        return e;
    }
#ifdef _WIN32
    return ::_close(fd) != 0 ? fromErrno() : SystemError{};
#else
    // After EINTR the descriptor is gone all the same (Linux): not a failure.
    return ::close(fd) != 0 && errno != EINTR ? fromErrno() : SystemError{};
#endif
}

SystemError rename(const QString &from, const QString &to, bool replace)
{
    if (const SystemError e = injected(FileOperation::Rename))
        return e;
    // A busy target reports the Windows sharing violation on every platform, so the caller's
    // wait-and-keep path runs in tests anywhere.
    if (busyInjected(to))
        return {SystemError::Windows, winerror::SharingViolation};
#ifdef _WIN32
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()), reinterpret_cast<const wchar_t *>(to.utf16()),
                       flags))
        return {SystemError::Windows, int(::GetLastError())};
    return {};
#else
    const QByteArray target = QFile::encodeName(to);
    if (!replace) {
        // A hard link fails when the name is taken: nothing is overwritten.
        if (::link(QFile::encodeName(from).constData(), target.constData()) == 0) {
            ::unlink(QFile::encodeName(from).constData());
            return {};
        }
        // A file system without hard links: the name is checked first.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return fromErrno();
        if (QFile::exists(to))
            return {SystemError::Errno, EEXIST};
    }
    // With replace, or on a file system without hard links, rename() swaps the name in one step.
    if (::rename(QFile::encodeName(from).constData(), target.constData()) != 0)
        return fromErrno();
    return {};
#endif
}

// Returns 0 at end of file. One call reads at most 1 GiB, so a caller wanting more must loop.
qint64 read(int fd, char *data, qint64 size, SystemError &error)
{
    error = {};
    for (;;) {
        const auto piece = unsigned(qMin<qint64>(size, 1 << 30));
#ifdef _WIN32
        const int got = ::_read(fd, data, piece);
#else
        const ssize_t got = ::read(fd, data, piece);
#endif
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error = fromErrno();
            return -1;
        }
    }
}

SystemError seek(int fd, qint64 position)
{
#ifdef _WIN32
    return ::_lseeki64(fd, position, SEEK_SET) < 0 ? fromErrno() : SystemError{};
#else
    return ::lseek(fd, off_t(position), SEEK_SET) < 0 ? fromErrno() : SystemError{};
#endif
}

void closeQuietly(int fd)
{
    if (fd < 0)
        return;
#ifdef _WIN32
    ::_close(fd);
#else
    ::close(fd);
#endif
}

// An empty path, such as a name never set, is ignored.
void removeQuietly(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

void copyPermissions(int fd, const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(fd)
    Q_UNUSED(path)
#else
    struct stat info { };
    // Only the permission bits (07777) are copied. When path cannot be stat'ed, the file keeps the
    // mode it was created with.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        (void)::fchmod(fd, info.st_mode & 07777);
#endif
}

} // namespace fileio

} // namespace rbi::data
