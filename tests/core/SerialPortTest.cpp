/*
 * Drives CSerialPort against a pseudo-terminal pair: the slave path is opened as the device, and
 * the pair's own end sends, receives and counts waiting bytes as the instrument would. The tests
 * cover opening and closing, refusing a second opener, refused parameters, line settings, exact
 * sending and reading, send timing, and closing from another thread while a wait or a send is
 * blocked. They also check TermiosSettings on a bare termios record, and PortDevice's mapping of
 * port numbers to device paths through the settings file and fallback names. Descriptor counts
 * taken before and after an action show whether anything leaked.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include "serial/CSerialPort.h"
#include "serial/TermiosSettings.h"
#include "settings/PortDevice.h"
#include "settings/PortParameters.h"
#include "support/PtyPair.h"
#include "support/TestDirs.h"
#include "support/WaitUntil.h"
#include "transfer/PortProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds on the steady clock, which wall-clock changes cannot move. duration_cast
// truncates, so 549.9 ms reads as 549, and a bound such as ">= 550" needs the full time.
long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Reads through the pair's own slave descriptor, so it still sees what the port left on the device
// after the port has closed. The tcgetattr result is not checked, and a failed call leaves the
// record zeroed.
termios SlaveSettings(const PtyPair& pty) {
    termios t{};
    tcgetattr(pty.OwnSlaveFd(), &t);
    return t;
}

class SerialPortTest : public ::testing::Test {
protected:
    // Every test gets a fresh pair, and none runs on a pair that failed to open.
    void SetUp() override { ASSERT_TRUE(m_pty.IsValid()); }

    // Defaults to 9600 baud, 8 data bits, no parity and one stop bit. It returns whatever
    // OpenDevice returns for the slave path.
    bool Open(CSerialPort& port, int baud = 9600, uint8_t dataBits = 8,
              Parity parity = Parity::None, StopBits stopBits = StopBits::One) {
        return port.OpenDevice(m_pty.SlavePath(), baud, dataBits, parity, stopBits);
    }

    PtyPair m_pty;
};

}  // namespace

TEST_F(SerialPortTest, OpensTheDeviceAndSaysWhich) {
    CSerialPort port;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(Open(port));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath(), m_pty.SlavePath());
    // After a close the port reports itself closed and forgets its path, so DevicePath is only
    // meaningful while open.
    EXPECT_TRUE(port.ClosePort());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.DevicePath().isEmpty());
}

// The refusal lasts only while the first instance holds the device: once it closes, the same
// second instance opens.
TEST_F(SerialPortTest, SecondOpenerFailsAndStaysClosed) {
    CSerialPort first;
    CSerialPort second;
    ASSERT_TRUE(Open(first));
    EXPECT_FALSE(Open(second));
    EXPECT_FALSE(second.IsOpen());
    first.ClosePort();
    EXPECT_TRUE(Open(second));
}

TEST_F(SerialPortTest, DeviceLockedByAnotherOpenerFails) {
    // Another program that locks the device (as flock-using terminal programs do).
    const int other = ::open(m_pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    // LOCK_NB makes the assertion fail at once, rather than hang, if the lock cannot be taken.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    CSerialPort port;
    EXPECT_FALSE(Open(port));
    EXPECT_FALSE(port.IsOpen());
    ::close(other);
    EXPECT_TRUE(Open(port));
}

TEST_F(SerialPortTest, SecondOpenOnAnOpenInstanceKeepsTheParameters) {
    CSerialPort port;
    ASSERT_TRUE(Open(port, 9600, 8));
    // This open reports success, but the settings read back below are still 9600 8N1 without
    // parity: the second call's parameters are not applied.
    EXPECT_TRUE(Open(port, 1200, 7, Parity::Even, StopBits::Two));
    const termios t = SlaveSettings(m_pty);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
}

TEST_F(SerialPortTest, MissingDeviceAndNonTerminalFailWithoutLeaks) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CSerialPort port;  // holds its wake-up descriptor for its whole life
    // Counted after the port exists, so only descriptors left behind by the three failed opens
    // could change the count.
    const int before = OpenDescriptorCount();
    EXPECT_FALSE(port.OpenDevice(dir.filePath(QStringLiteral("missing")), 9600, 8, Parity::None,
                                 StopBits::One));
    EXPECT_FALSE(port.OpenDevice(plain, 9600, 8, Parity::None, StopBits::One));
    EXPECT_FALSE(port.OpenDevice(QString(), 9600, 8, Parity::None, StopBits::One));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// Parameters the driver refuses; each failure leaves the device closed and free.
struct BadParameters {
    const char* label;
    int baud;
    int dataBits;
    // Plain ints, so any code, including ones outside the named values such as 3, can be cast into
    // Parity or StopBits.
    int parity;
    int stopBits;
};

// Makes gtest print the label in failure messages instead of the struct's raw bytes.
void PrintTo(const BadParameters& c, std::ostream* os) {
    *os << c.label;
}

class SerialPortRefusesTest : public SerialPortTest,
                              public ::testing::WithParamInterface<BadParameters> {};

TEST_P(SerialPortRefusesTest, LeavesNothingOpen) {
    const BadParameters& p = GetParam();
    // Flags are compared before and after, so a refused open must leave no partial settings on the
    // device. The fresh instance at the end shows the device was not left locked.
    const termios before = SlaveSettings(m_pty);
    CSerialPort port;
    const int descriptors = OpenDescriptorCount();
    EXPECT_FALSE(Open(port, p.baud, static_cast<uint8_t>(p.dataBits), static_cast<Parity>(p.parity),
                      static_cast<StopBits>(p.stopBits)));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    const termios after = SlaveSettings(m_pty);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    CSerialPort again;
    EXPECT_TRUE(Open(again));
}

// The name generator makes each label the test's suffix, e.g.
// Cases/SerialPortRefusesTest.LeavesNothingOpen/OddBaud, so labels must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, SerialPortRefusesTest,
                         ::testing::Values(BadParameters{"OddBaud", 12345, 8, 0, 0},
                                           BadParameters{"ZeroBaud", 0, 8, 0, 0},
                                           BadParameters{"NineDataBits", 9600, 9, 0, 0},
                                           BadParameters{"MarkParity", 9600, 8, 3, 0},
                                           BadParameters{"StopBitsCode3", 9600, 8, 0, 3}),
                         [](const auto& test) { return std::string(test.param.label); });

// The line settings each parameter set leaves on the device.
struct LineRow {
    const char* name;
    int baud;
    int dataBits;
    int parity;
    int stopBits;
    // The expected results: the speed_t constant, the CSIZE field, the PARENB/PARODD pair, and
    // whether CSTOPB is set.
    speed_t speed;
    tcflag_t size;
    tcflag_t parityBits;
    bool twoStopBits;
};

void PrintTo(const LineRow& c, std::ostream* os) {
    *os << c.name;
}

// The pure set-up on a termios record: every bit the row names.
class LineSettingsTest : public ::testing::TestWithParam<LineRow> {};

TEST_P(LineSettingsTest, SetsBaudSizeParityAndStopBitsOnly) {
    const LineRow& row = GetParam();
    termios t{};
    // The starting record has flags that must survive (IXON, IXOFF, CRTSCTS, HUPCL) and flags that
    // must be replaced (CS5, PARENB). For B19200_8O1 the size goes from CS5 to CS8, and PARODD is
    // added to PARENB.
    t.c_iflag = IXON | IXOFF;
    t.c_cflag = CS5 | PARENB | CRTSCTS | HUPCL;
    ASSERT_TRUE(TermiosSettings::ApplyLineSettings(t, row.baud, static_cast<uint8_t>(row.dataBits),
                                                   static_cast<Parity>(row.parity),
                                                   static_cast<StopBits>(row.stopBits)));
    EXPECT_EQ(cfgetospeed(&t), row.speed);
    EXPECT_EQ(cfgetispeed(&t), row.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, row.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), row.parityBits);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, row.twoStopBits);
    // Hardware flow control and hang-up on close belong to the device, not the row, so they stay
    // set.
    EXPECT_EQ(t.c_cflag & (CRTSCTS | HUPCL), static_cast<tcflag_t>(CRTSCTS | HUPCL));
    EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(IXON | IXOFF));
}

// The same on a real device; a pseudo-terminal keeps speed and stop bits (Linux forces CS8 and
// no parity on it).
class SerialPortLineTest : public SerialPortTest, public ::testing::WithParamInterface<LineRow> {};

TEST_P(SerialPortLineTest, OpensWithTheSpeedAndStopBits) {
    const LineRow& row = GetParam();
    CSerialPort port;
    ASSERT_TRUE(Open(port, row.baud, static_cast<uint8_t>(row.dataBits),
                     static_cast<Parity>(row.parity), static_cast<StopBits>(row.stopBits)));
    const termios t = SlaveSettings(m_pty);
    // Input and output speed are both checked: the setting must apply in both directions.
    EXPECT_EQ(cfgetospeed(&t), row.speed);
    EXPECT_EQ(cfgetispeed(&t), row.speed);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, row.twoStopBits);
}

// One table feeds both suites. Parity codes map as 0 to none, 1 to PARENB|PARODD and 2 to PARENB
// alone. Stop-bit code 1 (rows ending _5) sets CSTOPB just as code 2 does.
const auto kLineRows =
    ::testing::Values(LineRow{"Defaults1200_7N1", 1200, 7, 0, 0, B1200, CS7, 0, false},
                      LineRow{"B9600_8N1", 9600, 8, 0, 0, B9600, CS8, 0, false},
                      LineRow{"B19200_8O1", 19200, 8, 1, 0, B19200, CS8, PARENB | PARODD, false},
                      LineRow{"B38400_7E2", 38400, 7, 2, 2, B38400, CS7, PARENB, true},
                      LineRow{"B115200_8N1_5", 115200, 8, 0, 1, B115200, CS8, 0, true},
                      LineRow{"B2400_5N1_5", 2400, 5, 0, 1, B2400, CS5, 0, true},
                      LineRow{"B4800_6E2", 4800, 6, 2, 2, B4800, CS6, PARENB, true});

INSTANTIATE_TEST_SUITE_P(Rows, LineSettingsTest, kLineRows,
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Rows, SerialPortLineTest, kLineRows,
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LineSettings, RawBytesLeavesFlowControlAndParityChecking) {
    termios t{};
    t.c_iflag =
        IXON | IXOFF | IXANY | INPCK | IGNPAR | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    t.c_cflag = CS7 | CRTSCTS | HUPCL;
    TermiosSettings::MakeRawBytes(t);
    // Flow control and parity checking survive, while CR/NL translation, ISTRIP, BRKINT and PARMRK
    // go, so bytes arrive unaltered. IGNBRK is added.
    EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | IGNBRK));
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag, 0u);
    // The size and hardware-flow bits are kept; CREAD enables the receiver, and CLOCAL ignores the
    // modem control lines.
    EXPECT_EQ(t.c_cflag, static_cast<tcflag_t>(CS7 | CRTSCTS | HUPCL | CREAD | CLOCAL));
    // VMIN and VTIME of zero make a read return at once with whatever is waiting, possibly
    // nothing.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    // Start bit plus data, parity and stop bits: 1+8+0+1 = 10, and 1+7+1+2 = 11.
    EXPECT_EQ(TermiosSettings::BitsPerByte(8, Parity::None, StopBits::One), 10);
    EXPECT_EQ(TermiosSettings::BitsPerByte(7, Parity::Even, StopBits::Two), 11);
}

TEST_F(SerialPortTest, FlowControlStaysAsFoundAndTheLineIsRaw) {
    termios t = SlaveSettings(m_pty);
    // Flow control and cooked-mode flags are set on the device before the port sees it, to tell
    // which ones the open keeps.
    t.c_iflag |= IXON | IXOFF | ICRNL;
    t.c_cflag |= CRTSCTS;
    t.c_lflag |= ICANON | ECHO;
    t.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(tcsetattr(m_pty.OwnSlaveFd(), TCSANOW, &t), 0);

    CSerialPort port;
    ASSERT_TRUE(Open(port, 9600, 8, Parity::None, StopBits::One));
    const termios open = SlaveSettings(m_pty);
    EXPECT_NE(open.c_iflag & IXON, 0u);
    EXPECT_NE(open.c_iflag & IXOFF, 0u);
    EXPECT_NE(open.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(open.c_iflag & ICRNL, 0u);
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(open.c_oflag & OPOST, 0u);

    // After the close, the cooked flags (ICANON, ECHO, ICRNL) are back, so the close restores the
    // settings found at open.
    port.ClosePort();
    const termios closed = SlaveSettings(m_pty);
    EXPECT_EQ(closed.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_NE(closed.c_iflag & ICRNL, 0u);
}

TEST_F(SerialPortTest, SendsBytesUnchanged) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    // The explicit length of 12 keeps the embedded NUL and the bytes after it. The bytes include
    // 0x04 and high bytes, which a translating line would alter.
    const QByteArray bytes("Xz\r\n\0\x04\xa1\xe3 end", 12);
    // Send's result tests false when nothing went wrong.
    EXPECT_FALSE(port.Send(bytes.constData(), static_cast<int>(bytes.size())));
    EXPECT_EQ(m_pty.Receive(12, 2000), bytes);
}

// A pause after a send must be a pause on the line: the send lasts at least as long as the line
// needs to carry the bytes, even where the driver's queue empties at once (as on this pty).
TEST_F(SerialPortTest, SendLastsAsLongAsTheLineNeedsForTheBytes) {
    CSerialPort port;
    // 1200 baud, 7 data bits, even parity, 2 stop bits: 11 bits a byte, 60 bytes in 550 ms.
    ASSERT_TRUE(Open(port, 1200, 7, Parity::Even, StopBits::Two));
    const QByteArray bytes(60, 'x');
    const auto start = Clock::now();
    EXPECT_FALSE(port.Send(bytes.constData(), static_cast<int>(bytes.size())));
    // 550 ms is exactly 60 bytes at 11 bits each on a 1200-baud line, so the bound leaves no slack
    // below the line time.
    EXPECT_GE(MillisecondsSince(start), 550);
    EXPECT_EQ(m_pty.Receive(60, 2000), bytes);
}

TEST_F(SerialPortTest, SendsALargeBufferWhileTheFarEndReads) {
    CSerialPort port;
    ASSERT_TRUE(Open(port, 921600));  // the fastest line: the send lasts the bytes' line time
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes.append(static_cast<char>('A' + i % 26));
    }
    QByteArray received;
    // The far end reads on its own thread while Send is still writing, so the send is not left
    // waiting on a full queue. At 10 bits per byte, 20000 bytes need about 217 ms of line time at
    // 921600 baud.
    std::thread reader([&] { received = m_pty.Receive(static_cast<int>(bytes.size()), 5000); });
    EXPECT_FALSE(port.Send(bytes.constData(), static_cast<int>(bytes.size())));
    reader.join();
    EXPECT_EQ(received, bytes);
}

TEST_F(SerialPortTest, ReadsWhatIsWaitingInPiecesOfAtMostN) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    QByteArray sent;
    for (int i = 0; i < 300; ++i) {
        // The values run 0 through 255 and then 0 through 43, so every byte value is sent at least
        // once.
        sent.append(static_cast<char>(i % 256));
    }
    ASSERT_TRUE(m_pty.Send(sent));
    ASSERT_EQ(port.AwaitInput(2000), CSerialPort::Input::Ready);
    // A pseudo-terminal hands the bytes on in pieces: all must wait before the first read.
    ASSERT_TRUE(WaitUntil([&] { return m_pty.WaitingAtSlave() == 300; }, std::chrono::seconds(5)));

    char buffer[128];
    QByteArray received;
    // 300 waiting bytes in reads of at most 128 come out as 128, 128 and 44.
    EXPECT_EQ(port.ReadAvailable(buffer, 128), 128);
    received.append(buffer, 128);
    EXPECT_EQ(port.ReadAvailable(buffer, 128), 128);
    received.append(buffer, 128);
    EXPECT_EQ(port.ReadAvailable(buffer, 128), 44);
    received.append(buffer, 44);
    EXPECT_EQ(received, sent);

    // Nothing left: returns at once rather than waiting for more (generous bound for a loaded
    // machine or a sanitizer build; a read that waited would not come back at all).
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadAvailable(buffer, 128), 0);
    EXPECT_LT(MillisecondsSince(start), 3000);
}

TEST_F(SerialPortTest, KeepsTheRestOfTheBufferUntouched) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    ASSERT_TRUE(m_pty.Send(QByteArray("\x06OK", 3)));
    ASSERT_EQ(port.AwaitInput(2000), CSerialPort::Input::Ready);
    ASSERT_TRUE(WaitUntil([&] { return m_pty.WaitingAtSlave() == 3; }, std::chrono::seconds(5)));
    char buffer[10] = {};
    EXPECT_EQ(port.ReadAvailable(buffer, 10), 3);
    // Only the 3 bytes read are written, and the other 7 keep their zeros.
    EXPECT_EQ(QByteArray(buffer, 10), QByteArray("\x06OK\0\0\0\0\0\0\0", 10));
}

TEST_F(SerialPortTest, PurgeDiscardsWaitingInput) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    ASSERT_TRUE(m_pty.Send("stale bytes"));
    ASSERT_EQ(port.AwaitInput(2000), CSerialPort::Input::Ready);
    ASSERT_TRUE(WaitUntil([&] { return m_pty.WaitingAtSlave() == 11; }, std::chrono::seconds(5)));
    // The purge drops all 11 waiting bytes. The 5 bytes sent afterwards still arrive, so the purge
    // does not stop later input.
    port.PurgeQueues();
    char buffer[32];
    EXPECT_EQ(port.ReadAvailable(buffer, 32), 0);
    ASSERT_TRUE(m_pty.Send("fresh"));
    ASSERT_EQ(port.AwaitInput(2000), CSerialPort::Input::Ready);
    ASSERT_TRUE(WaitUntil([&] { return m_pty.WaitingAtSlave() == 5; }, std::chrono::seconds(5)));
    EXPECT_EQ(port.ReadAvailable(buffer, 32), 5);
}

TEST_F(SerialPortTest, ClosedPortDoesNothing) {
    CSerialPort port;
    char buffer[8];
    EXPECT_TRUE(port.ClosePort());
    bool closed = false;
    // On a closed port, Send sets the closed flag. ReadAvailable returns 0, AwaitInput answers
    // Closed, and PurgeQueues and a repeated ClosePort are harmless.
    EXPECT_FALSE(port.Send("abc", 3, CSerialPort::kWriteLimit, &closed));
    EXPECT_TRUE(closed);
    EXPECT_EQ(port.ReadAvailable(buffer, 8), 0);
    EXPECT_EQ(port.AwaitInput(1000), CSerialPort::Input::Closed);
    port.PurgeQueues();
    ASSERT_TRUE(Open(port));
    int handedOver = -1;
    // A zero count or null data hands nothing over: handedOver is set to 0, not left at -1.
    EXPECT_FALSE(port.Send("abc", 0, CSerialPort::kWriteLimit, nullptr, &handedOver));
    EXPECT_EQ(handedOver, 0);
    EXPECT_FALSE(port.Send(nullptr, 3, CSerialPort::kWriteLimit, nullptr, &handedOver));
    EXPECT_EQ(handedOver, 0);
    EXPECT_TRUE(port.ClosePort());
    EXPECT_TRUE(port.ClosePort());
    closed = false;
    EXPECT_FALSE(port.Send("abc", 3, CSerialPort::kWriteLimit, &closed));
    EXPECT_TRUE(closed);
    // A 100 ms read at the far end finds nothing, so none of these sends reached the line.
    EXPECT_TRUE(m_pty.Receive(1, 100).isEmpty());
}

TEST_F(SerialPortTest, AwaitInputWakesOnDataAndTimesOut) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    auto start = Clock::now();
    EXPECT_EQ(port.AwaitInput(200), CSerialPort::Input::Quiet);
    // 190 rather than 200 allows for timer granularity.
    EXPECT_GE(MillisecondsSince(start), 190);

    std::thread far([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_pty.Send("x");
    });
    start = Clock::now();
    // The byte arrives after about 100 ms from the other thread. The 5 s bound proves the wait
    // woke on it rather than running out its 10 s.
    EXPECT_EQ(port.AwaitInput(10000), CSerialPort::Input::Ready);
    EXPECT_LT(MillisecondsSince(start), 5000);
    far.join();
}

TEST_F(SerialPortTest, CloseFromAnotherThreadEndsAWaitAtOnce) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    std::atomic<long long> waited{-1};
    std::atomic<bool> waiting{false};
    std::thread worker([&] {
        const auto start = Clock::now();
        waiting = true;
        const bool input = port.AwaitInput(10000) == CSerialPort::Input::Ready;
        // -2 marks a wait that ended with input. Otherwise the worker stores how long it waited
        // before the close ended it.
        waited = input ? -2 : MillisecondsSince(start);
    });
    // The worker's clock runs before the close's 100 ms do, however late it was scheduled.
    EXPECT_TRUE(WaitUntil([&] { return waiting.load(); }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto closeStart = Clock::now();
    EXPECT_TRUE(port.ClosePort());
    EXPECT_LT(MillisecondsSince(closeStart), 3000);
    worker.join();
    // At least 50 ms shows the wait was really under way when the close came; under 5 s shows the
    // close, not the 10 s timeout, ended it.
    EXPECT_GE(waited.load(), 50);
    EXPECT_LT(waited.load(), 5000);
}

TEST_F(SerialPortTest, CloseFromAnotherThreadEndsABlockedSendAtOnce) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    // A megabyte, far more than the pseudo-terminal buffers, so the send blocks until something
    // else ends it.
    const QByteArray bytes(1 << 20, 'z');  // far more than the pseudo-terminal buffers
    std::atomic<long long> took{-1};
    std::thread worker([&] {
        const auto start = Clock::now();
        bool closed = false;
        EXPECT_FALSE(port.Send(bytes.constData(), static_cast<int>(bytes.size()),
                               CSerialPort::kWriteLimit, &closed));
        EXPECT_TRUE(closed);
        took = MillisecondsSince(start);
    });
    // The send has begun once its first bytes reach the far end; it then blocks on the rest.
    EXPECT_TRUE(WaitUntil([&] { return m_pty.WaitingAtMaster() > 0; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    port.ClosePort();
    worker.join();
    // The close must also report the send as closed, through the closed flag checked in the
    // worker.
    EXPECT_LT(took.load(), 4000);  // not the 5 s write limit
}

// Nobody reads the far end: the write gives up at the limit (shortened here from its 5 s) and
// says why.
TEST_F(SerialPortTest, SendGivesUpAfterTheWriteLimit) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    // Shortened so the test does not take the full limit. The same limit is passed to Send through
    // WriteLimit.
    port.SetWriteLimit(std::chrono::milliseconds(300));
    const QByteArray bytes(1 << 20, 'z');
    const auto start = Clock::now();
    const PortError sent =
        port.Send(bytes.constData(), static_cast<int>(bytes.size()), port.WriteLimit());
    const long long took = MillisecondsSince(start);
    EXPECT_GE(took, 290);
    EXPECT_LT(took, 4000);
    // The fault comes back both in the returned error and in LastError.
    EXPECT_EQ(sent.fault, PortFault::WriteLimit);
    EXPECT_EQ(port.LastError().fault, PortFault::WriteLimit);
    EXPECT_TRUE(port.ClosePort());
}

TEST_F(SerialPortTest, HungUpLineNeitherSpinsNorBlocks) {
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    m_pty.CloseOwnSlave();
    // With both other descriptors to the line gone, the slave sees a hang-up.
    m_pty.CloseMaster();  // the far end goes away
    auto start = Clock::now();
    EXPECT_EQ(port.AwaitInput(300), CSerialPort::Input::HungUp);
    EXPECT_EQ(port.LastError().fault, PortFault::HungUp);
    // HungUp must come back within 1 s, not spin in a loop or block; the following send and read
    // must also return promptly.
    EXPECT_LT(MillisecondsSince(start), 1000);
    start = Clock::now();
    port.Send("abc", 3);
    EXPECT_LT(MillisecondsSince(start), 3000);
    char buffer[8];
    EXPECT_EQ(port.ReadAvailable(buffer, 8), 0);
    port.PurgeQueues();
    EXPECT_TRUE(port.ClosePort());
}

TEST_F(SerialPortTest, ManyOpensAndClosesLeakNoDescriptor) {
    CSerialPort port;
    CSerialPort rival;
    const int before = OpenDescriptorCount();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Open(port));
        // The rival is refused on every one of the 50 rounds. The count after them shows neither
        // the opens nor the refusals leave a descriptor behind.
        EXPECT_FALSE(Open(rival));
        port.ClosePort();
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(SerialPortTest, ReaderThreadAndClosingThreadRaceSafely) {
    CSerialPort port;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        char buffer[128];
        while (!stop) {
            // A closed port answers AwaitInput at once, so the 1 ms sleep keeps this loop from
            // spinning while the main thread has the port closed.
            if (port.AwaitInput(5) == CSerialPort::Input::Ready) {
                port.ReadAvailable(buffer, 128);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    std::thread writer([&] {
        while (!stop) {
            port.Send("ping", 4);
            m_pty.Send("pong");
            // The 2 ms read drains the far end so the writer's sends do not fill the line.
            m_pty.Receive(4, 2);
        }
    });
    for (int i = 0; i < 100; ++i) {
        // Each of the 100 rounds opens, purges and closes the port under the reader and writer
        // threads; whether this Open succeeds is not checked.
        Open(port);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        port.PurgeQueues();
        port.ClosePort();
    }
    stop = true;
    reader.join();
    writer.join();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, OpenPortMapsThePortNumberThroughTheSettingsFile) {
    ScopedSettingsFile settings;
    QFile file(settings.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Port number n is looked up as COMn under [Ports], so only port 3 names the pseudo-terminal
    // here.
    file.write("[Ports]\nCOM3=" + m_pty.SlavePath().toLocal8Bit() + "\n");
    file.close();
    CSerialPort port;
    PortParameters parameters;
    parameters.port = 2;
    parameters.baudRate = 9600;
    parameters.dataBits = 8;
    // Port 2 has no entry: it may fail or open some other device, but it must not reach the
    // pseudo-terminal.
    EXPECT_FALSE(OpenPortWith(port, parameters) && port.DevicePath() == m_pty.SlavePath());
    port.ClosePort();
    parameters.port = 3;
    EXPECT_TRUE(OpenPortWith(port, parameters));
    EXPECT_EQ(port.DevicePath(), m_pty.SlavePath());
}

// ---- the port-number-to-device mapping ----

namespace {

// A failed ASSERT in a helper returning void ends only the helper, not the calling test.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void WriteSettings(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

TEST(PortDevice, FallsBackToUsbThenAcmThenSerial) {
    ScopedSettingsFile settings;
    QTemporaryDir dev;
    const QString folder = dev.path();
    // Port 3 looks for index 2 (n - 1) in the given folder, taking ttyUSB before ttyACM before
    // ttyS. Each touch adds a name that takes precedence over the one before.
    EXPECT_TRUE(PortDevice::DeviceForPort(3, folder).isEmpty());
    Touch(folder + QStringLiteral("/ttyS2"));
    EXPECT_EQ(PortDevice::DeviceForPort(3, folder), folder + QStringLiteral("/ttyS2"));
    Touch(folder + QStringLiteral("/ttyACM2"));
    EXPECT_EQ(PortDevice::DeviceForPort(3, folder), folder + QStringLiteral("/ttyACM2"));
    Touch(folder + QStringLiteral("/ttyUSB2"));
    EXPECT_EQ(PortDevice::DeviceForPort(3, folder), folder + QStringLiteral("/ttyUSB2"));
    EXPECT_TRUE(PortDevice::DeviceForPort(2, folder).isEmpty());
    // Port 0 has no device: n - 1 would be -1.
    EXPECT_TRUE(PortDevice::DeviceForPort(0, folder).isEmpty());
    EXPECT_EQ(PortDevice::FallbackCandidates(1, QStringLiteral("/dev")),
              QStringList({"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0"}));
}

TEST(PortDevice, ExplicitEntryWinsEvenWhenAbsent) {
    ScopedSettingsFile settings;
    QTemporaryDir dev;
    Touch(dev.path() + QStringLiteral("/ttyUSB0"));
    // An entry wins even though its path does not exist. A bare name is placed under /dev, not
    // under the folder passed in.
    WriteSettings(settings.Path(), "[Ports]\nCOM1=/dev/pts/77\nCOM2=ttyXRUSB1\n");
    EXPECT_EQ(PortDevice::DeviceForPort(1, dev.path()), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(PortDevice::DeviceForPort(2, dev.path()), QStringLiteral("/dev/ttyXRUSB1"));
    EXPECT_EQ(PortDevice::Describe(1, dev.path()),
              QStringLiteral("COM1: /dev/pts/77 (settings file, not present)"));
}

TEST(PortDevice, DescribesEveryCase) {
    ScopedSettingsFile settings;
    QTemporaryDir dev;
    Touch(dev.path() + QStringLiteral("/ttyACM0"));
    WriteSettings(settings.Path(), "[Ports]\nCOM2=" + dev.path().toLocal8Bit() + "/ttyACM0\n");
    // COM1 has no entry and falls back to the ttyACM0 present in the folder, which carries no
    // suffix. COM2 names the same path through the settings file, so its description ends
    // "(settings file)".
    EXPECT_EQ(PortDevice::Describe(1, dev.path()),
              QStringLiteral("COM1: ") + dev.path() + QStringLiteral("/ttyACM0"));
    EXPECT_EQ(PortDevice::Describe(2, dev.path()),
              QStringLiteral("COM2: ") + dev.path() + QStringLiteral("/ttyACM0 (settings file)"));
    // When nothing matches, the description lists the candidates in the order they were tried.
    EXPECT_EQ(PortDevice::Describe(3, dev.path()),
              QStringLiteral("COM3: no device (%1/ttyUSB2, %1/ttyACM2, %1/ttyS2 absent)")
                  .arg(dev.path()));
}
