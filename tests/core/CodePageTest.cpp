#include <gtest/gtest.h>

#include "text/CodePage.h"
#include "text/TextFile.h"

namespace {

TEST(CodePage, AngleSignsAreTheirDoubleByteCodes) {
    const QString dms = QString::fromUtf16(u"30\u00B030\u20320\u2033");
    EXPECT_EQ(CodePage::Encode(dms), QByteArray("30\xA1\xE3"
                                                "30\xA1\xE4"
                                                "0\xA1\xE5"));
    EXPECT_EQ(CodePage::Decode(QByteArray("1\xA1\xE3")), QString::fromUtf16(u"1\u00B0"));
}

TEST(CodePage, ChineseRoundTripsAndCountsTwoBytesPerCharacter) {
    const QString text = QStringLiteral("测站A");
    const QByteArray bytes = CodePage::Encode(text);
    EXPECT_EQ(bytes.size(), 5);
    EXPECT_EQ(CodePage::Decode(bytes), text);
    EXPECT_EQ(CodePage::EncodedLength(text), 5);
    EXPECT_EQ(CodePage::EncodedLength(u"12"), 2);
}

// Whatever bytes were read come back unchanged: the converter alone would drop a double-byte
// character cut off at the end and turn other stray bytes into U+FFFD ('?' once saved).
TEST(CodePage, EveryByteReadComesBackUnchanged) {
    const QByteArray cases[] = {
        "abc\xB0",     // a lead byte cut off at the end
        "\xB0"         // NOLINT(bugprone-suspicious-missing-comma): split so the escape ends at B0
        "3,TREE",      // a lead byte before a byte that cannot follow it
        "\xA1\x7F",    // DEL is never a second byte
        "\x81",        // a lead byte alone
        "PT\xFF\x80",  // single bytes the code page maps
        "\xB2\xE2\xD5\xBE\xB0",  // Chinese, then half a character
        "code \xE9t\xE9",        // a Latin-1 code from another instrument setting
        QByteArray("\x00\xA1\x00", 3),
    };
    for (const QByteArray& bytes : cases) {
        const QString text = CodePage::Decode(bytes);
        EXPECT_EQ(CodePage::Encode(text), bytes) << bytes.toHex().constData();
        EXPECT_EQ(CodePage::EncodedLength(text), bytes.size()) << bytes.toHex().constData();
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << bytes.toHex().constData();
    }
    // The valid part still reads as text around a kept byte.
    EXPECT_TRUE(CodePage::Decode("\xB2\xE2\xD5\xBE\xB0").startsWith(QStringLiteral("测站")));
    EXPECT_TRUE(CodePage::Decode("abc\xB0").startsWith(QStringLiteral("abc")));
}

TEST(CodePage, TypedTextOutsideTheCodePage) {
    // A character GBK lacks becomes '?'; a real character whose second half looks like a kept
    // byte stays one character (one '?'), not a '?' and a byte.
    EXPECT_EQ(CodePage::Encode(u"A\u00E9"), QByteArray("A\xA8\xA6"));
    EXPECT_EQ(CodePage::Encode(QString::fromUtf16(u"A\U0001F480")), QByteArray("A?"));
}

TEST(CodePage, ConfigurationTextShowsStrayBytesAsReplacement) {
    EXPECT_EQ(CodePage::DecodeUtf8OrSystem("\xB2\xE2\xD5\xBE\xB0"),
              QString::fromUtf16(u"测站\uFFFD"));
    EXPECT_EQ(CodePage::DecodeUtf8OrSystem("\xE6\xB5\x8B"), QString::fromUtf16(u"测"));
}

QList<QByteArray> Lines(QByteArrayView content) {
    QList<QByteArray> lines;
    TextFile::ForEachLine(content,
                          [&lines](QByteArrayView line) { lines.append(line.toByteArray()); });
    return lines;
}

TEST(TextFileLines, CrLfOnDiskBareLfInMemory) {
    EXPECT_EQ(TextFile::ToDiskLineEnds("a\nb\n"), QByteArray("a\r\nb\r\n"));
    // LF, CR LF and a lone CR (files from old tools) each end one line.
    EXPECT_EQ(Lines("a\r\n\r\nb\rc\nlast"), QList<QByteArray>({"a", "", "b", "c", "last"}));
    EXPECT_EQ(Lines("C,1\rA,2\r\rE,3\r"), QList<QByteArray>({"C,1", "A,2", "", "E,3"}));
    EXPECT_EQ(Lines("\n\n"), QList<QByteArray>({"", ""}));
    EXPECT_TRUE(Lines("").isEmpty());
}

}  // namespace
