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
        // An EOT at the very start is dropped: the records after it and their EOT count.
        {"eot first then more",
         "\x04"
         "1,A\r\n\x04",
         true},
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
    text.Append("\r\r\n\n\r");  // CR, CR LF, LF, CR: four more line ends
    EXPECT_EQ(text.ProgressLineCount(), 5);
    EXPECT_EQ(text.LineCount(), 6);

    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.ProgressLineCount(), 0);
    text.Append("\x04");
    EXPECT_FALSE(text.HasEndMark());
    EXPECT_TRUE(text.IsEndMarkAlone());
}

// What the raw file and the grid are made of: no leading EOT, nothing after the end mark.
TEST(ReceivedText, KeepsTheRecordsBetweenALeadingEotAndTheEndMark) {
    ReceivedText text;
    text.Append("\x04\x04");
    EXPECT_TRUE(text.IsEndMarkAlone());
    EXPECT_EQ(text.Size(), 0);
    text.Append("1,A\n2,B\n\x04");
    text.Append("3,C\r\n");
    EXPECT_FALSE(text.IsEndMarkAlone());
    EXPECT_TRUE(text.HasEndMark());
    EXPECT_EQ(text.Bytes(), "1,A\n2,B\n\x04");
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_EQ(text.BytesFrom(4), "2,B\n\x04");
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
