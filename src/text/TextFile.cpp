#include "text/TextFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "text/CodePage.h"

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

FileResult ReadAll(const QString& path, QByteArray* content) {
    content->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::OpenFailed(path, file.errorString());
    }
    *content = file.readAll();
    return FileResult::Done(path);
}

}  // namespace TextFile

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile() {
    if (m_saveFile) {
        m_saveFile->cancelWriting();
    }
}

bool OutputFile::Open() {
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        m_directFile = std::make_unique<QFile>(m_path);
        m_device = m_directFile.get();
        return m_directFile->open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    m_saveFile = std::make_unique<QSaveFile>(m_path);
    m_device = m_saveFile.get();
    return m_saveFile->open(QIODevice::WriteOnly);
}

bool OutputFile::Write(QByteArrayView bytes) {
    if (m_failed || m_device == nullptr || !m_device->isOpen()) {
        m_failed = true;
        return false;
    }
    if (bytes.isEmpty()) {
        return true;
    }
    errno = 0;
    if (m_device->write(bytes.data(), bytes.size()) != bytes.size()) {
        m_failed = true;
        m_errno = errno;
    }
    return !m_failed;
}

bool OutputFile::WriteText(const QString& text) {
    return Write(TextFile::ToDiskLineEnds(CodePage::Encode(text)));
}

bool OutputFile::Commit() {
    if (m_device == nullptr || !m_device->isOpen()) {
        return false;
    }
    if (m_saveFile) {
        errno = 0;
        // Flushed first, so a full disk's errno is still there to be read.
        if (!m_failed && !m_saveFile->flush()) {
            m_failed = true;
            m_errno = errno;
        }
        if (m_failed) {
            m_saveFile->cancelWriting();
        }
        const bool ok = m_saveFile->commit() && !m_failed;
        return ok;
    }
    errno = 0;
    const bool flushed = m_directFile->flush();
    if (!flushed && m_errno == 0) {
        m_errno = errno;
    }
    m_directFile->close();
    return flushed && !m_failed && m_directFile->error() == QFileDevice::NoError;
}

QString OutputFile::ErrorString() const {
    const QString text = m_device != nullptr ? m_device->errorString() : QString();
    if (m_errno != 0) {
        return QString::fromLocal8Bit(std::strerror(m_errno));
    }
    return text;
}
