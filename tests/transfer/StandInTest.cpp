// The instrument stand-in itself: probe answers, paced sending, receiving with line times,
// several sessions, a held device, termination.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "serial/CSerialPort.h"
#include "support/ArrivalTiming.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool OpenPort(CSerialPort& port, const StandIn& standIn, int baud = 115200) {
    return port.OpenDevice(standIn.DevicePath(), baud, 8, Parity::None, StopBits::One);
}

// Whether input arrives within `timeoutMs`. A hung-up line waits out the time, so the loops
// below do not spin while the stand-in is between sessions.
bool InputWithin(CSerialPort& port, int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const CSerialPort::Input input = port.AwaitInput(timeoutMs);
    if (input == CSerialPort::Input::HungUp) {
        std::this_thread::sleep_until(until);
    }
    return input == CSerialPort::Input::Ready;
}

// Reads until `stop` is in the bytes (included) or the time runs out.
QByteArray ReadUntil(CSerialPort& port, char stop, int timeoutMs) {
    QByteArray received;
    const auto start = Clock::now();
    while (!received.contains(stop) && MillisecondsSince(start) < timeoutMs) {
        if (InputWithin(port, 50)) {
            char buffer[128];
            received.append(buffer, port.ReadAvailable(buffer, sizeof buffer));
        }
    }
    return received;
}

// The port test's exchange: "Xz", purge, then the reply: at most ten bytes, the first within
// 500 ms, the rest until the line has been quiet for 100 ms.
QByteArray Probe(CSerialPort& port) {
    port.Send("Xz", 2);
    port.PurgeQueues();
    QByteArray reply;
    char buffer[10];
    int waitMs = 500;
    while (reply.size() < 10 && InputWithin(port, waitMs)) {
        reply.append(buffer, port.ReadAvailable(buffer, 10 - static_cast<int>(reply.size())));
        waitMs = 100;
    }
    return reply;
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(StandIn::ProgramPath().isEmpty()); }

    QString WriteTemp(const QString& name, const QByteArray& bytes) {
        QString path = m_dir.filePath(name);
        EXPECT_TRUE(StandIn::WriteFile(path, bytes));
        return path;
    }
    QString TempPath(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(StandInTest, PrintsItsDeviceAndEndsOnTerminate) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({}));
    EXPECT_TRUE(standIn.DevicePath().startsWith(QStringLiteral("/dev/pts/")));
    EXPECT_TRUE(standIn.IsRunning());
    const auto start = Clock::now();
    EXPECT_EQ(standIn.Terminate(), StandIn::kTerminated);
    EXPECT_LT(MillisecondsSince(start), 5000);
}

TEST_F(StandInTest, RefusesUnknownOptions) {
    StandIn standIn;
    EXPECT_FALSE(standIn.Start({QStringLiteral("--no-such-option")}));
    EXPECT_EQ(standIn.WaitForExit(), StandIn::kUsage);
}

struct ProbeRow {
    const char* name;
    const char* option;
    QByteArray reply;
};

void PrintTo(const ProbeRow& c, std::ostream* os) {
    *os << c.name;
}

class StandInProbeTest : public StandInTest, public ::testing::WithParamInterface<ProbeRow> {};

TEST_P(StandInProbeTest, AnswersTheProbe) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probe", GetParam().option, "--probes", "1"}));
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn));
    EXPECT_EQ(Probe(port), GetParam().reply);
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

INSTANTIATE_TEST_SUITE_P(Replies, StandInProbeTest,
                         ::testing::Values(ProbeRow{"Ack", "ack", "\x06"},
                                           ProbeRow{"AckExtra", "ack-extra", "\x06OK\r\n"},
                                           ProbeRow{"Nak", "nak", "\x15"},
                                           ProbeRow{"Silent", "silent", ""},
                                           ProbeRow{"Hex", "0641", "\x06\x41"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StandInTest, SendsRecordsAsCrLfLinesThenEot) {
    const QString records = WriteTemp(QStringLiteral("records.txt"),
                                      "1,A,100.000,200.000,10.000\n2,B,101.500,201.000,10.100\n");
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--send", records, "--baud", "115200", "--pause", "1000"}));
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn));
    port.PurgeQueues();
    EXPECT_EQ(ReadUntil(port, '\x04', 5000),
              QByteArray("1,A,100.000,200.000,10.000\r\n2,B,101.500,201.000,10.100\r\n\x04"));
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

TEST_F(StandInTest, SendsRawBytesExactly) {
    const QByteArray raw(
        "\x04"
        "1,A\r\n\0zero\r\n\x04"
        "after",
        20);
    const QString file = WriteTemp(QStringLiteral("raw.bin"), raw);
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--send-raw", file, "--baud", "0", "--pause", "1000"}));
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn));
    QByteArray received;
    const auto start = Clock::now();
    while (received.size() < raw.size() && MillisecondsSince(start) < 5000) {
        if (InputWithin(port, 50)) {
            char buffer[64];
            received.append(buffer, port.ReadAvailable(buffer, sizeof buffer));
        }
    }
    EXPECT_EQ(received, raw);
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

TEST_F(StandInTest, PacesAtTheBaudRate) {
    // 959 bytes of records + CR LF + EOT = 960 bytes: 1000 ms at 9600 baud (10 bits a byte).
    const QString records = WriteTemp(QStringLiteral("records.txt"), QByteArray(957, 'r'));
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--send", records, "--baud", "9600", "--pause", "1000"}));
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn, 9600));
    ASSERT_EQ(port.AwaitInput(5000), CSerialPort::Input::Ready);
    const auto first = Clock::now();
    const QByteArray received = ReadUntil(port, '\x04', 5000);
    const long long took = MillisecondsSince(first);
    EXPECT_EQ(received.size(), 960);
    // 960 bytes at about 10 bits a byte: close to a second. The first read may be stamped late
    // on a loaded machine, hence the slack below; the upper bound only says "paced, not stuck".
    EXPECT_GT(took, 1000 - kLateReadSlack.count());
    EXPECT_LT(took, 5000);
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

TEST_F(StandInTest, WaitsForTheOpenAndThePauseBeforeSending) {
    const QString records = WriteTemp(QStringLiteral("records.txt"), "1,A\n");
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--send", records, "--baud", "0", "--pause", "400"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // nobody listens yet
    CSerialPort port;
    const auto opening = Clock::now();  // the pause starts with the open, however long it takes
    ASSERT_TRUE(OpenPort(port, standIn));
    port.PurgeQueues();  // the download purges after opening: nothing may be lost to it
    ASSERT_EQ(port.AwaitInput(3000), CSerialPort::Input::Ready);
    EXPECT_GE(MillisecondsSince(opening), 350);
    EXPECT_EQ(ReadUntil(port, '\x04', 3000), QByteArray("1,A\r\n\x04"));
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

TEST_F(StandInTest, PortTestSessionThenDownloadSession) {
    const QString records = WriteTemp(QStringLiteral("records.txt"), "1,A\r\n2,B\r\n");
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--send", records, "--baud", "115200", "--pause", "1000"}));
    {
        CSerialPort test;
        ASSERT_TRUE(OpenPort(test, standIn));
        EXPECT_EQ(Probe(test), QByteArray("\x06"));
        test.ClosePort();
    }
    for (int i = 0; i < 3; ++i) {  // opened and closed without a word: no session of interest
        CSerialPort idle;
        ASSERT_TRUE(OpenPort(idle, standIn));
        idle.ClosePort();
    }
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn));
    port.PurgeQueues();
    EXPECT_EQ(ReadUntil(port, '\x04', 5000), QByteArray("1,A\r\n2,B\r\n\x04"));
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

TEST_F(StandInTest, ReceivesUntilEotWithLineTimes) {
    const QString received = TempPath(QStringLiteral("received.bin"));
    const QString times = TempPath(QStringLiteral("times.txt"));
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--receive", received, "--times", times}));
    {
        CSerialPort test;  // a port test first: answered, not recorded
        ASSERT_TRUE(OpenPort(test, standIn));
        EXPECT_EQ(Probe(test), QByteArray("\x06"));
        test.ClosePort();
    }
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn));
    // The gaps the stand-in should see are the ones kept here, which a loaded machine stretches.
    const auto first = Clock::now();
    port.Send("1,P1,10.000\r\n", 13);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long long second = MillisecondsSince(first);
    port.Send("2,P2\r\n", 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const long long end = MillisecondsSince(first);
    port.Send("\x04", 1);
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
    port.ClosePort();

    EXPECT_EQ(ReadFileBytes(received), QByteArray("1,P1,10.000\r\n2,P2\r\n\x04"));
    const QList<StandIn::LineTime> rows = StandIn::ReadTimes(times);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].what, "1");
    EXPECT_EQ(rows[1].what, "2");
    EXPECT_EQ(rows[2].what, "EOT");
    // Stamped late by the scheduler at most by the slack, and the upper bounds leave room for a
    // sanitizer build on a loaded machine: a time in other units is far outside either.
    const double slack = static_cast<double>(kLateReadSlack.count());
    EXPECT_LT(rows[0].ms, slack);
    EXPECT_GT(rows[1].ms, static_cast<double>(second) - slack);
    EXPECT_LT(rows[1].ms, static_cast<double>(second) + 1000);
    EXPECT_GT(rows[2].ms, static_cast<double>(end) - slack);
    EXPECT_LT(rows[2].ms, static_cast<double>(end) + 1000);
}

TEST_F(StandInTest, ReceiveEndsWithStatus4WhenClosedBeforeEot) {
    const QString received = TempPath(QStringLiteral("received.bin"));
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--receive", received}));
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, standIn));
    port.Send("1,P1\r\n", 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    port.ClosePort();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kClosedEarly);
    EXPECT_EQ(ReadFileBytes(received), QByteArray("1,P1\r\n"));
}

TEST_F(StandInTest, BusyHoldsTheDeviceLikeAnotherProgram) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({QStringLiteral("--busy")}));
    CSerialPort port;
    EXPECT_FALSE(OpenPort(port, standIn));
    EXPECT_EQ(standIn.Terminate(), StandIn::kTerminated);
}

TEST_F(StandInTest, TimesOut) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--timeout", "1"}));
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kTimedOut);
}

TEST_F(StandInTest, MapPortWritesThePortsGroup) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(StandIn::MapPort(1, QStringLiteral("/dev/pts/42")));
    ASSERT_TRUE(StandIn::MapPort(2, QStringLiteral("/dev/pts/43")));
    const QByteArray file = ReadFileBytes(settings.Path());
    EXPECT_TRUE(file.contains("[Ports]\nCOM1=/dev/pts/42\nCOM2=/dev/pts/43\n")) << file.data();
}
