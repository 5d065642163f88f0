#include "files/TextFileReader.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/TextFile.h"

namespace TextFileReader {

FileResult CheckReadable(const FilePath& path) {
    const QString name = path.ToQString();
    // A folder cannot be read as text, and a device (/dev/zero, /dev/urandom) would be read
    // until memory runs out: both are refused by name. A pipe is a file given by a script.
    struct stat info {};
    if (::stat(path.Native(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return FileResult::Refused(
                name, QStringLiteral("%1 is a folder, not a file.").arg(path.Display()));
        }
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode)) {
            return FileResult::Refused(
                name, QStringLiteral("%1 is a device, not a file.").arg(path.Display()));
        }
    }
    return FileResult::Done(name);
}

FileResult ReadAll(const FilePath& path, QByteArray* content) {
    content->clear();
    const QString name = path.ToQString();
    if (FileResult usable = CheckReadable(path); !usable.Ok()) {
        return usable;
    }
    // Opened by the name's bytes: a name that is not UTF-8 reaches the file it names.
    const int fd = ::open(path.Native(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FileResult::OpenFailed(name, QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileResult::OpenFailed(name, file.errorString());
    }
    *content = file.readAll();
    return FileResult::Done(name);
}

FileResult ReadText(const FilePath& path, QByteArray* content) {
    FileResult read = ReadAll(path, content);
    if (read.Ok() && !TextFile::LooksLikeText(*content)) {
        content->clear();
        return FileResult::Refused(read.path, FileMessages::NotText(read.path));
    }
    return read;
}

}  // namespace TextFileReader
