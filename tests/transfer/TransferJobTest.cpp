// The download and upload jobs over a pseudo-terminal, the test playing the instrument: how each
// way a transfer can end leaves the received data, the port and the worker.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include "serial/CSerialPort.h"
#include "support/InstrumentPty.h"
#include "support/PtyPair.h"
#include "transfer/DownloadJob.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceivedText.h"
#include "transfer/UploadJob.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QByteArray kLine1 = "1,A,100.000,200.000,10.000\r\n";
const QByteArray kLine2 = "2,B,101.500,201.000,10.100\r\n";

PortParameters On(const InstrumentPty& instrument) {
    PortParameters parameters;
    parameters.device = instrument.DevicePath();
    parameters.baudRate = 115200;
    parameters.dataBits = 8;
    return parameters;
}

bool PortFree(const InstrumentPty& instrument) {
    CSerialPort probe;
    return probe.OpenDevice(instrument.DevicePath(), 9600, 8, Parity::None, StopBits::One);
}

enum class Ending { EndMark, EndMarkAlone, HangUp, Stop };

struct DownloadRow {
    const char* name;
    QByteArray sent;
    Ending ending;
    DownloadJob::State state;
    qsizetype completeLines;
};

void PrintTo(const DownloadRow& c, std::ostream* os) {
    *os << c.name;
}

class DownloadJobTest : public ::testing::TestWithParam<DownloadRow> {
protected:
    InstrumentPty m_instrument;
    ReceivedText m_text;
    ReceivedText m_copy;
    CSerialPort m_port;
};

// Every ending keeps exactly what arrived; the worker is joined and the port closed, and a
// hang-up ends the download within a second.
TEST_P(DownloadJobTest, EndsAndKeepsWhatArrived) {
    const DownloadRow& row = GetParam();
    DownloadJob job(m_port, m_text, m_copy);
    ASSERT_TRUE(job.Start(On(m_instrument)));
    m_instrument.Write(row.sent);
    // An EOT before any record is no record: it is dropped (and, alone, is the empty download).
    QByteArray expected = row.sent.startsWith('\x04') ? row.sent.mid(1) : row.sent;
    ASSERT_TRUE(WaitUntil([&] { return job.ReceivedSize() >= expected.size(); }, 5s));
    switch (row.ending) {
        case Ending::EndMark:
            m_instrument.Write("\x04");
            break;
        case Ending::EndMarkAlone:
            break;
        case Ending::HangUp:
            m_instrument.HangUp();
            break;
        case Ending::Stop:
            job.Stop(true);
            break;
    }
    // The end mark alone ends the download once the line stays quiet for a second after it.
    EXPECT_TRUE(job.WaitForEnd(2500ms));
    EXPECT_EQ(job.Poll(), row.state);
    EXPECT_FALSE(job.IsRunning());
    EXPECT_FALSE(m_port.IsOpen());
    if (row.ending == Ending::EndMark) {
        expected += '\x04';
    }
    EXPECT_EQ(job.Received(), expected);
    EXPECT_EQ(RawDownloadFile::CompleteLines(job.Received()), row.completeLines);
    if (row.ending == Ending::HangUp) {
        EXPECT_EQ(job.LastError().fault, PortFault::HungUp);
    } else {
        EXPECT_TRUE(PortFree(m_instrument));
    }
    if (row.ending == Ending::Stop) {
        // Close told the instrument: CR LF EOT.
        EXPECT_TRUE(m_instrument.WaitForReceived("\r\n\x04", 2s));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DownloadJobTest,
    ::testing::Values(
        DownloadRow{"EndMark", kLine1 + kLine2, Ending::EndMark, DownloadJob::State::Finished, 2},
        DownloadRow{"EndMarkAlone", "\x04", Ending::EndMarkAlone, DownloadJob::State::Empty, 0},
        DownloadRow{"LeadingEotThenRecords", "\x04" + kLine1, Ending::EndMark,
                    DownloadJob::State::Finished, 1},
        DownloadRow{"CrOnlyLines", "1,A\r2,B\r", Ending::EndMark, DownloadJob::State::Finished, 2},
        DownloadRow{"HangUpMidLine", kLine1 + kLine2 + "3,C,10", Ending::HangUp,
                    DownloadJob::State::HungUp, 2},
        DownloadRow{"HangUpBetweenLines", kLine1, Ending::HangUp, DownloadJob::State::HungUp, 1},
        DownloadRow{"StopMidLine", kLine1 + "2,B", Ending::Stop, DownloadJob::State::Stopped, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DownloadJob, APortThatDoesNotOpenSaysWhy) {
    ReceivedText text;
    ReceivedText copy;
    CSerialPort port;
    DownloadJob job(port, text, copy);
    PortParameters parameters;
    parameters.device = "/nonexistent/tty";
    EXPECT_FALSE(job.Start(parameters));
    EXPECT_EQ(job.LastError().fault, PortFault::NoSuchDevice);
    EXPECT_EQ(job.Poll(), DownloadJob::State::Idle);
}

// Close during a download, again and again: each time the worker is joined, the port closed
// (no descriptor left behind) and the partial file holds exactly what arrived.
TEST(DownloadJob, CloseDuringADownloadTwoHundredTimes) {
    InstrumentPty instrument;
    ASSERT_TRUE(instrument.IsValid());
    QTemporaryDir dir;
    ReceivedText text;
    ReceivedText copy;
    CSerialPort port;
    const int descriptors = OpenDescriptorCount();
    for (int i = 0; i < 200; ++i) {
        DownloadJob job(port, text, copy);
        ASSERT_TRUE(job.Start(On(instrument))) << "round " << i;
        const QByteArray sent = kLine1 + QByteArray::number(i);
        instrument.Write(sent);
        ASSERT_TRUE(WaitUntil([&] { return job.ReceivedSize() >= sent.size(); }, 5s));
        job.Stop();
        ASSERT_EQ(job.Poll(), DownloadJob::State::Stopped);
        ASSERT_FALSE(port.IsOpen());
        const QString path = dir.filePath(QStringLiteral("d%1.raw.partial").arg(i));
        const RawDownloadFile::SaveResult saved =
            RawDownloadFile::WriteOrRecover(path, job.Received(), true);
        ASSERT_TRUE(saved.written.Ok());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.readAll(), sent);
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

class UploadJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_instrument.IsValid());
        m_file = m_dir.filePath("points.txt");
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("AAA\r\nBBB\r\nCCC\r\nDDD\r\n");
    }

    InstrumentPty m_instrument;
    QTemporaryDir m_dir;
    QString m_file;
    CSerialPort m_port;
    std::atomic<int> m_sentLines{0};
};

TEST_F(UploadJobTest, HangUpEndsTheUploadWithAnError) {
    UploadJob job(m_port, m_sentLines);
    ASSERT_TRUE(job.Start(On(m_instrument), m_file, UploadPauses{100ms, 100ms}));
    ASSERT_TRUE(m_instrument.WaitForReceived("AAA\r\n", 2s));
    m_instrument.HangUp();
    EXPECT_TRUE(job.WaitForEnd(1000ms));
    EXPECT_EQ(job.Poll(), UploadJob::State::WriteFailed);
    EXPECT_EQ(job.LastError().fault, PortFault::HungUp);
    EXPECT_EQ(job.LinesSent(), 1);
    EXPECT_NE(job.ProgressCount(), -1);  // never "finished"
    EXPECT_FALSE(m_port.IsOpen());
}

// Flow control holds the line: Stop returns within the closing bytes' line time plus 200 ms
// (with room for a loaded machine), not after the 5 s write limit.
TEST_F(UploadJobTest, StopOnAHeldLineReturnsWithinTheBound) {
    m_instrument.EnableXonXoff();
    UploadJob job(m_port, m_sentLines);
    ASSERT_TRUE(job.Start(On(m_instrument), m_file, UploadPauses{100ms, 100ms}));
    ASSERT_TRUE(m_instrument.WaitForReceived("AAA\r\n", 2s));
    m_instrument.Write("\x13");  // XOFF
    std::this_thread::sleep_for(300ms);
    const auto started = Clock::now();
    job.Stop(true);
    EXPECT_LT(Clock::now() - started, 3000ms);
    EXPECT_EQ(job.Poll(), UploadJob::State::Stopped);
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_TRUE(PortFree(m_instrument));
}

TEST_F(UploadJobTest, FinishesWithTheLinesAndTheEndMark) {
    UploadJob job(m_port, m_sentLines);
    ASSERT_TRUE(job.Start(On(m_instrument), m_file, UploadPauses{10ms, 10ms}));
    EXPECT_TRUE(job.WaitForEnd(5000ms));
    EXPECT_EQ(job.Poll(), UploadJob::State::Finished);
    EXPECT_EQ(job.LinesSent(), 4);
    EXPECT_EQ(job.ProgressCount(), -1);
    EXPECT_TRUE(m_instrument.WaitForReceived("DDD\r\n\x04", 2s));
}

}  // namespace
