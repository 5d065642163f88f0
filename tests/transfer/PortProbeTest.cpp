// The port test and `vellcomm-cli test-port` against the instrument stand-in.

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "serial/CSerialPort.h"
#include "settings/PortDevice.h"
#include "settings/SettingsStore.h"
#include "support/CliRun.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"
#include "transfer/PortProbe.h"
#include "transfer/PortProbeThread.h"

namespace {

// This is the exact text RunPortTest gives for any result but Ok, CR LF included. The CLI prints
// the same text on standard error with a newline added.
const QString kFalse = QStringLiteral("False\r\nCheck com setting and dataline.");

// ASSERT_TRUE needs a void function, hence the helper; a failed write returns from the helper
// only, and the calling test goes on.
void WriteSettings(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(StandIn::WriteFile(path, bytes));
}

}  // namespace

struct ReplyRow {
    const char* name;
    const char* probe;
    PortTestResult result;
    QByteArray reply;
};

// gtest prints only the case name when it reports this parameter.
void PrintTo(const ReplyRow& c, std::ostream* os) {
    *os << c.name;
}

class PortTestReplyTest : public ::testing::TestWithParam<ReplyRow> {};

TEST_P(PortTestReplyTest, ShowsTheMessageForTheReply) {
    const ReplyRow& row = GetParam();
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probe", row.probe, "--probes", "1"}));
    ASSERT_TRUE(StandIn::MapPort(1, standIn.DevicePath()));  // the stored default port is COM1

    const PortTestOutcome outcome = RunPortTest();
    EXPECT_EQ(outcome.result, row.result);
    // Only Ok gives "OK"; every other result, NoAck included, gives the same kFalse text.
    EXPECT_EQ(outcome.message, row.result == PortTestResult::Ok ? QStringLiteral("OK") : kFalse);
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

// The line the window's ComTest adds: silence and a wrong answer point at different causes.
TEST(PortTestWhatWasTested, NamesThePortAndWhatToDo) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(StandIn::MapPort(1, QStringLiteral("/dev/ttyUSB0")));
    PortParameters com1;
    com1.baudRate = 9600;
    com1.dataBits = 8;
    // Ok with an ACK reply adds nothing to the plain OK, so the extra line is empty.
    EXPECT_EQ(PortTestWhatWasTested(PortTestResult::Ok, com1, "\x06"), QString());
    // NoAck with no reply points at silence. The text lists the baud rate and data bits taken from
    // com1, and it names the device through the COM1 mapping made above.
    EXPECT_EQ(PortTestWhatWasTested(PortTestResult::NoAck, com1, {}),
              "The instrument on COM1 (/dev/ttyUSB0) did not answer within 500 ms: check that it "
              "is switched on and ready to communicate, that the cable is plugged in at both "
              "ends, and that the instrument's settings match these (9600 baud, 8 data bits).");
    // NoAck with a reply says that something answered, which sets a wrong answer apart from
    // silence.
    EXPECT_TRUE(PortTestWhatWasTested(PortTestResult::NoAck, com1, "\x15")
                    .startsWith("Something on COM1 (/dev/ttyUSB0) answered within 500 ms, but "
                                "not with the instrument's acknowledgement"));
    PortParameters named = com1;
    named.device = QStringLiteral("/dev/pts/7");
    // Once device is set, the text names that path instead of a COM port.
    EXPECT_TRUE(PortTestWhatWasTested(PortTestResult::NotOpened, named, {})
                    .startsWith("Nothing was sent to the instrument on /dev/pts/7: the port did "
                                "not open."));
}

// A NAK fails even when an ACK follows it, while bytes after an ACK still pass. In these rows the
// first reply byte decides the result.
INSTANTIATE_TEST_SUITE_P(
    Replies, PortTestReplyTest,
    ::testing::Values(ReplyRow{"Ack", "ack", PortTestResult::Ok, "\x06"},
                      ReplyRow{"AckThenMore", "ack-extra", PortTestResult::Ok, "\x06OK\r\n"},
                      ReplyRow{"Nak", "nak", PortTestResult::NoAck, "\x15"},
                      ReplyRow{"NakThenAck", "1506", PortTestResult::NoAck, "\x15\x06"},
                      ReplyRow{"Silence", "silent", PortTestResult::NoAck, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The reply counts from the first byte within 500 ms of the probe, however soon it comes: stale
// input is purged before the probe, never after it.
struct DelayRow {
    const char* name;
    const char* delayMs;
    PortTestResult result;
};

void PrintTo(const DelayRow& c, std::ostream* os) {
    *os << c.name;
}

class PortTestDelayTest : public ::testing::TestWithParam<DelayRow> {};

TEST_P(PortTestDelayTest, AnAckWithinTheWaitCounts) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--reply-delay", GetParam().delayMs, "--probes", "1"}));
    PortParameters request;
    request.device = standIn.DevicePath();
    // ProbePort is called directly with a device path, so no stored port mapping is involved.
    EXPECT_EQ(ProbePort(request), GetParam().result);
}

// Only 600 ms lies past the 500 ms wait, so only that row is NoAck. The 0 ms and 1 ms rows check
// that a reply arriving right after the probe is not purged.
INSTANTIATE_TEST_SUITE_P(Delays, PortTestDelayTest,
                         ::testing::Values(DelayRow{"AtOnce", "0", PortTestResult::Ok},
                                           DelayRow{"After1ms", "1", PortTestResult::Ok},
                                           DelayRow{"After100ms", "100", PortTestResult::Ok},
                                           DelayRow{"After600ms", "600", PortTestResult::NoAck}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PortTest, AnswersAsSoonAsTheAckArrives) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--reply-delay", "0", "--probes", "3"}));
    PortParameters request;
    request.device = standIn.DevicePath();
    // The quickest of three tests: a loaded machine may stretch one, but a test that waited out
    // the 500 ms a late reply may take would be slow every time.
    auto quickest = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(ProbePort(request), PortTestResult::Ok);
        quickest = std::min(quickest, std::chrono::steady_clock::now() - started);
    }
    // 450 ms leaves a margin under 500 ms: a probe that returned only at the end of its wait fails
    // here even on an idle machine.
    EXPECT_LT(quickest, std::chrono::milliseconds(450));
}

TEST(PortTest, ReadsAtMostTenBytesOfTheReply) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probe", "06303132333435363738394142", "--probes", "1"}));
    PortParameters request;
    request.device = standIn.DevicePath();
    QByteArray reply;
    EXPECT_EQ(ProbePort(request, &reply), PortTestResult::Ok);
    EXPECT_EQ(reply, QByteArray("\x06"
                                "012345678"));
}

// As the window looks: an atomic read on a timer, with a deadline.
bool EndsWithin(const PortProbeThread& probe, std::chrono::milliseconds limit) {
    // Polls Ended every 10 ms and returns false once the deadline passes, so a worker that hangs
    // fails the caller's ASSERT instead of stalling the test.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!probe.Ended()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// On its own thread (the window's ComTest): the reply, the result, and a port that does not open
// with its reason; the worker is joined after each run and may run again.
TEST(PortProbeThread, ProbesOnItsThreadAndRunsAgainOnceJoined) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probe", "ack", "--probes", "1"}));
    PortParameters request;
    request.device = standIn.DevicePath();
    PortProbeThread probe;
    ASSERT_TRUE(probe.Start(request));
    EXPECT_FALSE(probe.Start(request));  // one run at a time
    ASSERT_TRUE(EndsWithin(probe, std::chrono::seconds(10)));
    // Join comes after Ended, so the worker has finished before its results are read and before
    // Start is called again.
    probe.Join();
    EXPECT_EQ(probe.TestResult(), PortTestResult::Ok);
    EXPECT_EQ(probe.Reply(), QByteArray("\x06"));
    EXPECT_FALSE(probe.Error());

    // A path that cannot exist makes the port fail to open: the result must be NotOpened, the
    // reply empty and Error set.
    request.device = QStringLiteral("/nonexistent/tty");
    ASSERT_TRUE(probe.Start(request));
    ASSERT_TRUE(EndsWithin(probe, std::chrono::seconds(10)));
    probe.Join();
    EXPECT_EQ(probe.TestResult(), PortTestResult::NotOpened);
    EXPECT_TRUE(probe.Reply().isEmpty());
    EXPECT_TRUE(probe.Error());
}

TEST(PortTest, UsesTheStoredPortAndParameters) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probes", "1"}));
    // Stored: port position 2 (COM3), 38400 baud, 8 data bits, even parity, 2 stop bits.
    WriteSettings(settings.Path(),
                  "[ComStatus]\nPort=2\nBaud=5\nCharacter=0\nParity=2\n"
                  "StopBit=2\nProtocol=1\n[Ports]\nCOM1=/nonexistent/tty\n"
                  "COM3=" +
                      standIn.DevicePath().toLocal8Bit() + "\n");
    const PortParameters request = StoredPortParameters();
    EXPECT_EQ(request.port, 3);
    EXPECT_EQ(request.baudRate, 38400);
    EXPECT_EQ(request.dataBits, 8);
    EXPECT_EQ(request.parity, Parity::Even);
    EXPECT_EQ(request.stopBits, StopBits::Two);
    EXPECT_TRUE(request.device.isEmpty());
    const PortTestOutcome outcome = RunPortTest();
    EXPECT_EQ(outcome.result, PortTestResult::Ok);
    EXPECT_EQ(outcome.message, "OK");
}

TEST(PortTest, PortHeldByAnotherProgramNamesTheStoredPort) {
    ScopedSettingsFile settings;
    StandIn holder;
    ASSERT_TRUE(holder.Start({QStringLiteral("--busy")}));
    WriteSettings(settings.Path(),
                  "[ComStatus]\nPort=1\n[Ports]\nCOM2=" + holder.DevicePath().toLocal8Bit() + "\n");
    const PortTestOutcome outcome = RunPortTest();
    EXPECT_EQ(outcome.result, PortTestResult::NotOpened);
    const QString& text = outcome.message;
    EXPECT_TRUE(text.startsWith("COM2 doesn't exist or be\nopened by another program!\n\n"));
    EXPECT_TRUE(text.contains("(vell-instrument)")) << text.toStdString();
}

TEST(PortTest, PortHeldByARunningTransferFails) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({}));
    ASSERT_TRUE(StandIn::MapPort(1, standIn.DevicePath()));
    CSerialPort transfer;
    // The port is held open by a CSerialPort in this same process, as a running transfer would
    // hold it. The port test must fail with the system's busy text and leave that handle open.
    ASSERT_TRUE(
        transfer.OpenFirstOf(PortDevice::DevicesForPort(1), 9600, 8, Parity::None, StopBits::One));
    const PortTestOutcome outcome = RunPortTest();
    EXPECT_EQ(outcome.result, PortTestResult::NotOpened);
    EXPECT_TRUE(outcome.message.startsWith(
        "COM1 doesn't exist or be\nopened by another program!\n\nDevice or resource busy"));
    EXPECT_TRUE(transfer.IsOpen());
}

TEST(PortTest, MissingDeviceNamesThePort) {
    ScopedSettingsFile settings;
    // Port=7 names COM8, whose device is missing, so the message adds the system error and the
    // path that was looked for.
    WriteSettings(settings.Path(), "[ComStatus]\nPort=7\n[Ports]\nCOM8=/nonexistent/tty\n");
    const PortTestOutcome outcome = RunPortTest();
    EXPECT_EQ(outcome.result, PortTestResult::NotOpened);
    EXPECT_TRUE(outcome.message.startsWith(
        "COM8 doesn't exist or be\nopened by another program!\n\nNo such file or directory: "
        "looked for /nonexistent/tty."));
}

// ---- vellcomm-cli test-port ----

TEST(CliTestPort, PrintsOkForTheDevice) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probes", "1"}));
    // On success the only output is OK and a newline on standard output, with exit code 0 and
    // nothing on standard error.
    const CliRun run = RunCli({"test-port", "--device", standIn.DevicePath()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "OK\n");
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    EXPECT_EQ(standIn.WaitForExit(5000), StandIn::kDone);
}

TEST(CliTestPort, UsesTheMappingOfTheGivenPort) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probes", "1"}));
    ASSERT_TRUE(StandIn::MapPort(4, standIn.DevicePath()));
    const CliRun run = RunCli({"test-port", "--port", "4"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "OK\n");
}

TEST(CliTestPort, FailureTextGoesToStandardError) {
    ScopedSettingsFile settings;
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({"--probe", "nak", "--probes", "1"}));
    CliRun run = RunCli({"test-port", "--device", standIn.DevicePath()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // A NAK gives exit code 1 and the kFalse text on standard error, with nothing on standard
    // output.
    EXPECT_EQ(run.err, "False\r\nCheck com setting and dataline.\n");

    // Rewriting the settings file maps COM5 to a missing path, so the message names COM5 and the
    // path that was looked for.
    WriteSettings(settings.Path(), "[Ports]\nCOM5=/nonexistent/tty\n");
    run = RunCli({"test-port", "--port", "5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("COM5 doesn't exist or be\nopened by another program!\n\n"));
    EXPECT_TRUE(run.err.contains("looked for /nonexistent/tty."));

    // With --device the message names the path itself instead of a COM port.
    run = RunCli({"test-port", "--device", "/nonexistent/tty"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.startsWith("/nonexistent/tty doesn't exist or be\nopened by another program!\n\n"));

    // /dev/null exists but is not a terminal, and the error says so.
    run = RunCli({"test-port", "--device", "/dev/null"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("/dev/null is not a terminal")) << run.err.constData();
}

struct UsageRow {
    const char* name;
    QStringList arguments;
};

void PrintTo(const UsageRow& c, std::ostream* os) {
    *os << c.name;
}

class CliTestPortUsageTest : public ::testing::TestWithParam<UsageRow> {};

TEST_P(CliTestPortUsageTest, IsAUsageError) {
    const CliRun run = RunCli(GetParam().arguments);
    // Argument mistakes exit 2 with the usage text, while the port failures above exit 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Usage:"));
}

// PortZero shows that port 0 is refused, so port numbers start at 1. --port and --device together
// are also refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliTestPortUsageTest,
    ::testing::Values(UsageRow{"Both", {"test-port", "--port", "1", "--device", "/dev/null"}},
                      UsageRow{"PortNotANumber", {"test-port", "--port", "x"}},
                      UsageRow{"PortZero", {"test-port", "--port", "0"}},
                      UsageRow{"PortWithoutValue", {"test-port", "--port"}},
                      UsageRow{"Unknown", {"test-port", "--fast"}}),
    [](const auto& test) { return std::string(test.param.name); });
