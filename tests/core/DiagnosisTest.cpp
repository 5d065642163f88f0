// The serial link diagnosis over made-up systems: a temporary folder holding the /dev, /sys,
// /proc, /etc, udev and lock files a machine would have, and a login whose groups are given.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "diag/Diagnosis.h"
#include "diag/SystemView.h"
#include "support/TestDirs.h"

namespace {

// These match the gid of dialout and the uid of ann in the /etc/group and /etc/passwd lines that
// MadeUpSystem writes.
constexpr unsigned kDialout = 20;
constexpr unsigned kUser = 1000;

// A machine in a folder. The user "ann" (uid 1000) and group dialout (gid 20) always exist;
// what else is there each case adds.
class MadeUpSystem : public SystemView {
public:
    // SystemView gets the temporary folder as its root, and Path maps an absolute system path into
    // it. The constructor writes passwd and a group file in which dialout has no members yet.
    explicit MadeUpSystem(const QString& root) : SystemView(root) {
        Write("/etc/passwd",
              "root:x:0:0:root:/root:/bin/bash\nann:x:1000:1000::/home/ann:/bin/sh\n");
        SetDialoutMembers("");
    }

    // Parent folders are created first, since cases write deep paths such as the /sys/devices
    // attributes into an empty root.
    void Write(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path(path)).path());
        QFile file(Path(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Relative targets resolve from the link's own folder inside the root, so ../../ttyUSB0 under
    // /dev/serial/by-id reaches the made-up /dev/ttyUSB0.
    void Link(const QString& path, const QString& target) const {
        QDir().mkpath(QFileInfo(Path(path)).path());
        ASSERT_TRUE(QFile::link(target, Path(path)));
    }
    void SetDialoutMembers(const QByteArray& members) const {
        Write("/etc/group", "root:x:0:\ndialout:x:20:" + members + "\nann:x:1000:\n");
    }

    // An FTDI adapter at /dev/ttyUSB0, owned by root:dialout 0660, as udev leaves it.
    void AddFtdiAdapter() {
        // Builds the node, the by-id link, the sysfs vendor and product files, the driver link and
        // the 188:0 device number. The driver link climbs six folders from .../1-1:1.0/ttyUSB0
        // back to /sys.
        Write("/dev/ttyUSB0", {});
        Link("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
        const QString usb = "/sys/devices/pci0000:00/usb1/1-1";
        Write(usb + "/idVendor", "0403\n");
        Write(usb + "/idProduct", "6001\n");
        Write(usb + "/product", "FT232R USB UART\n");
        QDir().mkpath(Path("/sys/bus/usb-serial/drivers/ftdi_sio"));
        Link(usb + "/1-1:1.0/ttyUSB0/driver", "../../../../../../bus/usb-serial/drivers/ftdi_sio");
        Write("/sys/class/tty/ttyUSB0/dev", "188:0\n");
        Link("/sys/class/tty/ttyUSB0/device",
             "../../../devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");
        // OwnerOf answers ownership from m_owners, not from the file on disk.
        m_owners["/dev/ttyUSB0"] = {0, kDialout, 0660};
    }
    void AddProcess(int pid, const QByteArray& command) const {
        // Writing only the comm file is how a case makes a process exist by name. A pid without
        // one, such as 4343 in StaleLock, counts as gone.
        Write(QStringLiteral("/proc/%1/comm").arg(pid), command + '\n');
    }

    std::optional<Owner> OwnerOf(const QString& absolute) const override {
        const auto it = m_owners.find(absolute);
        return it == m_owners.end() ? std::nullopt : std::optional<Owner>(it->second);
    }
    // Returns the groups field, so a case can model whether the current login already has dialout,
    // apart from what /etc/group lists.
    QList<unsigned> ProcessGroups() const override { return groups; }
    unsigned UserId() const override { return kUser; }
    // Reported as the diagnosis's own pid; no case writes /proc/1.
    qint64 OwnPid() const override { return 1; }

    // Starts with the user's own group only; a case appends kDialout to model a login that already
    // has it.
    QList<unsigned> groups{kUser};

private:
    std::map<QString, Owner> m_owners;
};

// A finding matches when its check name and level are equal and says occurs in its text and fix
// together.
struct Expected {
    const char* check;
    Finding::Level level;
    const char* says;  // a piece of the finding's text or fix
};

struct SystemCase {
    const char* name;
    std::function<void(MadeUpSystem&)> setUp;
    std::vector<Expected> expected;
};

void PrintTo(const SystemCase& c, std::ostream* os) {
    *os << c.name;
}

using L = Finding::Level;

const QByteArray kBrlttyFtdi =
    "# Device: 0403:6001\n"
    "ENV{PRODUCT}==\"403/6001/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"sk\", GOTO=\"brltty_usb_run\"\n";
const QByteArray kBrlttyCh340 =
    "ENV{PRODUCT}==\"1a86/7523/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", GOTO=\"brltty_usb_run\"\n";

std::vector<SystemCase> Cases() {
    return {
        {"UserInGroupAndLoggedIn",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.SetDialoutMembers("ann");
             s.groups << kDialout;
         },
         {{"device", L::Ok, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
          {"device", L::Ok, "USB 0403:6001 FT232R USB UART; driver ftdi_sio"},
          {"device", L::Ok, "COM1 maps to it"},
          {"permission", L::Ok, "this login has it"},
          {"brltty", L::Ok, "not installed"},
          {"modemmanager", L::Ok, "not running"},
          {"holders", L::Ok, "No other program"},
          {"lock", L::Ok, "No lock file"}}},
        {"UserNotInGroup",
         [](MadeUpSystem& s) { s.AddFtdiAdapter(); },
         {{"permission", L::Problem, "user ann is not in it"},
          {"permission", L::Problem, "sudo usermod -aG dialout ann"}}},
        {"AddedButNotLoggedInAgain",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.SetDialoutMembers("bob,ann");
         },
         {{"permission", L::Problem, "was added to it, but this login does not have it yet"},
          {"permission", L::Problem, "Log out and log in again"}}},
        {"BrlttyRuleClaimsTheAdapter",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.Write("/lib/udev/rules.d/85-brltty.rules", kBrlttyCh340 + kBrlttyFtdi);
         },
         {{"brltty", L::Problem, "85-brltty.rules line 3) claims this adapter (0403:6001)"},
          {"brltty", L::Problem, "sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules"}}},
        {"BrlttyRuleForAnotherChip",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.Write("/usr/lib/udev/rules.d/85-brltty.rules", kBrlttyCh340);
         },
         {{"brltty", L::Ok, "do not claim this adapter (0403:6001)"}}},
        {"BrlttyRuleSwitchedOff",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.Write("/lib/udev/rules.d/85-brltty.rules", kBrlttyFtdi);
             // Linking the /etc rule to /dev/null masks the packaged rule, so the adapter counts
             // as unclaimed even though brltty is installed.
             s.Link("/etc/udev/rules.d/85-brltty.rules", "/dev/null");
             s.Write("/var/lib/dpkg/status",
                     "Package: brltty\nStatus: install ok installed\nVersion: 6.5-7\n\n");
         },
         {{"brltty", L::Ok, "do not claim this adapter"}}},
        {"BrlttyWithoutAdapterNamesTheChips",
         [](MadeUpSystem& s) {
             s.Write("/lib/udev/rules.d/85-brltty.rules", kBrlttyFtdi + kBrlttyCh340);
         },
         {{"device", L::Problem, "/dev/ttyUSB0 is not present"},
          {"brltty", L::Problem, "FTDI FT232R (0403:6001), CH340 (1a86:7523)"}}},
        {"ModemManagerRunningUnmarked",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.AddProcess(700, "ModemManager");
         },
         {{"modemmanager", L::Problem, "may send modem commands into /dev/ttyUSB0"},
          {"modemmanager", L::Problem,
           R"(ATTRS{idVendor}=="0403", ATTRS{idProduct}=="6001", ENV{ID_MM_DEVICE_IGNORE}="1")"}}},
        {"ModemManagerRunningMarkedByRule",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.AddProcess(700, "ModemManager");
             // The rule spans two lines joined by a backslash continuation, and the expected Ok
             // shows the check still sees the ignore flag.
             s.Write("/etc/udev/rules.d/99-instrument.rules",
                     "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", \\\n"
                     "  ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n");
         },
         {{"modemmanager", L::Ok, "marked to be left alone"}}},
        {"ModemManagerRunningMarkedInUdevDatabase",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.AddProcess(700, "ModemManager");
             // The file name c188:0 pairs with the 188:0 in /sys/class/tty/ttyUSB0/dev, which ties
             // this udev database entry to the adapter.
             s.Write("/run/udev/data/c188:0", "E:ID_VENDOR_ID=0403\nE:ID_MM_DEVICE_IGNORE=1\n");
         },
         {{"modemmanager", L::Ok, "marked to be left alone"}}},
        {"HolderProcess",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.AddProcess(4242, "minicom");
             // The fd link targets the node's real path inside the temporary root, since the
             // made-up /dev/ttyUSB0 is an ordinary file there.
             s.Link("/proc/4242/fd/3", QFileInfo(s.Path("/dev/ttyUSB0")).canonicalFilePath());
         },
         {{"holders", L::Problem, "/dev/ttyUSB0 is open in pid 4242 (minicom)"}}},
        {"LiveLock",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             s.AddProcess(4242, "minicom");
             // The pid is right-aligned in ten characters (six spaces and 4242). Pid 4242 has a
             // comm file, so the lock counts as live.
             s.Write("/var/lock/LCK..ttyUSB0", "      4242\n");
         },
         {{"lock", L::Problem, "/var/lock/LCK..ttyUSB0 names running process 4242 (minicom)"}}},
        {"StaleLock",
         [](MadeUpSystem& s) {
             s.AddFtdiAdapter();
             // No /proc/4343 exists, so this lock is only a Note, and ChangesNothing checks that
             // it stays in place.
             s.Write("/var/lock/LCK..ttyUSB0", "      4343\n");
         },
         {{"lock", L::Note, "stale: process 4343 is gone"}}},
        {"MissingDevice",
         [](MadeUpSystem& s) { s.SetDialoutMembers("ann"); },
         {{"device", L::Problem, "/dev/ttyUSB0 is not present"},
          {"device", L::Problem, "Plug the instrument's cable"},
          {"permission", L::Problem,
           "A USB-serial adapter belongs to group dialout; user ann was "
           "added"}}},
    };
}

class DiagnosisSystemTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(DiagnosisSystemTest, Findings) {
    ScopedSettingsFile settings;  // no [Ports] entries: COM1 falls back to /dev/ttyUSB0
    QTemporaryDir root;
    QTemporaryDir downloads;
    MadeUpSystem system(root.path());
    // Each case adds its files before Run, which sees the made-up system through the overrides
    // above.
    GetParam().setUp(system);

    Diagnosis::Request request;
    request.device = "/dev/ttyUSB0";
    request.downloadFolders = {downloads.path()};
    const Diagnosis::Result result = Diagnosis::Run(system, request);

    const QString all = Findings::Text(result.findings);
    for (const Expected& expected : GetParam().expected) {
        // The inner loop scans every finding; found needs just one that matches check, level and
        // text.
        bool found = false;
        for (const Finding& finding : result.findings) {
            found =
                found || (finding.check == QLatin1String(expected.check) &&
                          finding.level == expected.level &&
                          (finding.text + finding.fix).contains(QString::fromUtf8(expected.says)));
        }
        EXPECT_TRUE(found) << expected.check << " "
                           << Finding::LevelName(expected.level).toStdString() << " \""
                           << expected.says << "\" not in:\n"
                           << all.toStdString();
    }
    // Every problem says what to do.
    for (const Finding& finding : result.findings) {
        // A Problem with an empty fix fails here, whichever case produced it.
        EXPECT_TRUE(finding.level != L::Problem || !finding.fix.isEmpty())
            << finding.Line().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(MadeUpSystems, DiagnosisSystemTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The diagnosis reads; it never writes, not even a stale lock away.
TEST(DiagnosisTest, ChangesNothing) {
    ScopedSettingsFile settings;
    QTemporaryDir root;
    QTemporaryDir downloads;
    MadeUpSystem system(root.path());
    system.AddFtdiAdapter();
    system.Write("/var/lock/LCK..ttyUSB0", "      4343\n");
    Diagnosis::Request request;
    request.device = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    request.downloadFolders = {downloads.path()};
    const Diagnosis::Result result = Diagnosis::Run(system, request);
    EXPECT_EQ(result.device, "/dev/ttyUSB0");  // the by-id name followed to its node
    EXPECT_TRUE(QFile::exists(system.Path("/var/lock/LCK..ttyUSB0")));
}

// A COM number the settings file maps to a device that is gone says so, naming the mapping.
TEST(DiagnosisTest, MappedDeviceNotPresent) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::SaveValue("Ports", "COM2", "/dev/serial/by-id/usb-gone"));
    QTemporaryDir root;
    QTemporaryDir downloads;
    MadeUpSystem system(root.path());
    Diagnosis::Request request;
    // Only a COM number is given, so the device comes from the [Ports] mapping saved above.
    request.com = 2;
    request.downloadFolders = {downloads.path()};
    const Diagnosis::Result result = Diagnosis::Run(system, request);
    ASSERT_FALSE(result.findings.isEmpty());
    // The missing mapped device must be the first finding reported.
    EXPECT_EQ(result.findings.first().level, L::Problem);
    EXPECT_TRUE(result.findings.first().text.contains(
        "COM2 maps to /dev/serial/by-id/usb-gone (settings file), which is not present"));
}

}  // namespace
