#include "text/TextFile.h"

#include <QFileInfo>

#include "text/CodePage.h"

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

bool ReadAll(const QString& path, QByteArray* content) {
    content->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *content = file.readAll();
    return true;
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
    if (m_device->write(bytes.data(), bytes.size()) != bytes.size()) {
        m_failed = true;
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
        if (m_failed) {
            m_saveFile->cancelWriting();
        }
        const bool ok = m_saveFile->commit() && !m_failed;
        return ok;
    }
    const bool flushed = m_directFile->flush();
    m_directFile->close();
    return flushed && !m_failed && m_directFile->error() == QFileDevice::NoError;
}

QString OutputFile::ErrorString() const {
    return m_device != nullptr ? m_device->errorString() : QString();
}
