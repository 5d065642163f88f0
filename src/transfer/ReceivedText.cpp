#include "transfer/ReceivedText.h"

void ReceivedText::Append(QByteArrayView chunk) {
    if (chunk.isEmpty()) {
        return;
    }
    std::lock_guard lock(m_mutex);
    // A CR LF may be split between two chunks, so the byte before the chunk counts too.
    char previous = m_bytes.isEmpty() ? '\0' : m_bytes.back();
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const char c = chunk[i];
        if (c == '\n' && previous == '\r') {
            ++m_lineEnds;
        } else if (c == kEot && m_firstEot < 0) {
            m_firstEot = m_bytes.size() + i;
        }
        previous = c;
    }
    m_bytes.append(chunk);
}

void ReceivedText::Clear() {
    std::lock_guard lock(m_mutex);
    m_bytes.clear();
    m_lineEnds = 0;
    m_firstEot = -1;
}

QByteArray ReceivedText::Bytes() const {
    std::lock_guard lock(m_mutex);
    // A deep copy: the receive thread goes on appending to the shared buffer.
    return QByteArray(m_bytes.constData(), m_bytes.size());
}

qsizetype ReceivedText::Size() const {
    std::lock_guard lock(m_mutex);
    return m_bytes.size();
}

bool ReceivedText::HasEndMark() const {
    std::lock_guard lock(m_mutex);
    return m_firstEot > 0;
}

bool ReceivedText::IsEndMarkAlone() const {
    std::lock_guard lock(m_mutex);
    return m_firstEot == 0;
}

qsizetype ReceivedText::ProgressLineCount() const {
    std::lock_guard lock(m_mutex);
    return m_lineEnds > 0 ? m_lineEnds - 1 : 0;
}
