#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

#include <sys/stat.h>

#include "files/FilePath.h"

// Writes a file so that a failure never leaves a half-written file in place of a good one.
//
// The bytes go to a temporary file beside the target and replace it only when everything was
// written; the replacement keeps the old file's mode, and its owner and group where the system
// lets us set them. When the folder takes no new file but the file itself may be written (a
// shared folder of someone else's), the file is written in place instead: the old bytes are kept
// in memory and put back when the new ones cannot all be written. Devices and other non-regular
// files (a FIFO, /dev/full) are written directly.
class OutputFile {
public:
    explicit OutputFile(const FilePath& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates (or prepares to replace) the file. False when it cannot be created.
    bool Open();
    // Appends bytes; false on the first failed write (later writes then do nothing).
    bool Write(QByteArrayView bytes);
    // Writes the text encoded in the system code page, LF stored as CR LF.
    bool WriteText(const QString& text);
    // Finishes the file; false when anything failed, in which case the target holds its old
    // bytes (or, for a device, what reached it).
    bool Commit();

    const FilePath& Path() const { return m_path; }
    QString ErrorString() const;

private:
    enum class Way { None, Replace, InPlace, Direct };

    bool OpenReplacement();
    bool OpenInPlace();
    bool OpenDirect();
    bool Adopt(int fd, QIODevice::OpenMode mode);
    void KeepOwnerOf(const struct stat& old);
    void DropReplacement();
    bool CommitReplacement();
    bool CommitInPlace();
    bool CommitDirect();
    void Fail();

    FilePath m_path;
    Way m_way = Way::None;
    // Replacing: the file written (a link's target is replaced, not the link) and the new file
    // beside it that takes its place at Commit.
    FilePath m_final;
    FilePath m_temporary;
    std::unique_ptr<QFile> m_file;
    QFileDevice* m_device = nullptr;
    // In place: the file's bytes before the first write, put back when a write fails.
    QByteArray m_original;
    bool m_failed = false;
    // The system's reason of the first failure, kept because Qt may report "Unknown error".
    int m_errno = 0;
};
