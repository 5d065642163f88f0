#include "cli/CliValues.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>

#include <sys/stat.h>

namespace Cli {

std::optional<std::chrono::milliseconds> ParseTimeout(const QString& text) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    // Checked as a double first: a huge or infinite count would overflow the duration.
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds) {
        return std::nullopt;
    }
    const auto ms = static_cast<long long>(std::ceil(seconds * 1000.0));
    return std::chrono::milliseconds(std::max(ms, 1LL));
}

bool SameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(second).constData(), &b) != 0) {
        return false;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool FolderTakesFiles(const QString& folder, QString* reason) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        *reason = QStringLiteral("no such folder");
        return false;
    }
    if (!info.isDir()) {
        *reason = QStringLiteral("not a folder");
        return false;
    }
    QTemporaryFile probe(folder + QStringLiteral("/.vellcomm-XXXXXX"));
    if (!probe.open()) {
        *reason = probe.errorString();
        return false;
    }
    return true;
}

}  // namespace Cli
