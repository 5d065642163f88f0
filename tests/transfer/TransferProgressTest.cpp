/*
 * Checks the progress cells in row 8 of a reset grid: the arrow frame that NextArrow advances and
 * wraps, the waiting or downloading label chosen by the received count, and the upload label that
 * becomes the finished mark.
 */
#include <gtest/gtest.h>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "transfer/TransferProgress.h"
#include "transfer/TransferState.h"

namespace {

// Seven calls from frame 0 walk six arrows whose dashes grow by two, from 2 to 12; the seventh
// repeats the first and leaves frame at 1.
TEST(TransferProgress, ArrowGrowsForSixTicksThenStartsAgain) {
    int frame = 0;
    const QStringList expected = {"*-->",         "*---->",         "*------>", "*-------->",
                                  "*---------->", "*------------>", "*-->"};
    for (const QString& arrow : expected) {
        EXPECT_EQ(TransferProgress::NextArrow(frame), arrow);
    }
    EXPECT_EQ(frame, 1);
}

TEST(TransferProgress, DownloadWaitsUntilTheSecondLine) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    int frame = 0;
    ShowDownloadProgress(grid, frame, 0);
    EXPECT_EQ(grid.TextMatrix(8, 2), "Waiting:");
    EXPECT_EQ(grid.TextMatrix(8, 3), "*-->");
    EXPECT_EQ(grid.TextMatrix(8, 4), "");
    ShowDownloadProgress(grid, frame, 1);
    EXPECT_EQ(grid.TextMatrix(8, 2), "Downloading:");
    EXPECT_EQ(grid.TextMatrix(8, 3), "*---->");
    EXPECT_EQ(grid.TextMatrix(8, 4), "1");
}

TEST(TransferProgress, UploadCountsThenShowsSentOk) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    // Frame 5 is the last of the six, so the first upload call draws the twelve-dash arrow.
    int frame = 5;
    EXPECT_FALSE(ShowUploadProgress(grid, frame, 0));
    EXPECT_EQ(grid.TextMatrix(8, 2), "Uploading:");
    EXPECT_EQ(grid.TextMatrix(8, 3), "*------------>");
    EXPECT_EQ(grid.TextMatrix(8, 4), "0");
    EXPECT_TRUE(ShowUploadProgress(grid, frame, kUploadFinished));
    EXPECT_EQ(grid.TextMatrix(8, 2), "Sent OK");
    EXPECT_EQ(grid.TextMatrix(8, 3), "<************>");
    EXPECT_EQ(grid.TextMatrix(8, 4), "0");
}

}  // namespace
