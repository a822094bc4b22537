#pragma once
// The system calls that write the program's files, each one checked, in one
// place: AtomicFile (a file written whole or not at all) and ScratchFile (a
// temporary file read back by the same run) write through them and nothing
// else writes a file directly. Each call answers with the system's error
// code, never with its text.
//
// FileFaults is the tests' seam: it counts the operations and makes the
// n-th one fail with the error a full or broken disk gives (ENOSPC, EIO,
// EACCES ...), or makes a target look held open by another program, as
// Windows reports a file open in Excel.

#include "data/systemerrors.h"

#include <QList>
#include <QString>

namespace rbi::data {

enum class FileOperation { Create, Write, Flush, Sync, Close, Rename };

// The Spanish name of an operation ("escritura", "sincronización" ...), for
// test reports.
QString fileOperationName(FileOperation operation);

class FileFaults {
public:
    // Counts the operations from now on; the failAt-th (from 1) fails with
    // the errno value code (0: none fails).
    static void start(int failAt = 0, int code = 0);
    // Counts nothing and fails nothing any more; the busy targets are forgotten.
    static void stop();
    // The operations counted since start(), in order.
    static int count();
    static QList<FileOperation> operations();
    // Replacing the file at path fails as if another program held it open,
    // the next `times` attempts (-1: every attempt).
    static void setTargetBusy(const QString &path, int times = -1);
    // How long a replacement waits for a busy target before it keeps the new
    // file under another name (2 s; tests shorten it).
    static int busyWaitMs();
    static void setBusyWaitMs(int ms);
};

namespace fileio {

// Creates path for reading and writing, failing when it exists.
SystemError create(const QString &path, int &fd);
// Opens an existing file for writing (to sync what another writer wrote).
SystemError openExisting(const QString &path, int &fd);
// Writes all of data at the file's position (as `as`: a write, or the
// flush of what was kept back for the end).
SystemError write(int fd, const char *data, qint64 size, FileOperation as = FileOperation::Write);
SystemError sync(int fd);
SystemError close(int fd);
// Moves from over to; with replace false, fails when to exists.
SystemError rename(const QString &from, const QString &to, bool replace);
// Reads up to size bytes at the file's position: how many, or -1.
qint64 read(int fd, char *data, qint64 size, SystemError &error);
SystemError seek(int fd, qint64 position);
// Without checks: for a file that is being given up.
void closeQuietly(int fd);
void removeQuietly(const QString &path);
// Gives the file at fd the permissions of the file at path (when it exists).
void copyPermissions(int fd, const QString &path);

} // namespace fileio

} // namespace rbi::data
