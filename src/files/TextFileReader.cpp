#include "files/TextFileReader.h"

#include <QFile>

#include <sys/stat.h>

#include "text/TextFile.h"

namespace TextFileReader {

FileResult ReadAll(const QString& path, QByteArray* content) {
    content->clear();
    // A folder cannot be read as text, and a device (/dev/zero, /dev/urandom) would be read
    // until memory runs out: both are refused by name. A pipe is a file given by a script.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return FileResult::Refused(path,
                                       QStringLiteral("%1 is a folder, not a file.").arg(path));
        }
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode)) {
            return FileResult::Refused(path,
                                       QStringLiteral("%1 is a device, not a file.").arg(path));
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::OpenFailed(path, file.errorString());
    }
    *content = file.readAll();
    return FileResult::Done(path);
}

FileResult ReadText(const QString& path, QByteArray* content) {
    FileResult read = ReadAll(path, content);
    if (read.Ok() && !TextFile::LooksLikeText(*content)) {
        content->clear();
        return FileResult::Refused(path, FileMessages::NotText(path));
    }
    return read;
}

}  // namespace TextFileReader
