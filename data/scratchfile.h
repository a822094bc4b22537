#pragma once
// ScratchFile: a temporary file that a run writes and reads back (the rows
// of a workbook being assembled, the pages of a long PDF, rows put aside),
// removed when the object goes away, also after an error.
//
// Every write goes through the checked file calls (data/fileio.h): a full
// temporary folder or a failing disk is an rbi::Error in Spanish naming the
// file as the user knows it ("el archivo temporal de las páginas") and the
// folder, never a shorter file read back as if whole. Writes are kept back
// in pieces; what is kept back is written before any read.
//
// It is also a QIODevice (for a QDataStream): a failed write or read then
// answers -1 and fail() raises what happened.

#include "data/systemerrors.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace rbi::data {

class ScratchFile : public QIODevice {
public:
    // description names the file in messages. Creates it in the temporary
    // folder (QDir::tempPath()); raises rbi::Error.
    explicit ScratchFile(QString description);
    ~ScratchFile() override;

    // Appends at the end; raises rbi::Error.
    void append(const char *data, qint64 size);
    // Reads size bytes at offset; raises rbi::Error.
    void readAt(qint64 offset, char *data, qint64 size);

    // Raises the failure a device call answered -1 for.
    [[noreturn]] void fail() const;

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    SystemError writeAt(qint64 offset, const char *data, qint64 size);
    SystemError flushKept();
    qint64 readRaw(qint64 offset, char *data, qint64 size, SystemError &error);
    void remember(const SystemError &error, bool writing);

    QString m_description;
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    QByteArray m_kept; // bytes not yet written, meant for m_keptAt
    qint64 m_keptAt = 0;
    QByteArray m_ahead; // bytes read ahead for the device's small reads, from m_aheadAt
    qint64 m_aheadAt = 0;
    SystemError m_error;
    bool m_errorWriting = true;
};

} // namespace rbi::data
