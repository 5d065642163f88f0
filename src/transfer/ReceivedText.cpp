/*
 * Stores a download's bytes under one lock, counting line ends and spotting the EOT as each chunk
 * arrives, so the readers only return stored facts. Once the end mark is in, every later chunk is
 * ignored until Clear resets all four fields.
 */
#include "transfer/ReceivedText.h"

void ReceivedText::Append(QByteArrayView chunk) {
    std::lock_guard lock(m_mutex);
    if (m_ended || chunk.isEmpty()) {
        return;
    }
    // A CR LF may be split between two chunks, so the byte before the chunk counts too.
    char previous = m_bytes.isEmpty() ? '\0' : m_bytes.back();
    qsizetype start = 0;
    qsizetype end = chunk.size();
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const char c = chunk[i];
        if (c == kEot) {
            // Only EOTs at the very front of the whole text are skipped: two EOTs followed by AB
            // keep just AB.
            if (m_bytes.isEmpty() && i == start) {
                m_leadingEot = true;  // dropped: it ends nothing
                ++start;
                continue;
            }
            m_ended = true;
            end = i + 1;
            break;
        }
        // A split CR LF, such as "A\r" then "\nB", counts one end, since the LF's previous byte is
        // the stored CR.
        if (c == '\r' || (c == '\n' && previous != '\r')) {
            ++m_lineEnds;
        }
        previous = c;
    }
    // The end keeps the EOT itself and cuts whatever follows it in the chunk.
    m_bytes.append(chunk.sliced(start, end - start));
}

void ReceivedText::Clear() {
    std::lock_guard lock(m_mutex);
    m_bytes.clear();
    m_lineEnds = 0;
    m_leadingEot = false;
    m_ended = false;
}

QByteArray ReceivedText::Bytes() const {
    return BytesFrom(0);
}

QByteArray ReceivedText::BytesFrom(qsizetype offset) const {
    std::lock_guard lock(m_mutex);
    // An offset equal to the size also gives nothing.
    if (offset < 0 || offset >= m_bytes.size()) {
        return {};
    }
    // A deep copy: the receive thread goes on appending to the shared buffer.
    return QByteArray(m_bytes.constData() + offset, m_bytes.size() - offset);
}

qsizetype ReceivedText::Size() const {
    std::lock_guard lock(m_mutex);
    return m_bytes.size();
}

bool ReceivedText::HasEndMark() const {
    std::lock_guard lock(m_mutex);
    return m_ended;
}

bool ReceivedText::IsEndMarkAlone() const {
    std::lock_guard lock(m_mutex);
    return m_leadingEot && m_bytes.isEmpty();
}

qsizetype ReceivedText::LineCount() const {
    std::lock_guard lock(m_mutex);
    return m_lineEnds;
}

qsizetype ReceivedText::ProgressLineCount() const {
    std::lock_guard lock(m_mutex);
    return m_lineEnds > 0 ? m_lineEnds - 1 : 0;
}
