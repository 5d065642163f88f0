// Telling a download's bytes that look like a line-settings mismatch from clean records.
#include <QFile>

#include <gtest/gtest.h>

#include "diag/ReceivedBytes.h"

namespace {

using ReceivedBytes::Verdict;

QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(VELLCOMM_SOURCE_DIR "/tests/core/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes sent as 7 data bits with even parity and read as 8 without: the parity bit becomes the
// top bit, so CR and the comma change and only some letters and digits survive.
QByteArray AsSevenEvenReadAsEight(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool odd = __builtin_popcount(byte & 0x7f) % 2 != 0;
        out.append(static_cast<char>((byte & 0x7f) | (odd ? 0x80 : 0)));
    }
    return out;
}

TEST(ReceivedBytesTest, ClassifiesCaptures) {
    const QByteArray raw = Fixture("download.raw");
    ASSERT_FALSE(raw.isEmpty());
    struct Case {
        const char* name;
        QByteArray bytes;
        Verdict verdict;
    };
    const QList<Case> cases = {
        {"RawFileWithGbkNames", raw, Verdict::Clean},
        {"RecordsWithEndMark", raw + "\x04", Verdict::Clean},
        {"ShortRecord", "1,A,1.0\r\n", Verdict::TooFew},
        {"Nothing", {}, Verdict::TooFew},
        {"ParityMismatch", AsSevenEvenReadAsEight(raw), Verdict::Garbled},
        {"FramingErrors", QByteArray(40, '\0') + "\x86\xe0\x87\xf8\x86\x80", Verdict::Garbled},
        // A whole line of GBK names between commas is still a record.
        {"GbkHeavyLine",
         QByteArray("A,") + QByteArray("\xbd\xe7\xd7\xae", 4).repeated(10) + ",1.000,2.000\r\n",
         Verdict::Clean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReceivedBytes::Check check = ReceivedBytes::Classify(c.bytes);
        EXPECT_EQ(check.verdict, c.verdict)
            << check.UnprintablePercent() << "% unprintable, " << check.lineEnds << " line ends";
        // The note is there exactly for garbled bytes.
        EXPECT_EQ(ReceivedBytes::GarbledNote(check).isEmpty(), c.verdict != Verdict::Garbled);
    }
}

TEST(ReceivedBytesTest, NoteNamesTheSettingsToCompare) {
    const QString note = ReceivedBytes::GarbledNote(QByteArray(64, '\xff'));
    EXPECT_TRUE(note.startsWith("The received bytes look garbled (100% not printable, no records)"))
        << note.toStdString();
    EXPECT_TRUE(note.contains("the line settings probably differ from the instrument's"));
    EXPECT_TRUE(note.contains("baud rate, data bits, parity and stop bits"));
}

}  // namespace
