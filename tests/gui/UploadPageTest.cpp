#include <QFile>

#include "TransferPageFixture.h"
#include "serial/CSerialPort.h"
#include "support/StandIn.h"

namespace {

using UploadPageTest = TransferPageFixture;

TEST_F(UploadPageTest, CloseWhileSendingStopsAtOnce) {
    QByteArray content;
    for (int i = 1; i <= 10; ++i) {
        content += "P" + QByteArray::number(i) + ",1.000,2.000\r\n";
    }
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", content)));
    ASSERT_TRUE(m_instrument.WaitForReceived("P1,1.000,2.000\r\n", std::chrono::seconds(2)));

    QTest::mouseClick(Button("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_FALSE(PageTimer()->isActive());
    EXPECT_TRUE(PortFree());
    // Row 8 says the upload was stopped, and stays so.
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Stopped");
    QTest::qWait(900);
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Stopped");
    EXPECT_EQ(Grid().TextMatrix(8, 3), "");
    // The line in flight and nothing after: no end mark, so the instrument does not take the
    // shortened list as complete; the message says so and counts what went.
    QTest::qWait(300);
    EXPECT_EQ(m_instrument.Received(), "P1,1.000,2.000\r\n");
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_TRUE(m_desktop.messages[0].text.startsWith(
        "The upload was stopped after 1 lines sent. No end mark was sent"));
}

TEST_F(UploadPageTest, MissingFileIsReportedAndThePortClosed) {
    const QString gone = m_dir.filePath("gone.txt");
    ASSERT_TRUE(StartUpload(gone));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 3000));
    EXPECT_EQ(m_desktop.messages[0].text, "Open file failed!\n\n" + gone);
    EXPECT_EQ(m_desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_FALSE(PageTimer()->isActive());
    EXPECT_TRUE(PortFree());
    EXPECT_TRUE(m_instrument.Received().isEmpty());
}

TEST_F(UploadPageTest, HeldPortOrCancelLeaveTheGridAlone) {
    Grid().SetTextMatrix(3, 2, "kept");
    ASSERT_TRUE(PressAndAnswer("uploadButton", ClickCancel));
    EXPECT_TRUE(PortFree());
    EXPECT_TRUE(m_desktop.messages.isEmpty());

    StandIn holder;
    ASSERT_TRUE(holder.Start({"--busy"}));
    TransferSettings::MapComPort(m_settings.Path(), 2, holder.DevicePath());
    TransferSettings::StorePortPosition(m_settings.Path(), 1);
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "1,A,10.000\r\n")));
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_TRUE(m_desktop.messages[0].text.startsWith(
        "COM2 doesn't exist or be\nopened by another program!\n\n"));
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_EQ(Grid().TextMatrix(3, 2), "kept");
    EXPECT_EQ(Grid().Rows(), 25);
}

// The instrument hangs up during an upload: it ends with the reason, never with "Sent OK".
TEST_F(UploadPageTest, HangUpEndsTheUploadWithTheReason) {
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "AAA\r\nBBB\r\nCCC\r\n")));
    ASSERT_TRUE(m_instrument.WaitForReceived("AAA\r\n", std::chrono::seconds(2)));
    m_instrument.HangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_FALSE(m_page->IsTransferRunning());
    const QString text = m_desktop.messages[0].text;
    EXPECT_TRUE(text.startsWith("The upload stopped after 1 lines.\n\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("disconnected"));
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Stopped");
}

// Flow control holds the line: Close still returns at once (its CR LF EOT has a short bound).
TEST_F(UploadPageTest, CloseOnAHeldLineDoesNotBlockTheWindow) {
    m_instrument.EnableXonXoff();
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "AAA\r\nBBB\r\nCCC\r\n")));
    ASSERT_TRUE(m_instrument.WaitForReceived("AAA\r\n", std::chrono::seconds(2)));
    m_instrument.Write("\x13");  // XOFF: the next line cannot leave
    QTest::qWait(700);           // the send thread now waits on the held line
    const auto started = std::chrono::steady_clock::now();
    QTest::mouseClick(Button("closeButton"), Qt::LeftButton);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(m_page->IsTransferRunning());
    // The bound is the closing bytes' line time plus 200 ms (with room for a loaded machine or a
    // sanitizer build); the write limit would be 5 s.
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    EXPECT_TRUE(PortFree());
}

TEST_F(UploadPageTest, DestroyingThePageEndsTheUpload) {
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "AAA\r\nBBB\r\nCCC\r\n")));
    ASSERT_TRUE(m_instrument.WaitForReceived("AAA\r\n", std::chrono::seconds(2)));
    m_page.reset();
    EXPECT_TRUE(PortFree());
    QTest::qWait(600);
    EXPECT_EQ(m_instrument.Received(), "AAA\r\n");
}

}  // namespace
