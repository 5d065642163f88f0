#pragma once

#include <QByteArrayView>
#include <QString>

// What a download's bytes say about the line settings. Records from the instrument are printable
// text in lines ended by CR LF with fields between commas; a receiver set to another baud rate or
// parity than the instrument turns them into framing garbage: many bytes that are not printable,
// and neither line ends nor commas (CR and the comma are among the bytes a parity bit changes).
// A few GBK codes in otherwise clean records stay clean.
namespace ReceivedBytes {

enum class Verdict {
    TooFew,   // too few bytes to judge
    Clean,    // text in lines, as the instrument sends it
    Garbled,  // looks like a line-settings mismatch
};

struct Check {
    Verdict verdict = Verdict::TooFew;
    qsizetype bytes = 0;
    qsizetype unprintable = 0;  // not printable ASCII, not CR, LF, tab or EOT
    qsizetype lineEnds = 0;     // CR LF pairs
    qsizetype commas = 0;

    // The share of unprintable bytes, in percent.
    int UnprintablePercent() const;
};

Check Classify(QByteArrayView bytes);

// The sentence for the message after a download whose bytes look garbled; empty when they do
// not: "The received bytes look garbled (87% not printable, no records): the line settings
// probably differ from the instrument's. Compare the baud rate, data bits, parity and stop bits
// with the instrument's communication menu."
QString GarbledNote(const Check& check);
// The same for a download's bytes.
QString GarbledNote(QByteArrayView received);

}  // namespace ReceivedBytes
