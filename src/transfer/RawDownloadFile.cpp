/*
 * Turns received bytes into raw-file bytes and places them on disk. FileBytesWriter normalises
 * line ends, Write puts the bytes at a path through WriteOutputFile, and the time-stamped and
 * partial helpers choose or reserve file names. When a write fails, WriteOrRecover hands the same
 * bytes to Recover, which tries each recovery folder in turn and collects every folder's reason;
 * SaveFailedMessage then words the outcome.
 */
#include "transfer/RawDownloadFile.h"

#include <QDir>
#include <QStandardPaths>

#include "files/FilePath.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "files/UniqueFile.h"
#include "transfer/ReceivedText.h"

namespace RawDownloadFile {

void FileBytesWriter::Append(QByteArrayView received, QByteArray& out) {
    // Leaves room for the piece, one extra byte per 32 (lone line ends that grow into CR LF) and 8
    // more; for example, a 64-byte piece reserves 74 bytes beyond the current size.
    out.reserve(out.size() + received.size() + received.size() / 32 + 8);
    for (const char c : received) {
        // m_afterCr is updated before any byte is skipped, so it carries across pieces: with "A\r"
        // then "\nB", the first piece gives "A\r\n" and the second skips its LF and gives only
        // "B".
        const bool afterCr = m_afterCr;
        m_afterCr = c == '\r';
        if (c == ReceivedText::kEot || (c == '\n' && afterCr)) {
            continue;  // the LF of a CR LF went out with its CR
        }
        // A CR, or a LF that does not follow a CR, becomes CR LF; for example, "a\nb\rc" becomes
        // "a\r\nb\r\nc".
        if (c == '\r' || c == '\n') {
            out.append("\r\n", 2);
            continue;
        }
        out.append(c);
    }
}

QByteArray FileBytes(QByteArrayView received) {
    QByteArray out;
    FileBytesWriter().Append(received, out);
    return out;
}

namespace {

// "<folder>/dd-MM-yyyy-hh-mm": the time-stamped name without "-N" and ".raw".
QString TimeStampedStem(const QString& folder, const QDateTime& localTime) {
    QString base = folder.isEmpty() ? QDir::homePath() : folder;
    // Trailing slashes are trimmed, but a lone "/" root is kept; "/data//" becomes "/data", and
    // the line below then gives "/data/".
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    const QDate day = localTime.date();
    const QTime time = localTime.time();
    // Day, month, four-digit year, hour and minute, each zero-padded and joined by "-".
    return base + QString::asprintf("%.2d-%.2d-%.4d-%.2d-%.2d", day.day(), day.month(), day.year(),
                                    time.hour(), time.minute());
}

}  // namespace

QString TimeStampedPath(const QString& folder, const QDateTime& localTime, const QString& suffix) {
    const QString stem = TimeStampedStem(folder, localTime) + suffix;
    QString path = stem + QStringLiteral(".raw");
    // Numbering starts at 2, so the names tried are stem.raw, stem-2.raw, stem-3.raw and so on.
    // This only checks for existence and creates nothing; ReserveTimeStamped is the variant that
    // creates the file.
    for (int n = 2; FileSystem::Exists(FilePath(path)); ++n) {
        path = stem + QStringLiteral("-%1.raw").arg(n);
    }
    return path;
}

FileResult Write(const QString& path, QByteArrayView received) {
    return WriteOutputFile(
        path, [received](OutputFile& file) { return file.Write(FileBytes(received)); });
}

FileResult ReserveTimeStamped(const QString& folder, const QDateTime& localTime,
                              const QString& suffix) {
    return UniqueFile::Create(TimeStampedStem(folder, localTime) + suffix, QStringLiteral(".raw"));
}

QString PartialPath(const QString& chosenPath, const QString& folder, const QDateTime& localTime) {
    if (!chosenPath.isEmpty()) {
        // The suffix is appended to the whole chosen name, so "run.raw" becomes "run.raw.partial".
        return chosenPath + QStringLiteral(".partial");
    }
    return TimeStampedPath(folder, localTime, QStringLiteral("-partial"));
}

FileResult ReservePartial(const QString& chosenPath, const QString& folder,
                          const QDateTime& localTime) {
    if (!chosenPath.isEmpty()) {
        return UniqueFile::Create(chosenPath, QStringLiteral(".partial"));
    }
    return ReserveTimeStamped(folder, localTime, QStringLiteral("-partial"));
}

QString RecoveryFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // If Qt reports no writable data location, the usual home-relative one is used instead.
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return base + QStringLiteral("/vellcomm/recovered");
}

QStringList RecoveryFolders() {
    QString temporary = FilePath::Carry(qgetenv("TMPDIR"));
    // An unset, empty or relative TMPDIR falls back to /tmp.
    if (temporary.isEmpty() || !QDir::isAbsolutePath(temporary)) {
        temporary = QStringLiteral("/tmp");
    }
    QStringList folders = {RecoveryFolder(), QDir::cleanPath(temporary), QStringLiteral("/var/tmp"),
                           QStringLiteral("/dev/shm")};
    // If TMPDIR is itself /var/tmp, that folder is tried only once, at its first position.
    folders.removeDuplicates();
    return folders;
}

FileResult Recover(QByteArrayView received, bool partial) {
    QStringList reasons;
    for (const QString& folder : RecoveryFolders()) {
        // A folder that cannot be made only adds its reason to the list; the next folder is then
        // tried.
        if (!FileSystem::MakeFolders(FilePath(folder))) {
            reasons << QStringLiteral("%1 cannot be created").arg(folder);
            continue;
        }
        const FileResult reserved = ReserveTimeStamped(
            folder, QDateTime::currentDateTime(), partial ? QStringLiteral("-partial") : QString());
        if (!reserved.Ok()) {
            reasons << reserved.path + QStringLiteral(": ") + reserved.reason;
            continue;
        }
        FileResult written = Write(reserved.path, received);
        if (written.Ok()) {
            return written;
        }
        FileSystem::Remove(FilePath(reserved.path));  // our empty reservation, nothing else
        reasons << written.path + QStringLiteral(": ") + written.reason;
    }
    // When no folder took the bytes, the path is empty and the reason joins every folder's reason
    // with "; ".
    return FileResult::OpenFailed(QString(), reasons.join(QStringLiteral("; ")));
}

SaveResult WriteOrRecover(const QString& path, QByteArrayView received, bool partial) {
    SaveResult result;
    // Recovery runs only after this first write fails. The failed result is kept so that
    // SaveFailedMessage can cite the original path and reason.
    result.written = Write(path, received);
    if (result.written.Ok()) {
        return result;
    }
    const FileResult recovered = Recover(received, partial);
    if (recovered.Ok()) {
        result.recoveredPath = recovered.path;
    } else {
        result.recoveryError = recovered.reason;
    }
    return result;
}

QString SaveFailedMessage(const SaveResult& result) {
    // The original failure comes first; then either the recovered path or the reason recovery
    // failed, whichever the result holds.
    QString message = FileMessages::Detailed(result.written);
    if (!result.recoveredPath.isEmpty()) {
        message +=
            QStringLiteral("\n\nThe received data was saved to:\n%1").arg(result.recoveredPath);
    } else {
        message += QStringLiteral("\n\nThe received data could not be saved elsewhere either (%1).")
                       .arg(result.recoveryError);
    }
    return message;
}

qsizetype CompleteLines(QByteArrayView received) {
    qsizetype lines = 0;
    char previous = '\0';
    for (const char c : received) {
        // A CR LF counts once, at its CR; for example, "a\r\nb\nc" gives 2, and the trailing "c"
        // is not counted because it has no line end.
        if (c == '\r' || (c == '\n' && previous != '\r')) {
            ++lines;
        }
        previous = c;
    }
    return lines;
}

}  // namespace RawDownloadFile
