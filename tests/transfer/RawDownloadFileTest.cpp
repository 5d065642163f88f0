/*
 * Checks how RawDownloadFile turns downloaded bytes into a saved raw file. FileBytes drops the EOT
 * and writes every line end, whether CR, LF or CR LF, as CR LF, leaving all other bytes as
 * received. TimeStampedPath names the file by day, month, year, hour and minute inside a folder,
 * or inside the home folder when none is given. When that name is taken, it adds a counter. Write
 * returns a FileResult whose status tells a failed open from a failed write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TestDirs.h"
#include "transfer/RawDownloadFile.h"

namespace {

TEST(RawDownloadFile, KeepsEveryByteButEotWithCrLfLineEnds) {
    struct Case {
        const char* name;
        QByteArray received;
        QByteArray file;
    };
    const Case cases[] = {
        {"crlf lines", "1,A\r\n2,B\r\n\x04", "1,A\r\n2,B\r\n"},
        {"bare line feed", "1,A\n", "1,A\r\n"},
        // A lone CR or LF ends a line as in every file reader.
        {"lone carriage return", "1,\rA\r\n", "1,\r\nA\r\n"},
        {"cr-only lines", "1,A\r2,B\r", "1,A\r\n2,B\r\n"},
        {"cr cr lf", "1,A\r\r\n", "1,A\r\n\r\n"},
        {"nul keeps the rest of its chunk", QByteArray("1,\0A,B\r\n", 8),
         QByteArray("1,\0A,B\r\n", 8)},
        {"code page bytes untouched", "C,\xB2\xE2\r\n", "C,\xB2\xE2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In "cr cr lf" the first CR ends a line by itself and the CR LF ends another, so
        // "1,A\r\r\n" becomes "1,A\r\n\r\n".
        EXPECT_EQ(RawDownloadFile::FileBytes(c.received), c.file);
    }
}

TEST(RawDownloadFile, TimeStampedNameIsDayMonthYearHourMinute) {
    QTemporaryDir dir;
    // Every field is zero-padded to fixed width: 3 March 2006 at 14:05 gives "03-03-2006-14-05".
    const QDateTime when(QDate(2006, 3, 3), QTime(14, 5));
    EXPECT_EQ(RawDownloadFile::TimeStampedPath(dir.path(), when),
              dir.path() + "/03-03-2006-14-05.raw");
    // One separator, however the folder was written.
    EXPECT_EQ(RawDownloadFile::TimeStampedPath(dir.path() + "//", when),
              dir.path() + "/03-03-2006-14-05.raw");
    EXPECT_EQ(RawDownloadFile::TimeStampedPath(QString(), when),
              QDir::homePath() + "/03-03-2006-14-05.raw");
}

TEST(RawDownloadFile, SavesInTheSameMinuteDoNotOverwriteEachOther) {
    QTemporaryDir dir;
    const QDateTime when(QDate(2024, 12, 31), QTime(23, 59));
    const QString first = RawDownloadFile::TimeStampedPath(dir.path(), when);
    ASSERT_TRUE(RawDownloadFile::Write(first, "first\r\n").Ok());
    // The counter comes from files already on disk, so this name is asked for only after the first
    // Write has made that file.
    const QString second = RawDownloadFile::TimeStampedPath(dir.path(), when);
    EXPECT_EQ(second, dir.path() + "/31-12-2024-23-59-2.raw");
    ASSERT_TRUE(RawDownloadFile::Write(second, "second\r\n").Ok());
    EXPECT_EQ(RawDownloadFile::TimeStampedPath(dir.path(), when),
              dir.path() + "/31-12-2024-23-59-3.raw");
    EXPECT_EQ(ReadFileBytes(first), "first\r\n");
}

TEST(RawDownloadFile, WriteReportsWhatWentWrong) {
    QTemporaryDir dir;
    const auto missingFolder =
        RawDownloadFile::Write(dir.filePath("no/such/folder/x.raw"), "a\r\n");
    EXPECT_EQ(missingFolder.status, FileResult::Status::OpenFailed);
    EXPECT_FALSE(missingFolder.reason.isEmpty());

    // /dev/full opens but refuses every write, which separates WriteFailed from OpenFailed.
    const auto fullDisk = RawDownloadFile::Write(QStringLiteral("/dev/full"), "a\r\n");
    EXPECT_EQ(fullDisk.status, FileResult::Status::WriteFailed);

    const QString good = dir.filePath("good.raw");
    const auto written = RawDownloadFile::Write(good, "1,A\r\n\x04");
    EXPECT_TRUE(written.Ok());
    EXPECT_EQ(ReadFileBytes(good), "1,A\r\n");
}

}  // namespace
