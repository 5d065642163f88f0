#include <gtest/gtest.h>

#include "transfer/TransferMessages.h"

namespace {

using TransferMessages::Layout;

// The data page and the CLI say the same words; only the paragraph break differs (a blank line
// in a message box). A text that drifts in one layout only fails here.
TEST(TransferMessages, BothLayoutsSayTheSameWords) {
    const QString reason = QStringLiteral("The instrument hung up.");
    const QByteArray twoLines = "A,1\r\nB,2\r\nC";
    const RawDownloadFile::SaveResult saved{
        FileResult::Done(QStringLiteral("/d/x.raw.partial")), {}, {}};
    const RawDownloadFile::SaveResult failed{
        FileResult::WriteFailed(QStringLiteral("/d/x.raw.partial"), QStringLiteral("No space")),
        QStringLiteral("/tmp/x.raw"),
        {}};
    struct Case {
        const char* name;
        QString box;
        QString terminal;
        QString expectedBox;
    };
    const Case cases[] = {
        {"no records", TransferMessages::NoRecords(), TransferMessages::NoRecords(),
         "No records received: the instrument sent the end mark alone. Nothing was written."},
        {"nothing arrived", TransferMessages::NothingArrived(reason, Layout::MessageBox),
         TransferMessages::NothingArrived(reason, Layout::Terminal),
         "The download stopped before anything arrived.\n\nThe instrument hung up."},
        {"upload write failed", TransferMessages::UploadWriteFailed(7, reason, Layout::MessageBox),
         TransferMessages::UploadWriteFailed(7, reason, Layout::Terminal),
         "The upload stopped after 7 lines.\n\nThe instrument hung up."},
        {"partial, saved",
         TransferMessages::PartialDownload(twoLines, reason, saved, {}, Layout::MessageBox),
         TransferMessages::PartialDownload(twoLines, reason, saved, {}, Layout::Terminal),
         "2 lines arrived; the end mark never came.\nThe instrument hung up.\n\n"
         "What arrived was saved to:\n/d/x.raw.partial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box, c.expectedBox);
        EXPECT_EQ(QString(c.box).replace(QStringLiteral("\n\n"), QStringLiteral("\n")), c.terminal);
    }

    // A failed save says why and where the bytes went, then where the records are (the page's
    // grid; the CLI has none).
    const QString box = TransferMessages::PartialDownload(
        twoLines, reason, failed, QStringLiteral("In the grid."), Layout::MessageBox);
    EXPECT_TRUE(
        box.startsWith("2 lines arrived; the end mark never came.\nThe instrument hung "
                       "up.\n\n" +
                       RawDownloadFile::SaveFailedMessage(failed) + "\nIn the grid."))
        << box.toStdString();
    EXPECT_FALSE(TransferMessages::PartialDownload(twoLines, reason, failed, {}, Layout::Terminal)
                     .contains("In the grid."));
}

}  // namespace
