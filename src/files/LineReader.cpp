#include "files/LineReader.h"

#include <algorithm>
#include <cstring>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "files/TextFileReader.h"
#include "text/TextFile.h"

LineReader::LineReader(const FilePath& path, qsizetype blockSize)
    : m_name(path), m_path(path.ToQString()), m_blockSize(std::max<qsizetype>(blockSize, 1)) {}

FileResult LineReader::Open(bool mustBeText) {
    if (FileResult usable = TextFileReader::CheckReadable(m_name); !usable.Ok()) {
        return usable;
    }
    // Opened by the name's bytes: a name that is not UTF-8 reaches the file it names.
    const int fd = ::open(m_name.Native(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FileResult::OpenFailed(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileResult::OpenFailed(m_path, m_file.errorString());
    }
    // The text check looks at the file's start; a pipe may hand it over in smaller pieces.
    while (m_size < TextFile::kTextCheckBytes && ReadMore()) {
    }
    if (!m_error.isEmpty()) {
        return Result();
    }
    if (mustBeText && !TextFile::LooksLikeText(QByteArrayView(m_buffer.constData(), m_size))) {
        return FileResult::Refused(m_path, FileMessages::NotText(m_path));
    }
    return FileResult::Done(m_path);
}

bool LineReader::ReadMore() {
    if (m_atEnd) {
        return false;
    }
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos,
                     static_cast<size_t>(m_size - m_pos));
        m_size -= m_pos;
        m_scan -= m_pos;
        m_pos = 0;
    }
    if (m_buffer.size() < m_size + m_blockSize) {
        m_buffer.resize(m_size + m_blockSize);
    }
    const qint64 read = m_file.read(m_buffer.data() + m_size, m_blockSize);
    if (read <= 0) {
        if (read < 0) {
            m_error = m_file.errorString();
        }
        m_atEnd = true;
        return false;
    }
    m_size += read;
    return true;
}

bool LineReader::NextLine(QByteArrayView* line) {
    for (;;) {
        const char* const data = m_buffer.constData();
        const char* const end = data + m_size;
        const char* const lineEnd =
            std::find_if(data + m_scan, end, [](char c) { return TextFile::IsLineEnd(c); });
        // A CR at the end of what is read may be the first half of a CR LF.
        const bool complete = lineEnd != end && (*lineEnd == '\n' || lineEnd + 1 != end || m_atEnd);
        if (complete) {
            *line = QByteArrayView(data + m_pos, lineEnd - (data + m_pos));
            qsizetype next = (lineEnd - data) + 1;
            if (*lineEnd == '\r' && next < m_size && data[next] == '\n') {
                ++next;
            }
            m_pos = next;
            m_scan = next;
            return true;
        }
        m_scan = lineEnd - data;
        if (!ReadMore()) {
            if (lineEnd != end) {
                continue;  // the CR was the file's last byte: a line end of its own
            }
            if (m_pos < m_size) {
                *line = QByteArrayView(m_buffer.constData() + m_pos, m_size - m_pos);
                m_pos = m_size;
                m_scan = m_size;
                return true;
            }
            return false;
        }
    }
}

FileResult LineReader::Result() const {
    return m_error.isEmpty() ? FileResult::Done(m_path) : FileResult::OpenFailed(m_path, m_error);
}
