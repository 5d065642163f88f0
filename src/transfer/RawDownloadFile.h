#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include "text/FileResult.h"

// The raw download file: the received lines as the instrument sent them, with CR LF line ends.
namespace RawDownloadFile {

// The file's bytes: CR and EOT are left out and every LF becomes CR LF; every other byte, NUL
// and field separators included, is kept as it arrived.
QByteArray FileBytes(QByteArrayView received);

// "dd-MM-yyyy-hh-mm.raw" in `folder` (joined with one "/"). When that file exists already,
// "-2", "-3", ... goes before ".raw", so two saves in the same minute keep both downloads. An
// empty folder means the home folder.
// `suffix` goes before ".raw" ("-partial" for a download that ended without its end mark).
QString TimeStampedPath(const QString& folder, const QDateTime& localTime,
                        const QString& suffix = {});

// Where a download that ended without its end mark is kept: a chosen name gets ".partial"
// appended; an automatic name gets "-partial" before ".raw".
QString PartialPath(const QString& chosenPath, const QString& folder, const QDateTime& localTime);

// The folder for received bytes that could not be written where they were to go:
// ~/.local/share/vellcomm/recovered (the user's data folder).
QString RecoveryFolder();

// Writes the raw file for `received` to `path`, replacing an existing file only once every byte
// is written, so a failed save never leaves a half file behind.
FileResult Write(const QString& path, QByteArrayView received);

struct SaveResult {
    FileResult written;     // writing where the bytes were to go (its path), and how that went
    QString recoveredPath;  // when that failed: where the bytes went instead (empty: nowhere)
    QString recoveryError;  // ...or why they could not go there either
};

// Writes the raw file to `path`; when that fails, writes the same bytes to a time-stamped file in
// RecoveryFolder(), so received data is never lost to a full disk or a vanished folder.
SaveResult WriteOrRecover(const QString& path, QByteArrayView received, bool partial = false);

// The message for a save that failed: the system's "Open file failed!" or "Write file failed!",
// the path and the reason, then where the bytes went instead.
QString SaveFailedMessage(const SaveResult& result);

// Complete lines (ending in CR LF) in received text: the records a grid gets from it.
qsizetype CompleteLines(QByteArrayView received);

}  // namespace RawDownloadFile
