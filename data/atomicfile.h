#pragma once
// AtomicFile: a file written whole or not at all.
//
//   data::AtomicFile file(path);        // checks the folder, writes nothing yet
//   file.open();                        // a temporary file beside path
//   file.write(bytes);                  // every write checked
//   const QString written = file.commit();
//
// commit() writes out what is still kept back, syncs the file to the disk,
// closes it and renames it over path; every step is checked. On any failure
// (and when the object goes away uncommitted) the temporary file is
// removed, the earlier file at path is left byte for byte as it was and an
// rbi::Error says in Spanish what failed and that the earlier file was kept
// ("No hay espacio en el disco para escribir \"x.xlsx\" en C:\duvuvod\documentos
// ..."). Qt's save file is not used: a failure of its last buffered write
// went unnoticed and the rename happened all the same.
//
// When another program holds the target open (Windows refuses to replace a
// report open in Excel), the rename is tried again for a moment and then the
// new file is kept beside it under a free name ("x (2).xlsx"): the user is
// told, and commit() returns that name, the one to announce.

#include "data/systemerrors.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace rbi::data {

class AtomicFile {
public:
    // Raises rbi::Error when path's folder does not exist or path is a folder.
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    const QString &path() const { return m_path; }

    // Creates the temporary file. Raises rbi::Error.
    void open();
    // Raises rbi::Error (the temporary file is then gone).
    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes);
    // The file as a device, for writers that take one (the PDF writer):
    // a failed write is kept and raised by commit().
    QIODevice *device();

    // Whether a write through device() failed (commit() will raise it).
    bool deviceFailed() const { return !m_deviceError.isEmpty(); }

    // Replaces path with the new file; the path written. Raises rbi::Error.
    QString commit();
    // Gives the new file up; path is left as it was.
    void discard();

private:
    class Device;
    [[noreturn]] void fail(const QString &message);
    [[noreturn]] void failWriting(const SystemError &error);

    QString m_path;
    QString m_temporary;
    int m_fd = -1;
    QByteArray m_buffer; // kept back until it fills a piece, or until commit()
    std::unique_ptr<Device> m_device;
    QString m_deviceError;
};

// A file another writer finished (the demo database, which SQLite built
// beside target): synced to the disk and renamed over target as above.
// Returns the path written; on failure removes finished and raises
// rbi::Error.
QString replaceFileWith(const QString &finished, const QString &target);

// The sentence that says what became of the earlier file at path.
QString earlierFileKept(const QString &path);

} // namespace rbi::data
