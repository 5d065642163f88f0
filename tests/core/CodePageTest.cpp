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

TEST(TextFileLines, CrLfOnDiskBareLfInMemory) {
    EXPECT_EQ(TextFile::ToDiskLineEnds("a\nb\n"), QByteArray("a\r\nb\r\n"));
    const QList<QByteArray> lines = TextFile::SplitLines("a\r\n\r\nb\rc\nlast");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "b\rc");  // only a CR right before LF belongs to the line end
    EXPECT_EQ(lines[3], "last");
    EXPECT_TRUE(TextFile::SplitLines("").isEmpty());
}

}  // namespace
