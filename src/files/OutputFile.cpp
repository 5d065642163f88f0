#include "files/OutputFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/CodePage.h"
#include "text/TextFile.h"

namespace {

// The file a name stands for: a symbolic link's target is what gets replaced, so the link
// stays a link.
FilePath Resolved(const FilePath& path) {
    struct stat link {};
    if (::lstat(path.Native(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    char real[PATH_MAX];
    if (::realpath(path.Native(), real) == nullptr) {
        return path;  // a dangling link: creating the file makes its target
    }
    return FilePath::FromBytes(real);
}

// Creates a new file beside `target` under a name nobody else has, with the mode a new file
// gets (0666 less the umask). The descriptor, or -1 with errno set.
int CreateBeside(const FilePath& target, FilePath* made) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = target.Bytes() + ".";
        for (int i = 0; i < 6; ++i) {
            name.append(kLetters[QRandomGenerator::global()->bounded(
                static_cast<int>(sizeof kLetters) - 1)]);
        }
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            *made = FilePath::FromBytes(name);
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

OutputFile::OutputFile(const FilePath& path) : m_path(path) {}

OutputFile::~OutputFile() {
    // A file given up before Commit: the replacement is dropped, a file written in place gets
    // its old bytes back.
    if (m_way == Way::Replace) {
        DropReplacement();
    } else if (m_way == Way::InPlace) {
        m_failed = true;
        CommitInPlace();
    }
}

bool OutputFile::Open() {
    struct stat info {};
    const bool exists = ::stat(m_path.Native(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        return OpenDirect();
    }
    if (OpenReplacement()) {
        return true;
    }
    // Only a folder that takes no new file is a reason to write in place; a name too long to
    // have a temporary file beside it is refused as before.
    if (m_errno != ENAMETOOLONG && exists && ::access(m_path.Native(), W_OK) == 0) {
        return OpenInPlace();
    }
    return false;
}

// Qt does the writing and reports its errors; the descriptor comes from the name's own bytes.
bool OutputFile::Adopt(int fd, QIODevice::OpenMode mode) {
    m_file = std::make_unique<QFile>();
    m_device = m_file.get();
    if (!m_file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool OutputFile::OpenReplacement() {
    m_final = Resolved(m_path);
    const int fd = CreateBeside(m_final, &m_temporary);
    if (fd < 0) {
        m_errno = errno;  // the reason, should no other way open it either
        return false;
    }
    m_errno = 0;
    if (!Adopt(fd, QIODevice::WriteOnly)) {
        ::unlink(m_temporary.Native());
        return false;
    }
    m_way = Way::Replace;
    struct stat old {};
    if (::stat(m_final.Native(), &old) == 0) {
        // The replacement takes the old file's mode, and its owner where we may give it.
        ::fchmod(fd, old.st_mode & 07777);
        KeepOwnerOf(old);
    }
    return true;
}

// The owner and group are ours unless we hand them back, which the system allows to root
// (owner) and to members of the group.
void OutputFile::KeepOwnerOf(const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) {
        return;
    }
    const int fd = m_file->handle();
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const bool groupKept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        Q_UNUSED(groupKept);  // best effort: the file is still ours to write
    }
    // A change of owner clears set-id bits; the mode is the old one again.
    ::fchmod(fd, old.st_mode & 07777);
}

bool OutputFile::OpenInPlace() {
    const int fd = ::open(m_path.Native(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // Writable but not readable: its old bytes cannot be kept, so it is simply rewritten.
        return OpenDirect();
    }
    // Unbuffered, so a failed write is known at once and nothing of it lingers in a buffer
    // that would reach the file after the old bytes were put back.
    if (!Adopt(fd, QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return false;
    }
    m_original = m_file->readAll();
    if (m_file->error() != QFileDevice::NoError || !m_file->seek(0)) {
        m_file->close();
        return false;
    }
    m_errno = 0;
    m_way = Way::InPlace;
    return true;
}

bool OutputFile::OpenDirect() {
    const int fd = ::open(m_path.Native(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    if (!Adopt(fd, QIODevice::WriteOnly)) {
        return false;
    }
    m_errno = 0;
    m_way = Way::Direct;
    return true;
}

void OutputFile::Fail() {
    m_failed = true;
    if (m_errno == 0) {
        m_errno = errno;
    }
}

bool OutputFile::Write(QByteArrayView bytes) {
    if (m_failed || m_way == Way::None) {
        m_failed = true;
        return false;
    }
    if (bytes.isEmpty()) {
        return true;
    }
    errno = 0;
    if (m_device->write(bytes.data(), bytes.size()) != bytes.size()) {
        Fail();
    }
    return !m_failed;
}

bool OutputFile::WriteText(const QString& text) {
    return Write(TextFile::ToDiskLineEnds(CodePage::Encode(text)));
}

bool OutputFile::Commit() {
    const Way way = m_way;
    m_way = Way::None;  // finished, whatever the outcome
    switch (way) {
        case Way::Replace:
            return CommitReplacement();
        case Way::InPlace:
            return CommitInPlace();
        case Way::Direct:
            return CommitDirect();
        case Way::None:
            break;
    }
    return false;
}

void OutputFile::DropReplacement() {
    m_file->close();
    ::unlink(m_temporary.Native());
}

bool OutputFile::CommitReplacement() {
    errno = 0;
    // Flushed first, so a full disk's errno is still there to be read; on the disk before the
    // rename, so a power cut leaves the old file or the new one, never an empty one.
    if (!m_failed && (!m_file->flush() || ::fsync(m_file->handle()) != 0)) {
        Fail();
    }
    if (m_failed) {
        DropReplacement();
        return false;
    }
    m_file->close();
    if (::rename(m_temporary.Native(), m_final.Native()) != 0) {
        Fail();
        ::unlink(m_temporary.Native());
        return false;
    }
    return true;
}

bool OutputFile::CommitInPlace() {
    m_way = Way::None;
    errno = 0;
    // The new bytes may be shorter than the old ones: what is left of those goes.
    if (!m_failed && !m_file->resize(m_file->pos())) {
        Fail();
    }
    if (m_failed) {
        // The old bytes go back over the blocks they had, which needs no new space on a full
        // disk; only what the new bytes added is cut off.
        const bool restored = m_file->seek(0) && m_file->write(m_original) == m_original.size() &&
                              m_file->resize(m_original.size());
        if (!restored) {
            qWarning("OutputFile: could not put back the old bytes of %s",
                     qPrintable(m_path.Display()));
        }
    }
    m_file->close();
    m_original.clear();
    return !m_failed;
}

bool OutputFile::CommitDirect() {
    errno = 0;
    if (!m_file->flush() && !m_failed) {
        Fail();
    }
    m_file->close();
    return !m_failed && m_file->error() == QFileDevice::NoError;
}

QString OutputFile::ErrorString() const {
    if (m_errno != 0) {
        return QString::fromLocal8Bit(std::strerror(m_errno));
    }
    return m_device != nullptr ? m_device->errorString() : QString();
}
