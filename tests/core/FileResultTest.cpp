/*
 * Checks FileResult's message forms and the two functions that produce results: WriteOutputFile,
 * which hands an OutputFile to a body, and TextFileReader::ReadAll. The message table fixes the
 * exact text of For, WithPath and Detailed for each status. For an open failure, For leaves out
 * the path. A write failure carries path and reason in every form. A refusal is shown as its own
 * reason in all three forms. A body that returns false leaves the earlier file's contents in
 * place.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "files/FileResult.h"
#include "files/OutputFile.h"
#include "files/TextFileReader.h"
#include "support/TestDirs.h"

namespace {

// One result and the exact text of each message form.
struct MessageRow {
    const char* name;
    FileResult result;
    const char* page;      // FileMessages::For
    const char* cli;       // FileMessages::WithPath
    const char* detailed;  // FileMessages::Detailed
};

class FileMessagesTest : public ::testing::TestWithParam<MessageRow> {};

TEST_P(FileMessagesTest, BuildsTheSystemsText) {
    const MessageRow& row = GetParam();
    EXPECT_EQ(FileMessages::For(row.result), QString::fromUtf8(row.page));
    EXPECT_EQ(FileMessages::WithPath(row.result), QString::fromUtf8(row.cli));
    EXPECT_EQ(FileMessages::Detailed(row.result), QString::fromUtf8(row.detailed));
}

// Ok gives empty text in every form. Without a reason, each form simply ends after the path.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FileMessagesTest,
    ::testing::Values(
        MessageRow{"Ok", FileResult::Done("/d/a.txt"), "", "", ""},
        MessageRow{"OpenFailed", FileResult::OpenFailed("/d/a.txt", "No such file or directory"),
                   "Open file failed!", "Open file failed!\n/d/a.txt",
                   "Open file failed!\n\n/d/a.txt\nNo such file or directory"},
        MessageRow{"OpenFailedWithoutReason", FileResult::OpenFailed("/d/a.txt"),
                   "Open file failed!", "Open file failed!\n/d/a.txt",
                   "Open file failed!\n\n/d/a.txt"},
        MessageRow{"WriteFailed", FileResult::WriteFailed("/dev/full", "No space left on device"),
                   "Write file failed!\n/dev/full\nNo space left on device",
                   "Write file failed!\n/dev/full\nNo space left on device",
                   "Write file failed!\n\n/dev/full\nNo space left on device"},
        MessageRow{"WriteFailedWithoutReason", FileResult::WriteFailed("/dev/full", {}),
                   "Write file failed!\n/dev/full", "Write file failed!\n/dev/full",
                   "Write file failed!\n\n/dev/full"},
        MessageRow{"Refused", FileResult::Refused("/d/a.jpg", "Not a picture: /d/a.jpg"),
                   "Not a picture: /d/a.jpg", "Not a picture: /d/a.jpg",
                   "Not a picture: /d/a.jpg"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FileMessages, CommandLineAddsTheReasonWhenAsked) {
    // Only WithPathAndReason puts the reason on the path's own line, after a colon; Detailed gives
    // it a line of its own.
    EXPECT_EQ(FileMessages::WithPathAndReason(FileResult::OpenFailed("/d", "is a folder")),
              "Open file failed!\n/d: is a folder");
}

TEST(WriteOutputFile, ReportsWhereItFailed) {
    QTemporaryDir dir;
    const auto write = [](OutputFile& file) { return file.Write("bytes\r\n"); };

    // A file under folders that do not exist cannot be created, so the result is an open failure
    // carrying that path and a non-empty system reason.
    const QString missing = dir.filePath("no/such/folder/a.txt");
    const FileResult notCreated = WriteOutputFile(missing, write);
    EXPECT_EQ(notCreated.status, FileResult::Status::OpenFailed);
    EXPECT_EQ(notCreated.path, missing);
    EXPECT_FALSE(notCreated.reason.isEmpty());

    // /dev/full opens but fails every write for lack of space, so the failure is reported at write
    // time with the system's text.
    const FileResult full = WriteOutputFile(QStringLiteral("/dev/full"), write);
    EXPECT_EQ(full.status, FileResult::Status::WriteFailed);
    EXPECT_EQ(full.reason, "No space left on device");

    const QString good = dir.filePath("a.txt");
    EXPECT_TRUE(WriteOutputFile(good, write).Ok());
    EXPECT_EQ(ReadFileBytes(good), "bytes\r\n");
}

// A body that gives up midway: the file keeps what it held before.
TEST(WriteOutputFile, FailedBodyKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    // The first write has to succeed so that there is an old file for the failing body to leave
    // alone.
    ASSERT_TRUE(WriteOutputFile(path, [](OutputFile& file) { return file.Write("old"); }).Ok());
    const FileResult result = WriteOutputFile(path, [](OutputFile& file) {
        // The partial write is not enough to keep the file. The body's false return alone makes
        // the result WriteFailed.
        file.Write("half");
        return false;
    });
    EXPECT_EQ(result.status, FileResult::Status::WriteFailed);
    EXPECT_EQ(ReadFileBytes(path), "old");
}

TEST(TextFileReadAll, MissingFileIsAnOpenFailureNamingIt) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone.txt");
    // Filled beforehand to show that ReadAll empties the output on failure instead of leaving
    // stale bytes.
    QByteArray content = "stale";
    const FileResult read = TextFileReader::ReadAll(missing, &content);
    EXPECT_EQ(read.status, FileResult::Status::OpenFailed);
    EXPECT_EQ(FileMessages::WithPath(read), "Open file failed!\n" + missing);
    EXPECT_TRUE(content.isEmpty());
}

}  // namespace
