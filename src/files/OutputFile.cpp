#include "files/OutputFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "text/CodePage.h"
#include "text/TextFile.h"

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile() {
    // A file given up before Commit: the replacement is dropped, a file written in place gets
    // its old bytes back.
    if (m_way == Way::Replace) {
        m_saveFile->cancelWriting();
    } else if (m_way == Way::InPlace) {
        m_failed = true;
        CommitInPlace();
    }
}

bool OutputFile::Open() {
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        return OpenDirect();
    }
    if (OpenReplacement()) {
        return true;
    }
    if (info.isFile() && ::access(QFile::encodeName(m_path).constData(), W_OK) == 0) {
        return OpenInPlace();
    }
    return false;
}

bool OutputFile::OpenReplacement() {
    m_saveFile = std::make_unique<QSaveFile>(m_path);
    m_device = m_saveFile.get();
    if (!m_saveFile->open(QIODevice::WriteOnly)) {
        return false;
    }
    m_way = Way::Replace;
    KeepOwnerOf(m_path);
    return true;
}

// QSaveFile copies the old file's mode to the replacement; the owner and group are ours unless
// we hand them back, which the system allows to root (owner) and to members of the group.
void OutputFile::KeepOwnerOf(const QString& target) {
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0) {
        return;  // a new file
    }
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) {
        return;
    }
    const int fd = m_saveFile->handle();
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const bool groupKept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        Q_UNUSED(groupKept);  // best effort: the file is still ours to write
    }
}

bool OutputFile::OpenInPlace() {
    m_saveFile.reset();
    m_file = std::make_unique<QFile>(m_path);
    m_device = m_file.get();
    // Unbuffered, so a failed write is known at once and nothing of it lingers in a buffer
    // that would reach the file after the old bytes were put back.
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        // Writable but not readable: its old bytes cannot be kept, so it is simply rewritten.
        return OpenDirect();
    }
    m_original = m_file->readAll();
    if (m_file->error() != QFileDevice::NoError || !m_file->seek(0)) {
        m_file->close();
        return false;
    }
    m_way = Way::InPlace;
    return true;
}

bool OutputFile::OpenDirect() {
    m_saveFile.reset();
    m_file = std::make_unique<QFile>(m_path);
    m_device = m_file.get();
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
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

bool OutputFile::CommitReplacement() {
    errno = 0;
    // Flushed first, so a full disk's errno is still there to be read.
    if (!m_failed && !m_saveFile->flush()) {
        Fail();
    }
    if (m_failed) {
        m_saveFile->cancelWriting();
    }
    return m_saveFile->commit() && !m_failed;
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
            qWarning("OutputFile: could not put back the old bytes of %s", qPrintable(m_path));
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
