#include "text/TextFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

FileResult ReadAll(const FilePath& path, QByteArray* content) {
    content->clear();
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

bool LooksLikeText(QByteArrayView content) {
    // The start decides: a binary's header gives it away, and a huge text need not be scanned.
    const QByteArrayView head = content.first(std::min<qsizetype>(content.size(), 64 * 1024));
    qsizetype controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            return false;
        }
        const bool allowed = byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' ||
                             byte == '\v' || byte == 0x04 || byte == 0x1A;
        if (byte < 0x20 && !allowed) {
            ++controls;
        }
    }
    return controls * 20 <= head.size();  // at most one byte in twenty
}

FileResult ReadText(const FilePath& path, QByteArray* content) {
    FileResult read = ReadAll(path, content);
    if (read.Ok() && !LooksLikeText(*content)) {
        content->clear();
        return FileResult::Refused(read.path, FileMessages::NotText(read.path));
    }
    return read;
}

}  // namespace TextFile
