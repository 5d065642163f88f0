#include <gtest/gtest.h>

#include "transfer/ReceivedText.h"

namespace {

TEST(ReceivedText, EndMarkIsTheFirstEotAfterAtLeastOneCharacter) {
    struct Case {
        const char* name;
        QByteArray text;
        bool ended;
    };
    const Case cases[] = {
        {"nothing yet", "", false},
        {"no eot", "1,A\r\n", false},
        {"eot after a line", "1,A\r\n\x04", true},
        {"eot alone", "\x04", false},
        // Only the first EOT counts: one at the very start keeps the download open for good.
        {"eot first then more",
         "\x04"
         "1,A\r\n\x04",
         false},
        {"eot in mid line", "1,A\x04", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedText text;
        text.Append(c.text);
        EXPECT_EQ(text.HasEndMark(), c.ended);
    }
}

TEST(ReceivedText, ProgressCountsLineEndsMinusOneAcrossChunks) {
    ReceivedText text;
    EXPECT_EQ(text.ProgressLineCount(), 0);
    text.Append("1,A\r");
    text.Append("\n2,B");
    EXPECT_EQ(text.ProgressLineCount(), 0);  // one line: still "Waiting:"
    text.Append("\r\n");
    EXPECT_EQ(text.ProgressLineCount(), 1);
    text.Append("\r\r\n\n\r");  // one more pair only
    EXPECT_EQ(text.ProgressLineCount(), 2);

    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.ProgressLineCount(), 0);
    text.Append("\x04");
    EXPECT_FALSE(text.HasEndMark());
}

TEST(ReceivedText, CountsBeyondSixteenBits) {
    ReceivedText text;
    for (int i = 0; i < 40000; ++i) {
        text.Append("E,1,2\r\n");
    }
    text.Append("\x04");
    EXPECT_EQ(text.ProgressLineCount(), 39999);
    EXPECT_EQ(text.Size(), 40000 * 7 + 1);
    EXPECT_TRUE(text.HasEndMark());
}

}  // namespace
