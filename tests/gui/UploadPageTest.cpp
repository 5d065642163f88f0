#include <QFile>

#include "TransferPageFixture.h"
#include "serial/CSerialPort.h"
#include "support/DeviceHolder.h"
#include "transfer/TransferState.h"

namespace {

class UploadPageTest : public TransferPageFixture {
protected:
    QString WriteFile(const QString& name, const QByteArray& content) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // Upload, Browse (answered with `path`), OK.
    bool StartUpload(const QString& path) {
        m_desktop.openAnswers = {path};
        return PressAndAnswer("uploadButton", [](QDialog* dialog) {
            QTest::mouseClick(DialogButton(dialog, "browseButton"), Qt::LeftButton);
            ClickOk(dialog);
        });
    }
    // Every count the progress row shows, in order, until the upload has ended.
    QStringList CountsUntilEnd() {
        QStringList counts;
        const auto connection =
            QObject::connect(&Grid(), &QAbstractItemModel::dataChanged, m_page.get(), [&] {
                const QString count = Grid().TextMatrix(8, 4);
                if (!count.isEmpty() && (counts.isEmpty() || counts.back() != count)) {
                    counts.append(count);
                }
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_page->IsTransferRunning(); }, 10000));
        QObject::disconnect(connection);
        return counts;
    }
    QTimer* PageTimer() const { return m_page->findChild<QTimer*>("pageTimer"); }
};

TEST_F(UploadPageTest, ThreeLineExampleCountsToTwoThenShowsSentOk) {
    for (int row = 1; row < 25; ++row) {
        Grid().SetTextMatrix(row, 3, "old record");
    }
    const QString points = WriteFile("points.txt", "1,A,10.000\r\n\r\n3,C,30.000\r\n");
    ASSERT_TRUE(StartUpload(points));
    EXPECT_EQ(Grid().Rows(), 24);
    EXPECT_EQ(Grid().TextMatrix(5, 3), "");
    EXPECT_EQ(Grid().TextMatrix(0, 2), "   PT#");

    const QStringList counts = CountsUntilEnd();
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.back(), "2");
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Sent OK");
    EXPECT_EQ(Grid().TextMatrix(8, 3), "<************>");
    EXPECT_FALSE(PageTimer()->isActive());
    EXPECT_FALSE(g_port.IsOpen());
    ASSERT_TRUE(m_instrument.WaitForReceived("\x04", std::chrono::seconds(2)));
    EXPECT_EQ(m_instrument.Received(), "1,A,10.000\r\n3,C,30.000\r\n\x04");

    // A second upload counts from 0 again: two empty lines keep its count at 0 for a while.
    const QString second = WriteFile("second.txt", "\r\n\r\nABC\r\n");
    ASSERT_TRUE(StartUpload(second));
    EXPECT_EQ(CountsUntilEnd(), QStringList({"0", "1"}));
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Sent OK");
}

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
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_EQ(g_sentLines.load(), 0);
    const QString arrow = Grid().TextMatrix(8, 3);
    QTest::qWait(900);
    EXPECT_EQ(Grid().TextMatrix(8, 3), arrow);
    // The line in flight, then Close's CR LF EOT, and nothing after.
    EXPECT_EQ(m_instrument.Received(), "P1,1.000,2.000\r\n\r\n\x04");
}

TEST_F(UploadPageTest, MissingFileIsReportedAndThePortClosed) {
    const QString gone = m_dir.filePath("gone.txt");
    ASSERT_TRUE(StartUpload(gone));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 3000));
    EXPECT_EQ(m_desktop.messages[0].text, "Open file failed!\n\n" + gone);
    EXPECT_EQ(m_desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_FALSE(PageTimer()->isActive());
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_TRUE(m_instrument.Received().isEmpty());
}

TEST_F(UploadPageTest, HeldPortOrCancelLeaveTheGridAlone) {
    Grid().SetTextMatrix(3, 2, "kept");
    ASSERT_TRUE(PressAndAnswer("uploadButton", ClickCancel));
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_TRUE(m_desktop.messages.isEmpty());

    TransferSettings::MapComPort(m_settings.Path(), 2, m_instrument.DevicePath());
    TransferSettings::StorePortPosition(m_settings.Path(), 1);
    DeviceHolder holder(m_instrument.DevicePath());
    ASSERT_TRUE(holder.IsHolding());
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "1,A,10.000\r\n")));
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_EQ(m_desktop.messages[0].text, "COM2 doesn't exist or be\nopened by another program!");
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_EQ(Grid().TextMatrix(3, 2), "kept");
    EXPECT_EQ(Grid().Rows(), 25);
}

TEST_F(UploadPageTest, DestroyingThePageEndsTheUpload) {
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "AAA\r\nBBB\r\nCCC\r\n")));
    ASSERT_TRUE(m_instrument.WaitForReceived("AAA\r\n", std::chrono::seconds(2)));
    m_page.reset();
    EXPECT_FALSE(g_port.IsOpen());
    QTest::qWait(600);
    EXPECT_EQ(m_instrument.Received(), "AAA\r\n");
}

}  // namespace
