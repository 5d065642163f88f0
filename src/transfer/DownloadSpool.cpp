/*
 * Keeps a download on disk while it arrives. A worker wakes every write period, appends the bytes
 * the received text gained since the last pass to a reserved partial file, and syncs it every sync
 * period. Start resets all state and starts that worker. Finish stops it and joins it after one
 * last synced flush. After a write failure nothing more is written, but the bytes stay in memory.
 * At the end, SaveFinished renames the partial file onto the chosen name or writes the text anew,
 * SavePartial keeps what was written, and Discard removes the partial file.
 */
#include "transfer/DownloadSpool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FilePath.h"
#include "files/FileSystem.h"
#include "transfer/ReceivedText.h"

namespace {

// Turns an errno code into the system's message, decoded from the local 8-bit encoding.
QString SystemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Something other than a regular file is there: it is written to, never renamed over.
bool IsDevice(const QString& path) {
    const FilePath name(path);
    return FileSystem::Exists(name) && !FileSystem::IsRegularFile(name);
}

}  // namespace

DownloadSpool::~DownloadSpool() {
    Finish();
}

void DownloadSpool::Start(const ReceivedText& received, const Target& target) {
    // Finish comes first because assigning to a std::thread that can still be joined would
    // terminate the program.
    Finish();
    m_received = &received;
    m_target = target;
    m_path.clear();
    m_wanted = {};
    m_taken = 0;
    m_writer = {};
    m_failed = false;
    m_failure = {};
    m_stop.Reset();
    m_thread = std::thread([this] { Run(); });
}

void DownloadSpool::Finish() {
    if (!m_thread.joinable()) {
        return;
    }
    m_stop.Set();
    m_thread.join();
}

void DownloadSpool::Run() {
    using Clock = std::chrono::steady_clock;
    auto lastSync = Clock::now();
    while (!m_stop.WaitFor(kWritePeriod)) {
        const bool sync = Clock::now() - lastSync >= kSyncPeriod;
        Flush(sync);
        if (sync) {
            lastSync = Clock::now();
        }
    }
    // A last flush after the stop stores the bytes that arrived since the previous period, and
    // syncs them.
    Flush(true);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void DownloadSpool::Flush(bool sync) {
    // Once a write has failed, nothing more is written. The partial file keeps whatever it already
    // held.
    if (m_failed) {
        return;
    }
    // m_taken counts the bytes already handed to the file, so each pass takes only the new tail of
    // the received text.
    const QByteArray received = m_received->BytesFrom(m_taken);
    if (!received.isEmpty()) {
        // The file is created on the first non-empty flush, so a download that receives nothing
        // leaves no file behind.
        if (m_fd < 0 && !Create()) {
            return;
        }
        m_taken += received.size();
        QByteArray bytes;
        m_writer.Append(received, bytes);
        const char* from = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, from, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A write that returns zero while bytes are still left is reported as a full disk
            // (ENOSPC).
            if (n <= 0) {
                Fail(n < 0 ? errno : ENOSPC);
                return;
            }
            from += n;
            left -= n;
        }
    }
    // EINVAL means the descriptor cannot be synced, as with some devices; the write itself has
    // still succeeded, so it is not a failure.
    if (sync && m_fd >= 0 && ::fdatasync(m_fd) != 0 && errno != EINVAL) {
        Fail(errno);
    }
}

bool DownloadSpool::Create() {
    const QDateTime now = QDateTime::currentDateTime();
    FileResult reserved;
    if (IsDevice(m_target.chosenPath)) {
        // A device (/dev/full, a printer) takes the bytes at the end; its folder is not ours.
        reserved = FileResult::OpenFailed(m_target.chosenPath, QStringLiteral("not a file"));
    } else {
        reserved = RawDownloadFile::ReservePartial(m_target.chosenPath, m_target.folder, now);
    }
    // m_wanted keeps the failure at the wanted place, so the saves later know the partial file
    // sits in a recovery folder. The first recovery folder that can be made and reserved wins.
    if (!reserved.Ok()) {
        m_wanted = reserved;
        for (const QString& folder : RawDownloadFile::RecoveryFolders()) {
            if (FileSystem::MakeFolders(FilePath(folder))) {
                reserved =
                    RawDownloadFile::ReserveTimeStamped(folder, now, QStringLiteral("-partial"));
                if (reserved.Ok()) {
                    break;
                }
            }
        }
    }
    if (!reserved.Ok()) {
        m_failed = true;  // the bytes stay in memory; the end tries every folder again
        m_failure = reserved;
        return false;
    }
    m_path = reserved.path;
    // There is no O_CREAT, because the reservation has already created the file. O_APPEND puts
    // each write at its end.
    m_fd = ::open(FilePath(m_path).Native(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0) {
        Fail(errno);
        return false;
    }
    return true;
}

void DownloadSpool::Fail(int code) {
    m_failed = true;
    // m_path is kept, so the partial file and the bytes written so far remain for the save.
    m_failure = FileResult::WriteFailed(m_path, SystemText(code));
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawDownloadFile::SaveResult DownloadSpool::SaveFinished(QByteArrayView received) {
    Finish();
    RawDownloadFile::SaveResult result;
    QString target = m_target.chosenPath;
    bool reserved = false;
    // When no path was chosen, a time-stamped name is reserved in the target folder.
    if (target.isEmpty()) {
        const FileResult name =
            RawDownloadFile::ReserveTimeStamped(m_target.folder, QDateTime::currentDateTime());
        reserved = name.Ok();
        target = name.path;
        if (!name.Ok()) {
            result.written = name;
        }
    }
    if (reserved || !m_target.chosenPath.isEmpty()) {
        // The partial file is renamed onto the target only when Whole() holds, the file sits where
        // it was wanted and the target is not a device. Otherwise the text is written anew.
        if (Whole() && m_wanted.Ok() && !IsDevice(target)) {
            const FilePath from(m_path);
            const FilePath to(target);
            struct stat old {};
            // The mask 07777 keeps the permission bits plus setuid, setgid and sticky, and drops
            // the file-type bits of st_mode.
            if (::stat(to.Native(), &old) == 0 && S_ISREG(old.st_mode)) {
                ::chmod(from.Native(), old.st_mode & 07777);  // a chosen file keeps its mode
            }
            if (std::rename(from.Native(), to.Native()) == 0) {
                // Clearing m_path stops a later Discard from deleting the file that now has the
                // target's name.
                m_path.clear();
                result.written = FileResult::Done(target);
                return result;
            }
        }
        result = RawDownloadFile::WriteOrRecover(target, received);
        if (reserved && !result.written.Ok()) {
            FileSystem::Remove(FilePath(target));  // our empty reservation
        }
    } else {
        // The folder reservation failed, so the whole text goes to recovery instead.
        const FileResult recovered = RawDownloadFile::Recover(received, false);
        if (recovered.Ok()) {
            result.recoveredPath = recovered.path;
        } else {
            result.recoveryError = recovered.reason;
        }
    }
    if (result.Kept()) {
        Discard();  // the whole text is elsewhere now
    }
    return result;
}

RawDownloadFile::SaveResult DownloadSpool::SavePartial(QByteArrayView received) {
    Finish();
    RawDownloadFile::SaveResult result;
    // Nothing was received, so no file is kept at all.
    if (received.isEmpty()) {
        Discard();
        return result;
    }
    // The partial file already holds everything. If it lies in a recovery folder, the result
    // reports both the failure at the wanted place and the file's actual path.
    if (Whole()) {
        if (m_wanted.Ok()) {
            result.written = FileResult::Done(m_path);
        } else {
            result.written = m_wanted;
            result.recoveredPath = m_path;
        }
        return result;
    }
    if (m_path.isEmpty()) {
        // No partial file was made: one now, beside any that exists.
        const FileResult reserved =
            IsDevice(m_target.chosenPath)
                ? FileResult::OpenFailed(m_target.chosenPath, QStringLiteral("not a file"))
                : RawDownloadFile::ReservePartial(m_target.chosenPath, m_target.folder,
                                                  QDateTime::currentDateTime());
        if (!reserved.Ok()) {
            result.written = reserved;
            const FileResult recovered = RawDownloadFile::Recover(received, true);
            if (recovered.Ok()) {
                result.recoveredPath = recovered.path;
            } else {
                result.recoveryError = recovered.reason;
            }
            return result;
        }
        m_path = reserved.path;
    }
    // The partial file is written over with the whole text received.
    result = RawDownloadFile::WriteOrRecover(m_path, received, true);
    if (!result.written.Ok() && result.Kept()) {
        Discard();  // only a piece of it was here; the whole text is elsewhere now
    }
    return result;
}

void DownloadSpool::Discard() {
    // Stopping the worker before removing the file means no write lands in a file that is being
    // deleted.
    Finish();
    if (!m_path.isEmpty()) {
        FileSystem::Remove(FilePath(m_path));
        m_path.clear();
    }
}
