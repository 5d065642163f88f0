#include "text/TextFile.h"

#include <QFile>

#include <sys/stat.h>

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

FileResult CheckReadable(const QString& path) {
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
    return FileResult::Done(path);
}

FileResult ReadAll(const QString& path, QByteArray* content) {
    content->clear();
    if (const FileResult usable = CheckReadable(path); !usable.Ok()) {
        return usable;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::OpenFailed(path, file.errorString());
    }
    *content = file.readAll();
    return FileResult::Done(path);
}

bool LooksLikeText(QByteArrayView content) {
    // The start decides: a binary's header gives it away, and a huge text need not be scanned.
    const QByteArrayView head = content.first(std::min(content.size(), kTextCheckBytes));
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

FileResult ReadText(const QString& path, QByteArray* content) {
    FileResult read = ReadAll(path, content);
    if (read.Ok() && !LooksLikeText(*content)) {
        content->clear();
        return FileResult::Refused(path, FileMessages::NotText(path));
    }
    return read;
}

}  // namespace TextFile
