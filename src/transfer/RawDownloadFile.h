#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "files/FileResult.h"

// The raw download file: the received lines as the instrument sent them, with CR LF line ends.
namespace RawDownloadFile {

// The file's bytes: every line end (CR LF, a lone CR, a lone LF) becomes CR LF and EOT is left
// out; every other byte, NUL and field separators included, is kept as it arrived.
QByteArray FileBytes(QByteArrayView received);

// FileBytes for received bytes that come in pieces: a CR at the end of one piece and the LF at
// the start of the next are one line end.
class FileBytesWriter {
public:
    // Appends the file's bytes for the next piece of received bytes to `out`.
    void Append(QByteArrayView received, QByteArray& out);

private:
    bool m_afterCr = false;
};

// "dd-MM-yyyy-hh-mm.raw" in `folder` (joined with one "/"). When that file exists already,
// "-2", "-3", ... goes before ".raw", so two saves in the same minute keep both downloads. An
// empty folder means the home folder.
// `suffix` goes before ".raw" ("-partial" for a download that ended without its end mark).
QString TimeStampedPath(const QString& folder, const QDateTime& localTime,
                        const QString& suffix = {});

// Creates the time-stamped file (TimeStampedPath's name, "-2", "-3", ... while taken) as a new
// empty file, so no other download takes the name; the result holds the path.
FileResult ReserveTimeStamped(const QString& folder, const QDateTime& localTime,
                              const QString& suffix = {});

// Where a download that ended without its end mark is kept: a chosen name gets ".partial"
// appended; an automatic name gets "-partial" before ".raw".
QString PartialPath(const QString& chosenPath, const QString& folder, const QDateTime& localTime);
// Creates that file as a new empty one: a partial file already there is never replaced ("-2",
// "-3", ... go before ".partial", or before ".raw" after "-partial").
FileResult ReservePartial(const QString& chosenPath, const QString& folder,
                          const QDateTime& localTime);

// The folder for received bytes that could not be written where they were to go:
// ~/.local/share/vellcomm/recovered (the user's data folder).
QString RecoveryFolder();
// Every folder tried, in order, when the file cannot go where it was to go: the recovery
// folder, then $TMPDIR (or /tmp), /var/tmp and /dev/shm.
QStringList RecoveryFolders();
// Writes the bytes to a new time-stamped file in the first of RecoveryFolders() that takes it;
// the result holds its path, or, when none did, every folder's reason.
FileResult Recover(QByteArrayView received, bool partial);

// Writes the raw file for `received` to `path`, replacing an existing file only once every byte
// is written, so a failed save never leaves a half file behind.
FileResult Write(const QString& path, QByteArrayView received);

struct SaveResult {
    FileResult written;     // writing where the bytes were to go (its path), and how that went
    QString recoveredPath;  // when that failed: where the bytes went instead (empty: nowhere)
    QString recoveryError;  // ...or why they could not go there either

    // The bytes are on disk somewhere.
    bool Kept() const {
        return (written.Ok() && !written.path.isEmpty()) || !recoveredPath.isEmpty();
    }
    // Where they are (empty when nowhere).
    QString KeptPath() const { return written.Ok() ? written.path : recoveredPath; }
};

// Writes the raw file to `path`; when that fails, writes the same bytes to a time-stamped file in
// the first of RecoveryFolders() that takes it, so received data is never lost to a full disk or
// a vanished folder.
SaveResult WriteOrRecover(const QString& path, QByteArrayView received, bool partial = false);

// The message for a save that failed: the system's "Open file failed!" or "Write file failed!",
// the path and the reason, then where the bytes went instead.
QString SaveFailedMessage(const SaveResult& result);

// Complete lines in received text (ended by CR LF, a lone CR or a lone LF): the records a grid
// gets from it, and the lines of its raw file.
qsizetype CompleteLines(QByteArrayView received);

}  // namespace RawDownloadFile
