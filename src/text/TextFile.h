#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <memory>

// Text files of the system are code-page bytes with CR LF line ends on disk. Lines in memory end
// with a bare LF; these helpers do the conversion explicitly in both directions.
namespace TextFile {

// Every LF becomes CR LF.
QByteArray ToDiskLineEnds(QByteArrayView text);

// Cuts file content into whole lines: a line ends at LF, and one CR right before the LF is
// dropped. The text after the last LF, when not empty, is a line of its own.
QList<QByteArray> SplitLines(QByteArrayView content);

// Reads a whole file. Returns false (and leaves `content` empty) when it cannot be opened.
bool ReadAll(const QString& path, QByteArray* content);

}  // namespace TextFile

// Writes a file so that a failure never leaves a half-written file in place of a good one: the
// bytes go to a temporary file beside the target and replace it only when everything was
// written. Devices and other non-regular files (a FIFO, /dev/full) are written directly.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates (or prepares to replace) the file. False when it cannot be created.
    bool Open();
    // Appends bytes; false on the first failed write (later writes then do nothing).
    bool Write(QByteArrayView bytes);
    // Writes the text encoded in the system code page, LF stored as CR LF.
    bool WriteText(const QString& text);
    // Finishes the file; false when anything failed, in which case the target is unchanged
    // (or, for a device, holds what reached it).
    bool Commit();

    const QString& Path() const { return m_path; }
    QString ErrorString() const;

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_saveFile;
    std::unique_ptr<QFile> m_directFile;
    QFileDevice* m_device = nullptr;
    bool m_failed = false;
    // The system's reason of the first failure, kept because Qt may report "Unknown error".
    int m_errno = 0;
};
