/*
 * Checks command-line values: a timeout in seconds turned into milliseconds, whether two paths are
 * one file, and whether a folder takes new files. The file checks call stat and mkstemp on each
 * path's native bytes.
 */
#include "cli/CliValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "files/FilePath.h"

namespace Cli {

std::optional<std::chrono::milliseconds> ParseTimeout(const QString& text) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    // Checked as a double first: a huge or infinite count would overflow the duration.
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds) {
        return std::nullopt;
    }
    // The result is rounded up, e.g. 1.2345 s gives 1234.5 and then 1235 ms. Since seconds is
    // above 0, the ceiling is already at least 1.
    const auto ms = static_cast<long long>(std::ceil(seconds * 1000.0));
    return std::chrono::milliseconds(std::max(ms, 1LL));
}

bool SameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(FilePath(first).Native(), &a) != 0 || ::stat(FilePath(second).Native(), &b) != 0) {
        return false;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool FolderTakesFiles(const QString& folder, QString* reason) {
    const FilePath path(folder);
    struct stat info {};
    if (::stat(path.Native(), &info) != 0) {
        *reason = QStringLiteral("no such folder");
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *reason = QStringLiteral("not a folder");
        return false;
    }
    // mkstemp replaces the six X in place, so it needs this writable copy of the bytes.
    QByteArray probe = path.Join(FilePath::FromBytes(".vellcomm-XXXXXX")).Bytes();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

}  // namespace Cli
