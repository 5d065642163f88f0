#include <gtest/gtest.h>

#include <chrono>

#include <QTemporaryDir>

#include "serial/CSerialPort.h"
#include "support/ArrivalTiming.h"
#include "support/InstrumentPty.h"
#include "support/TestDirs.h"
#include "transfer/SendThread.h"
#include "transfer/TransferState.h"

namespace {

using namespace std::chrono_literals;

class SendThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_instrument.IsValid());
        ASSERT_TRUE(
            m_port.OpenDevice(m_instrument.DevicePath(), 115200, 8, Parity::None, StopBits::One));
    }
    void TearDown() override {
        m_thread.RequestStop();
        m_port.ClosePort();
        m_thread.Join();
    }

    QString WriteFile(const QByteArray& content) {
        QString path = m_dir.filePath(QStringLiteral("upload.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    bool WaitForEnd() {
        return WaitUntil([&] { return m_thread.Outcome() != SendThread::Result::Running; }, 20s);
    }

    QTemporaryDir m_dir;
    InstrumentPty m_instrument;
    CSerialPort m_port;
    std::atomic<int> m_sentLines{0};
    SendThread m_thread;
};

// The pauses are the real ones here: the instrument needs them, so they are what is checked.
TEST_F(SendThreadTest, ThreeLineExampleKeepsItsPauses) {
    const QString path = WriteFile("1,A,10.000\r\n\r\n3,C,30.000\r\n");
    ASSERT_TRUE(m_thread.Start(m_port, path, m_sentLines));
    ASSERT_TRUE(WaitForEnd());
    m_thread.Join();

    EXPECT_EQ(m_thread.Outcome(), SendThread::Result::Finished);
    EXPECT_EQ(m_sentLines.load(), kUploadFinished);
    EXPECT_EQ(m_thread.LinesSent(), 2);
    EXPECT_FALSE(m_port.IsOpen());
    ASSERT_TRUE(m_instrument.WaitForReceived("\x04", 2s));
    EXPECT_EQ(m_instrument.Received(), "1,A,10.000\r\n3,C,30.000\r\n\x04");

    // When each of the three sent pieces started to arrive.
    std::vector<InstrumentPty::Clock::time_point> starts;
    QByteArray seen;
    for (const InstrumentPty::Arrival& arrival : m_instrument.Arrivals()) {
        if (seen.isEmpty() || seen.endsWith("\r\n")) {
            starts.push_back(arrival.time);
        }
        seen += arrival.bytes;
    }
    ASSERT_EQ(starts.size(), 3u);
    // What the instrument needs: 400 ms between lines, 1000 ms before EOT. (The thread gives
    // more here: the empty line and the last line cost their pauses too.)
    EXPECT_GE(starts[1] - starts[0], 400ms - kLateReadSlack);
    EXPECT_GE(starts[2] - starts[1], 1000ms - kLateReadSlack);
}

TEST_F(SendThreadTest, ShortAndLongLines) {
    const QString path = WriteFile("AB\r\n" + QByteArray(150, 'x') + "\r\n");
    ASSERT_TRUE(m_thread.Start(m_port, path, m_sentLines, UploadPauses{1ms, 1ms}));
    ASSERT_TRUE(WaitForEnd());
    m_thread.Join();
    EXPECT_EQ(m_thread.LinesSent(), 2);
    ASSERT_TRUE(m_instrument.WaitForReceived("\x04", 2s));
    EXPECT_EQ(m_instrument.Received(),
              QByteArray(99, 'x') + "\r\n" + QByteArray(51, 'x') + "\r\n\x04");
}

TEST_F(SendThreadTest, StopEndsThePauseAtOnceAndSendsNothingMore) {
    QByteArray content;
    for (int i = 1; i <= 20; ++i) {
        content += "P" + QByteArray::number(i) + ",1.000,2.000\r\n";
    }
    ASSERT_TRUE(m_thread.Start(m_port, WriteFile(content), m_sentLines));
    ASSERT_TRUE(m_instrument.WaitForReceived("P1,", 2s));
    // The line counts once its write has returned, a moment after the far end sees its bytes:
    // stop in the pause after it, not before it is counted.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (m_sentLines.load() < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(m_sentLines.load(), 1);
    m_thread.RequestStop();
    m_port.ClosePort();
    m_thread.Join();  // would take eight seconds if the pause ran on
    EXPECT_EQ(m_thread.Outcome(), SendThread::Result::Stopped);
    EXPECT_EQ(m_sentLines.load(), 1);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(m_instrument.Received(), "P1,1.000,2.000\r\n");
}

TEST_F(SendThreadTest, MissingFileClosesThePortAndSendsNothing) {
    ASSERT_TRUE(m_thread.Start(m_port, m_dir.filePath("gone.txt"), m_sentLines));
    ASSERT_TRUE(WaitForEnd());
    m_thread.Join();
    EXPECT_EQ(m_thread.Outcome(), SendThread::Result::FileOpenFailed);
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(m_sentLines.load(), 0);
    EXPECT_TRUE(m_instrument.Received().isEmpty());
}

}  // namespace
