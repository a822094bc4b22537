#pragma once
// The file a workbook is written to: checked before any work is done (the
// folder exists, the name is not a folder), written into a temporary file
// beside it and renamed over it only when complete, so a failure leaves the
// previous file as it was. Errors are rbi::Error with Spanish messages.

#include <QSaveFile>
#include <QString>

namespace rbi::output::xlsx {

class TargetFile {
public:
    // Throws when the folder is missing or the path names a folder.
    explicit TargetFile(const QString &path);

    // Opens the temporary file; throws when the folder is not writable.
    QIODevice *open();
    // Replaces the target; throws when it cannot (file in use, no rights).
    void commit();

private:
    QString m_path;
    QSaveFile m_file;
};

} // namespace rbi::output::xlsx
