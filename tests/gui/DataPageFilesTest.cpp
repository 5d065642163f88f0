/*
 * Drives the data page's Save and Open buttons through a ScriptedDesktop that answers file dialogs
 * from queued paths and records the requests and messages. Tests fill grid rows, click a button by
 * its object name, and then check the dialog request, the file's bytes or the grid's cells.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "grid/GridModel.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

class DataPageFiles : public ::testing::Test {
protected:
    // An ASSERT here returns from this helper only, printing the name of the missing button.
    void Click(const char* button) {
        auto* found = page.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // Column 0 holds the row number, so cells start at column 1.
    void FillRow(int row, const QStringList& cells) {
        for (int col = 1; col <= cells.size(); ++col) {
            page.Grid().SetTextMatrix(row, col, cells.at(col - 1));
        }
    }

    ScopedCurrentDir dir;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_F(DataPageFiles, SaveWritesTheRowsAsCommaSeparatedLines) {
    FillRow(1, {"E", "12", "", "90.0000", "45.3000", "1.500", "100.000"});
    // Row 2 is left empty on purpose.
    FillRow(3, {"C", "5", "测站 A"});
    desktop.saveAnswers = {dir.FilePath("grid.txt")};
    Click("saveButton");

    ASSERT_EQ(desktop.saveRequests.size(), 1);
    const Desktop::FileDialogRequest& request = desktop.saveRequests.first();
    // Filters are label|pattern pairs, each followed by '|'.
    EXPECT_EQ(request.filters, "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.raw|*.raw|*.*|*.*|");
    EXPECT_EQ(request.defaultExtension, "*.txt");
    EXPECT_TRUE(request.promptOverwrite);
    // Empty cells stay as empty fields, and the empty row 2 leaves no line. Row 3's name is
    // compared byte for byte, which pins down the file's text encoding.
    EXPECT_EQ(ReadFileBytes(dir.FilePath("grid.txt")),
              "E,12,,90.0000,45.3000,1.500,100.000\r\nC,5,\xB2\xE2\xD5\xBE A\r\n");
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(DataPageFiles, OpenReplacesTheGridWithTheFileRows) {
    // 40 rows and a cell in column 9, so the test can see Open reset both.
    page.Grid().SetRows(40);
    FillRow(1, {"old", "row", "", "", "", "", "", "", "col 9"});
    FillRow(39, {"old"});
    // The first line, 'junk', leaves no row: P1 lands on row 1.
    dir.WriteFile("download.raw", "junk\r\nE,P1,,1,2,3,4\r\nC,ST 1,X\r\n");
    desktop.openAnswers = {dir.FilePath("download.raw")};
    Click("openButton");

    ASSERT_EQ(desktop.openRequests.size(), 1);
    EXPECT_EQ(desktop.openRequests.first().filters,
              "All survey files|*.raw;*.txt;*.csv;*.dat|*.raw|*.raw|*.txt|*.txt|*.dat|*.dat|"
              "*.csv|*.csv|*.*|*.*|");
    const GridModel& grid = page.Grid();
    EXPECT_EQ(grid.TextMatrix(0, 0), "NUM");
    EXPECT_EQ(grid.TextMatrix(0, 1), "mark");
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(1, 2), "P1");
    EXPECT_EQ(grid.TextMatrix(1, 7), "4");
    EXPECT_EQ(grid.TextMatrix(2, 3), "X");
    EXPECT_EQ(grid.TextMatrix(1, 9), "");
    EXPECT_EQ(grid.TextMatrix(3, 1), "");
    // Open sets the row count back to 25, down from 40.
    EXPECT_EQ(grid.Rows(), 25);
}

TEST_F(DataPageFiles, OpenThatCannotGoAheadLeavesTheGridAsItWas) {
    FillRow(1, {"E", "unsaved"});
    // No open answer is queued, so the dialog returns nothing.
    Click("openButton");  // cancelled
    desktop.openAnswers = {dir.FilePath("missing.raw")};
    Click("openButton");
    EXPECT_EQ(desktop.MessageTexts(), QStringList{"Open file failed!"});
    EXPECT_EQ(desktop.messages.first().icon, Desktop::Icon::Exclamation);
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "unsaved");
}

TEST_F(DataPageFiles, SaveFailuresAreReportedAndNeverSilent) {
    FillRow(1, {"E", "1"});
    dir.WriteFile("a-file", "x");
    // Two answers for three clicks: the first path cannot be opened because 'a-file' is a file,
    // /dev/full fails on writing, and the third click finds no answer left.
    desktop.saveAnswers = {dir.FilePath("a-file/grid.txt"), QStringLiteral("/dev/full")};
    Click("saveButton");
    Click("saveButton");
    Click("saveButton");  // cancelled: nothing
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_EQ(desktop.messages[0].text, "Open file failed!");
    EXPECT_EQ(desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(desktop.messages[1].text.startsWith("Write file failed!\n/dev/full"))
        << desktop.messages[1].text.toStdString();
    EXPECT_EQ(desktop.messages[1].icon, Desktop::Icon::Exclamation);
}

}  // namespace
