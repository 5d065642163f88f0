#include "files/UniqueFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "files/FilePath.h"

namespace UniqueFile {

FileResult Create(const QString& stem, const QString& tail) {
    // Enough for every download of a day in one minute; beyond it something else is wrong.
    constexpr int kMostTries = 10000;
    for (int n = 1; n <= kMostTries; ++n) {
        const QString path = n == 1 ? stem + tail : stem + QStringLiteral("-%1").arg(n) + tail;
        const int fd =
            ::open(FilePath(path).Native(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return FileResult::Done(path);
        }
        if (errno != EEXIST) {
            return FileResult::OpenFailed(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return FileResult::OpenFailed(stem + tail, QStringLiteral("every name is taken"));
}

}  // namespace UniqueFile
