// The error channel of the serial driver: errno to the fault the user can act on, and the text
// that says what to do, below the system's own message.
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include "serial/CSerialPort.h"
#include "serial/PortError.h"
#include "settings/PortParameters.h"
#include "support/PtyPair.h"

namespace {

struct ErrnoRow {
    const char* name;
    int code;
    bool opening;
    PortFault fault;
    const char* says;  // a piece of the explanation
};

void PrintTo(const ErrnoRow& c, std::ostream* os) {
    *os << c.name;
}

class PortErrorTableTest : public ::testing::TestWithParam<ErrnoRow> {};

TEST_P(PortErrorTableTest, MapsAndExplains) {
    const ErrnoRow& row = GetParam();
    const PortError error = PortErrors::FromErrno(row.code, "/dev/ttyUSB0", row.opening);
    EXPECT_EQ(error.fault, row.fault);
    const QString text = PortErrors::Explain(error);
    // The system's reason comes first where there is one, never "Unknown error".
    EXPECT_FALSE(text.contains("Unknown error"));
    EXPECT_TRUE(text.contains(QString::fromLatin1(row.says))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Errnos, PortErrorTableTest,
    ::testing::Values(
        ErrnoRow{"PermissionDenied", EACCES, true, PortFault::PermissionDenied,
                 "Permission denied: /dev/ttyUSB0"},
        ErrnoRow{"Busy", EBUSY, true, PortFault::Busy, "is held by another program"},
        ErrnoRow{"NoSuchDevice", ENOENT, true, PortFault::NoSuchDevice, "looked for /dev/ttyUSB0."},
        ErrnoRow{"NoDeviceAtOpen", ENODEV, true, PortFault::NoSuchDevice, "looked for"},
        ErrnoRow{"NotATerminal", ENOTTY, true, PortFault::NotATerminal, "is not a terminal"},
        ErrnoRow{"BadSettings", EINVAL, true, PortFault::BadSettings, "line settings"},
        ErrnoRow{"IoAfterOpenIsAHangUp", EIO, false, PortFault::HungUp,
                 "The instrument was disconnected: /dev/ttyUSB0 hung up (Input/output error)."},
        ErrnoRow{"GoneAfterOpenIsAHangUp", ENXIO, false, PortFault::HungUp, "disconnected"},
        ErrnoRow{"WriteLimit", ETIMEDOUT, false, PortFault::WriteLimit, "within 5 s"},
        ErrnoRow{"Other", ENOSPC, false, PortFault::Io, "No space left on device"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PortError, PermissionDeniedNamesTheGroupAndTheFix) {
    PortError error = PortErrors::FromErrno(EACCES, "/dev/ttyUSB0", true);
    error.group = "dialout";
    error.groupMayOpen = true;
    error.inGroup = false;
    EXPECT_EQ(PortErrors::Explain(error),
              "Permission denied: /dev/ttyUSB0 belongs to group dialout, and this user may not "
              "open it.\nTo fix it: sudo usermod -aG dialout $USER, then log out and log in "
              "again.");
    error.inGroup = true;
    EXPECT_TRUE(PortErrors::Explain(error).contains("log out and log in again"));
}

TEST(PortError, NoDeviceListsEveryPathLookedFor) {
    const PortError error = PortErrors::NoDevice({"/dev/ttyUSB2", "/dev/ttyACM2", "/dev/ttyS2"});
    EXPECT_TRUE(PortErrors::Explain(error).startsWith(
        "No such file or directory: looked for /dev/ttyUSB2, /dev/ttyACM2, /dev/ttyS2."));
}

// The system's message stays the first lines; the reason follows after a blank line.
TEST(PortError, TheSystemMessageStaysFirst) {
    PortParameters parameters;
    parameters.port = 3;
    EXPECT_EQ(PortNotOpenedMessage(parameters, {}),
              "COM3 doesn't exist or be\nopened by another program!");
    const QString text =
        PortNotOpenedMessage(parameters, PortErrors::FromErrno(ENOTTY, "/dev/null", true));
    EXPECT_TRUE(
        text.startsWith("COM3 doesn't exist or be\nopened by another program!\n\n"
                        "Inappropriate ioctl for device: /dev/null is not a terminal"));
}

TEST(PortError, HolderIsFoundInProc) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    // This process holds the device (the fixture's own slave), but a port never names its own
    // process as the holder: it is the opener.
    EXPECT_TRUE(PortErrors::Holders(pty.SlavePath()).isEmpty());
}

// The driver fills the channel on a failed open, and clears it on a good one.
TEST(PortError, OpenFailuresCarryTheirReason) {
    CSerialPort port;
    EXPECT_FALSE(port.OpenDevice("/nonexistent/tty", 9600, 8, Parity::None, StopBits::One));
    EXPECT_EQ(port.LastError().fault, PortFault::NoSuchDevice);
    EXPECT_FALSE(port.OpenDevice("/dev/null", 9600, 8, Parity::None, StopBits::One));
    EXPECT_EQ(port.LastError().fault, PortFault::NotATerminal);
    EXPECT_FALSE(port.IsOpen());

    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    EXPECT_FALSE(port.OpenDevice(pty.SlavePath(), 12345, 8, Parity::None, StopBits::One));
    EXPECT_EQ(port.LastError().fault, PortFault::BadSettings);
    ASSERT_TRUE(port.OpenDevice(pty.SlavePath(), 9600, 8, Parity::None, StopBits::One));
    EXPECT_FALSE(port.LastError());
    CSerialPort second;
    EXPECT_FALSE(second.OpenDevice(pty.SlavePath(), 9600, 8, Parity::None, StopBits::One));
    EXPECT_EQ(second.LastError().fault, PortFault::Busy);
}

// A hang-up is told at once, not slept through.
TEST(PortError, HangUpIsToldAtOnce) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    CSerialPort port;
    ASSERT_TRUE(port.OpenDevice(pty.SlavePath(), 9600, 8, Parity::None, StopBits::One));
    pty.CloseOwnSlave();
    pty.CloseMaster();
    EXPECT_EQ(port.AwaitInput(5000), CSerialPort::Input::HungUp);
    EXPECT_EQ(port.LastError().fault, PortFault::HungUp);
    bool closed = true;
    EXPECT_EQ(port.Send("abc", 3, CSerialPort::kWriteLimit, &closed).fault, PortFault::HungUp);
    EXPECT_FALSE(closed);
}

}  // namespace
