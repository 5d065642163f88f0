#include <gtest/gtest.h>

#include "serial/CSerialPort.h"
#include "support/InstrumentPty.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceiveThread.h"
#include "transfer/ReceivedText.h"

namespace {

using namespace std::chrono_literals;

// A receive thread on a port opened on a pseudo-terminal; the test is the instrument.
class ReceiveThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_instrument.IsValid());
        ASSERT_TRUE(
            m_port.OpenDevice(m_instrument.DevicePath(), 115200, 8, Parity::None, StopBits::One));
        ASSERT_TRUE(m_thread.Start(m_port, m_text, m_copy));
    }
    void TearDown() override {
        m_port.ClosePort();
        m_thread.Join();
    }

    bool WaitForBytes(qsizetype size) {
        return WaitUntil([&] { return m_copy.Size() >= size; }, 5s);
    }

    InstrumentPty m_instrument;
    CSerialPort m_port;
    ReceivedText m_text;
    ReceivedText m_copy;
    ReceiveThread m_thread;
};

TEST_F(ReceiveThreadTest, TwoLineExampleEndsOnEotAndClosesThePort) {
    const QByteArray line1 = "1,A,100.000,200.000,10.000\r\n";
    const QByteArray line2 = "2,B,101.500,201.000,10.100\r\n";
    m_instrument.Write(line1);
    ASSERT_TRUE(WaitForBytes(line1.size()));
    EXPECT_EQ(m_text.ProgressLineCount(), 0);
    m_instrument.Write(line2);
    ASSERT_TRUE(WaitForBytes(line1.size() + line2.size()));
    EXPECT_EQ(m_text.ProgressLineCount(), 1);
    EXPECT_TRUE(m_port.IsOpen());

    m_instrument.Write("\x04");
    ASSERT_TRUE(WaitUntil([&] { return !m_port.IsOpen(); }, 5s));  // the thread closed it
    m_thread.Join();
    EXPECT_TRUE(m_text.HasEndMark());
    EXPECT_EQ(m_copy.Bytes(), line1 + line2 + "\x04");
    EXPECT_EQ(m_text.Bytes(), m_copy.Bytes());
    EXPECT_EQ(RawDownloadFile::FileBytes(m_copy.Bytes()), line1 + line2);
}

TEST_F(ReceiveThreadTest, KeepsEveryByteAroundANul) {
    const QByteArray sent("1,\0A,B\r\n2,C\r\n\x04", 14);
    m_instrument.Write(sent);
    ASSERT_TRUE(WaitUntil([&] { return !m_port.IsOpen(); }, 5s));
    m_thread.Join();
    EXPECT_EQ(m_copy.Bytes(), sent);
}

// An instrument with no records sends the end mark alone: that ends the download, as empty.
TEST_F(ReceiveThreadTest, EndMarkAloneEndsTheDownloadAsEmpty) {
    m_instrument.Write("\x04");
    ASSERT_TRUE(m_thread.WaitForEnd(2000ms));
    m_thread.Join();
    EXPECT_EQ(m_thread.Outcome(), ReceiveThread::Result::EndMarkAlone);
    EXPECT_FALSE(m_text.HasEndMark());
    EXPECT_FALSE(m_port.IsOpen());
}

// The thread sleeps in the port's wait without a time limit while the line is quiet: a stop
// request and a hang-up must each wake it, with or without bytes before.
TEST_F(ReceiveThreadTest, EndsPromptlyOnStopAndOnHangUp) {
    struct Case {
        const char* name;
        QByteArray sent;
        bool hangUp;
        ReceiveThread::Result result;
    };
    const Case cases[] = {
        {"StopOnAQuietLine", "", false, ReceiveThread::Result::Stopped},
        {"StopAfterBytes", "1,A,100.000\r\n", false, ReceiveThread::Result::Stopped},
        {"HangUpOnAQuietLine", "", true, ReceiveThread::Result::HungUp},
        {"HangUpAfterBytes", "1,A,100.000\r\n", true, ReceiveThread::Result::HungUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentPty instrument;
        ASSERT_TRUE(instrument.IsValid());
        CSerialPort port;
        ASSERT_TRUE(
            port.OpenDevice(instrument.DevicePath(), 115200, 8, Parity::None, StopBits::One));
        ReceivedText text;
        ReceivedText copy;
        ReceiveThread thread;
        ASSERT_TRUE(thread.Start(port, text, copy));
        if (!c.sent.isEmpty()) {
            instrument.Write(c.sent);
            ASSERT_TRUE(WaitUntil([&] { return copy.Size() == c.sent.size(); }, 5s));
        }
        if (c.hangUp) {
            instrument.HangUp();
        } else {
            thread.RequestStop();
        }
        const bool ended = thread.WaitForEnd(2s);
        EXPECT_TRUE(ended);
        EXPECT_NE(port.IsOpen(), ended);  // the thread closed it as it ended
        port.ClosePort();                 // a thread that missed its cue ends now
        thread.Join();
        EXPECT_EQ(thread.Outcome(), c.result);
        EXPECT_EQ(copy.Bytes(), c.sent);
    }
}

TEST_F(ReceiveThreadTest, ASecondStartIsRefusedWhileOneRuns) {
    ReceivedText other;
    EXPECT_FALSE(m_thread.Start(m_port, other, other));
}

// A megabyte of records arrives whole: nothing is lost between waits and reads.
TEST_F(ReceiveThreadTest, MegabytesArriveByteForByte) {
    QByteArray sent;
    for (int i = 1; i <= 25000; ++i) {
        sent += "E," + QByteArray::number(i) + ",PCODE,123.456,234.567,345.678\r\n";
    }
    sent += '\x04';
    m_instrument.Write(sent);
    ASSERT_TRUE(WaitUntil([&] { return !m_port.IsOpen(); }, 30s));
    m_thread.Join();
    EXPECT_EQ(m_copy.Size(), sent.size());
    EXPECT_TRUE(m_copy.Bytes() == sent);
    EXPECT_EQ(m_text.ProgressLineCount(), 24999);
}

}  // namespace
