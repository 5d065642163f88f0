#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// The raw download file: the received lines as the instrument sent them, with CR LF line ends.
namespace RawDownloadFile {

// The file's bytes: CR and EOT are left out and every LF becomes CR LF; every other byte, NUL
// and field separators included, is kept as it arrived.
QByteArray FileBytes(QByteArrayView received);

// "dd-MM-yyyy-hh-mm.raw" in `folder` (joined with one "/"). When that file exists already,
// "-2", "-3", ... goes before ".raw", so two saves in the same minute keep both downloads. An
// empty folder means the home folder.
QString TimeStampedPath(const QString& folder, const QDateTime& localTime);

struct WriteResult {
    bool ok = false;
    bool created = false;  // false: the file could not even be created
    QString error;         // the system's reason, when not ok
};

// Writes the raw file for `received` to `path`, replacing an existing file only once every byte
// is written, so a failed save never leaves a half file behind.
WriteResult Write(const QString& path, QByteArrayView received);

}  // namespace RawDownloadFile
