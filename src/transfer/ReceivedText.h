#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <mutex>

// The characters of the current download as they arrive: the receive thread appends, the data
// page reads and empties. Every access takes the text's own lock. Besides the bytes it keeps the
// two facts the page asks for on every tick, counted as the bytes come in, so a tick never scans
// megabytes.
class ReceivedText {
public:
    static constexpr char kEot = 4;

    void Append(QByteArrayView chunk);
    void Clear();

    QByteArray Bytes() const;
    qsizetype Size() const;
    bool IsEmpty() const { return Size() == 0; }

    // The end of a transmission: the first EOT stands after at least one other character. An
    // EOT as the very first character never ends a download.
    bool HasEndMark() const;
    // An instrument with no records sends the end mark alone: the first character is EOT.
    bool IsEndMarkAlone() const;

    // The progress count: CR LF pairs received minus one, 0 while there is none.
    qsizetype ProgressLineCount() const;

private:
    mutable std::mutex m_mutex;
    QByteArray m_bytes;
    qsizetype m_lineEnds = 0;
    qsizetype m_firstEot = -1;
};
