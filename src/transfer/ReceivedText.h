#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <mutex>

// The characters of the current download as they arrive: the receive thread appends, the data
// page reads and empties. Every access takes the text's own lock. Besides the bytes it keeps the
// facts the page asks for on every tick, counted as the bytes come in, so a tick never scans
// megabytes.
//
// What the text keeps: every byte up to and including the end mark, nothing after it (bytes
// after the EOT are no records). An EOT before any other byte is not kept either: it is either
// the whole transmission (an instrument with no records) or a stray mark before the records.
class ReceivedText {
public:
    static constexpr char kEot = 4;

    void Append(QByteArrayView chunk);
    void Clear();

    QByteArray Bytes() const;
    // The bytes from `offset` on (none when there are no more).
    QByteArray BytesFrom(qsizetype offset) const;
    qsizetype Size() const;
    bool IsEmpty() const { return Size() == 0; }

    // The end of a transmission: an EOT after at least one other character.
    bool HasEndMark() const;
    // Only an EOT has come so far: the empty transmission, if nothing follows it.
    bool IsEndMarkAlone() const;

    // Lines ended so far: CR LF, a lone CR and a lone LF each end one, as in every file reader.
    qsizetype LineCount() const;
    // The progress row's count: the lines ended minus one, 0 while there is none.
    qsizetype ProgressLineCount() const;

private:
    mutable std::mutex m_mutex;
    QByteArray m_bytes;
    qsizetype m_lineEnds = 0;
    bool m_leadingEot = false;
    bool m_ended = false;
};
