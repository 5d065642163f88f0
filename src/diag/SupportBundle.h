#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "files/FileResult.h"

namespace Diagnosis {
struct Result;
}

// The support bundle: one .tar.gz a user can send to whoever helps them, holding the diagnosis,
// the program's version, the settings file, the port listing and the last raw and partial
// downloads. Everything is gathered first (Collect), so the dialog can list exactly what will
// go in; Write puts those items and nothing else into the archive (libarchive), whole or not at
// all.
namespace SupportBundle {

struct Item {
    QString name;    // inside the archive: "vellcomm-support/diagnosis.txt"
    QString what;    // for the user: "the diagnosis above"
    QString source;  // the file it was read from, empty when it was made here
    QByteArray bytes;
};

// The items for this diagnosis: its text, the version, the settings file (when it exists), the
// port listing and the last downloads in `downloadFolders`.
QList<Item> Collect(const Diagnosis::Result& diagnosis, const QStringList& downloadFolders);

// One line per item for the user: "diagnosis.txt: the diagnosis", "VellComm.conf: the settings
// file (/home/ann/.config/VellSoft/VellComm.conf, 312 bytes)".
QStringList Describe(const QList<Item>& items);

// Writes the items as a gzip-compressed tar archive to `path`, replacing a file there only once
// the archive is complete.
FileResult Write(const QString& path, const QList<Item>& items);

}  // namespace SupportBundle
