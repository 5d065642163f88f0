// The grid's editing engine: the unsaved-content state, the discard decision, tab-separated
// copy and paste, access letters and the transfer status line.
#include <gtest/gtest.h>

#include "captions/Mnemonic.h"
#include "grid/GridClipboard.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "transfer/TransferStatusText.h"

namespace {

// SetTextMatrix, used by downloads and file loads, leaves the unsaved mark alone. Only setData
// through the model sets it, and only when the text really differs.
TEST(GridEditState, EditsThroughTheEditorMarkTheGridAndClearingForgetsThem) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    grid.SetTextMatrix(1, 2, QStringLiteral("P1"));  // what a download or a file load does
    EXPECT_FALSE(grid.EditState().HasUnsavedChanges());

    // Model index row 0 is matrix row 1, because the title row is not an editable model row. So
    // index(0, 2) is the cell that was just set to P1.
    EXPECT_TRUE(grid.setData(grid.index(0, 2), QStringLiteral("P1")));  // same text: no edit
    EXPECT_FALSE(grid.EditState().HasUnsavedChanges());
    EXPECT_TRUE(grid.setData(grid.index(0, 2), QStringLiteral("P2")));
    EXPECT_TRUE(grid.EditState().HasUnsavedChanges());

    GridLayout::ClearAndReset(grid);
    EXPECT_FALSE(grid.EditState().HasUnsavedChanges());
}

// Returns the same grid it was given, after ResetGrid has put in the titles and the row numbers.
GridModel& SmallGrid(GridModel& grid) {
    GridLayout::ResetGrid(grid);
    return grid;
}

struct ParseCase {
    const char* name;
    const char* text;
    QList<QStringList> rows;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipboardParseTest : public ::testing::TestWithParam<ParseCase> {};

// The cases show the rules. Empty text gives no rows, and a final line break adds no empty row. CR
// LF counts as one break. A cell that starts with a quote may hold tabs, breaks and doubled
// quotes, while a quote later in a cell is plain text.
TEST_P(ClipboardParseTest, ReadsSpreadsheetText) {
    EXPECT_EQ(GridClipboard::Parse(QString::fromUtf8(GetParam().text)), GetParam().rows);
}

// gtest test names may hold only letters, digits and underscores, so each case name is written as
// one word.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardParseTest,
    ::testing::Values(ParseCase{"Empty", "", {}}, ParseCase{"OneCell", "P1", {{"P1"}}},
                      ParseCase{
                          "RowsWithFinalBreak", "P1\t10\nP2\t20\n", {{"P1", "10"}, {"P2", "20"}}},
                      ParseCase{"WindowsLineEnds", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"EmptyCellsKept", "\tx\t\n", {{"", "x", ""}}},
                      ParseCase{"EmptyRowInside", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
                      ParseCase{"QuotedTabBreakAndQuote",
                                "\"a\tb\"\t\"two\nlines\"\t\"say \"\"hi\"\"\"\n",
                                {{"a\tb", "two\nlines", "say \"hi\""}}},
                      ParseCase{"QuoteInsideACellIsText", "5\"\t6\n", {{"5\"", "6"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Copy takes the rectangle as top, left, bottom, right and makes one line per row with cells
// joined by tabs. A cell holding a tab or a quote is quoted, and its quotes are doubled. A cell
// with only a space stays bare, and an empty cell stays empty.
TEST(GridClipboard, CopyAndPasteRoundTripThroughSpreadsheetText) {
    GridModel source;
    SmallGrid(source);
    source.SetTextMatrix(1, 1, QStringLiteral("E"));
    source.SetTextMatrix(1, 2, QStringLiteral("测站 A"));
    source.SetTextMatrix(2, 2, QStringLiteral("tab\there"));
    source.SetTextMatrix(2, 3, QStringLiteral("\"q\""));
    const QString text = GridClipboard::Copy(source, {1, 1, 2, 3});
    EXPECT_EQ(text, "E\t测站 A\t\n\t\"tab\there\"\t\"\"\"q\"\"\"\n");

    GridModel target;
    SmallGrid(target);
    // Paste returns how many non-empty cells did not fit. Here the whole 2 by 3 block fits from
    // row 5, column 2, so the count is 0.
    EXPECT_EQ(GridClipboard::Paste(target, 5, 2, text), 0);
    EXPECT_EQ(GridClipboard::Copy(target, {5, 2, 6, 4}), text);
    EXPECT_TRUE(target.EditState().HasUnsavedChanges());
    EXPECT_EQ(target.TextMatrix(5, 1), "");  // nothing left of the paste's first column
}

// Pasting three columns at lastCol - 1 puts a and b in the last two columns and leaves "c" with no
// column. In row 2 only the empty third cell falls off, and that adds nothing. So the count is 1,
// and writing rows 24 and 25 grows the grid to 26 rows with "25" as the new row number.
TEST(GridClipboard, PasteGrowsTheGridNumbersNewRowsAndCountsWhatFellOffTheRight) {
    GridModel grid;
    SmallGrid(grid);
    const int lastCol = grid.Cols() - 1;
    const QString text = QStringLiteral("a\tb\tc\n1\t2\t\n");
    EXPECT_EQ(GridClipboard::Paste(grid, 24, lastCol - 1, text),
              1);  // "c"; the empty cell counts not
    EXPECT_EQ(grid.Rows(), 26);
    EXPECT_EQ(grid.TextMatrix(25, 0), "25");
    EXPECT_EQ(grid.TextMatrix(25, lastCol), "2");
    EXPECT_EQ(grid.TextMatrix(24, lastCol - 1), "a");
}

TEST(GridClipboard, PasteAndEraseNeverTouchTitlesOrRowNumbers) {
    GridModel grid;
    SmallGrid(grid);
    // A paste that starts on the title row or the number column begins at the first data cell
    // instead, so "x" lands at (1, 1).
    GridClipboard::Paste(grid, 0, 0, QStringLiteral("x\ty\n"));
    EXPECT_EQ(grid.TextMatrix(0, 0), "NUM");
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(1, 1), "x");

    // Marking the grid saved first means the next check sees only what Erase did.
    grid.EditState().MarkSaved();
    // The rectangle covers titles and row numbers too, but only the data cells of row 1 are
    // cleared.
    GridClipboard::Erase(grid, {0, 0, 1, 2});
    EXPECT_EQ(grid.TextMatrix(0, 1), "mark");
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    EXPECT_TRUE(grid.EditState().HasUnsavedChanges());

    grid.EditState().MarkSaved();
    GridClipboard::Erase(grid, {3, 1, 4, 7});  // empty already: nothing to save
    EXPECT_FALSE(grid.EditState().HasUnsavedChanges());
}

TEST(Mnemonic, EachCaptionGetsAFreeLetter) {
    // taken collects lowercase letters already in use. Each call marks the caption's first free
    // letter with & and adds it to taken. Trace: Download takes d, Close takes c, Clear finds c
    // taken and takes l, Fo&rmat keeps its own r, Red finds r taken and takes e. That gives
    // "fthdclre". A caption with no Latin letter is returned unchanged and adds nothing.
    QString taken = QStringLiteral("fth");
    EXPECT_EQ(WithMnemonic(QStringLiteral("Download"), taken), "&Download");
    EXPECT_EQ(WithMnemonic(QStringLiteral("Close"), taken), "&Close");
    EXPECT_EQ(WithMnemonic(QStringLiteral("Clear"), taken), "C&lear");
    EXPECT_EQ(WithMnemonic(QStringLiteral("Fo&rmat"), taken), "Fo&rmat");  // its own stays
    EXPECT_EQ(WithMnemonic(QStringLiteral("Red"), taken), "R&ed");         // r is taken now
    EXPECT_EQ(WithMnemonic(QStringLiteral("下载"), taken), "下载");        // nothing to type
    EXPECT_EQ(taken, "fthdclre");
}

// A translation with no letter to mark takes the one its English caption would get.
TEST(Mnemonic, TranslationBorrowsTheEnglishLetter) {
    // The caption gets "(&X)" with the English caption's free letter in upper case: 清空 gets L
    // because c is taken. Send has its own free s, so the English caption is not used. Every
    // letter of "fth" is taken, so 保存 stays bare and taken gets no new letter.
    QString taken = QStringLiteral("fth");
    EXPECT_EQ(WithMnemonic(QStringLiteral("下载"), QStringLiteral("Download"), taken), "下载(&D)");
    EXPECT_EQ(WithMnemonic(QStringLiteral("关闭"), QStringLiteral("Close"), taken), "关闭(&C)");
    EXPECT_EQ(WithMnemonic(QStringLiteral("清空"), QStringLiteral("Clear"), taken), "清空(&L)");
    EXPECT_EQ(WithMnemonic(QStringLiteral("Send"), QStringLiteral("Upload"), taken), "&Send");
    EXPECT_EQ(WithMnemonic(QStringLiteral("保存"), QStringLiteral("fth"), taken), "保存");
    EXPECT_EQ(taken, "fthdcls");
}

// The rate is the bytes divided by the elapsed seconds, fractions included: 9600 / 10.5 s is
// 914.3, which shows as 914. The time is shown as h:mm:ss with the milliseconds cut off: 10,500 ms
// shows as 0:00:10 and 3,725,000 ms as 1:02:05. Zero bytes gives a rate of 0.
TEST(TransferStatusText, BytesLinesRateAndElapsedTime) {
    EXPECT_EQ(TransferStatusText::Download(0, 0, 400),
              "Received 0 bytes, 0 lines, 0 bytes/s, 0:00:00");
    EXPECT_EQ(TransferStatusText::Download(9600, 120, 10'500),
              "Received 9600 bytes, 120 lines, 914 bytes/s, 0:00:10");
    EXPECT_EQ(TransferStatusText::Upload(7, 3'725'000), "Sent 7 lines, 1:02:05");
}

}  // namespace
