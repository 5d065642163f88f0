// The port list built from made-up listings: what `vellcomm-cli ports` prints and what the
// setting page shows.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "serial/PortListing.h"
#include "serial/PortWatcher.h"
#include "settings/PortDetection.h"
#include "support/CliRun.h"
#include "support/PtyPair.h"
#include "support/TestDirs.h"

namespace {

// Link names for three adapters; the last two are the same model and differ only in serial number.
const QString kFtdiById =
    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
const QString kProlificA = QStringLiteral("/dev/serial/by-id/usb-Prolific_PL2303-A1-if00-port0");
const QString kProlificB = QStringLiteral("/dev/serial/by-id/usb-Prolific_PL2303-B7-if00-port0");

// The fields are device, by-id link, description, maker and serial, as the expected texts in the
// rows show.
DetectedPort Ftdi() {
    return {QStringLiteral("/dev/ttyUSB0"), kFtdiById, QStringLiteral("FT232R USB UART"),
            QStringLiteral("FTDI"), QStringLiteral("A50285BI")};
}

// Only a device path is set, so the listing writes "-" in its other columns and shows the bare
// path.
DetectedPort Onboard(const QString& device) {
    return {device, {}, {}, {}, {}};
}

// Each row gives the detected ports, the port-number mappings and the links the resolver follows,
// together with the expected tab-separated lines, the displayed lines and the serial-port flag.
struct ListingRow {
    const char* name;
    QList<DetectedPort> detected;
    QList<PortMapping> mappings;
    QHash<QString, QString> links;  // what the resolver finds: path -> real device
    QStringList cli;
    QStringList shown;
    bool anySerialPort;
};

void PrintTo(const ListingRow& row, std::ostream* os) {
    *os << row.name;
}

class PortListingTest : public ::testing::TestWithParam<ListingRow> {};

}  // namespace

TEST_P(PortListingTest, BuildsTheLinesAndTheMappings) {
    const ListingRow& row = GetParam();
    // A listed device resolves to itself, and a link resolves to its entry in the row. Any other
    // path gets the empty default from QHash::value, which counts as absent.
    const auto resolve = [&row](const QString& path) {
        // Devices of the listing exist; links name what the row says; the rest is absent.
        for (const DetectedPort& port : row.detected) {
            if (port.device == path) {
                return path;
            }
        }
        return row.links.value(path);
    };
    // The lines come from the detection, the mappings and the resolver together; the loop below
    // renders each line once for display.
    const QList<PortLine> lines = PortListing::BuildLines(row.detected, row.mappings, resolve);
    EXPECT_EQ(PortListing::CliLines(lines), row.cli);
    QStringList shown;
    for (const PortLine& line : lines) {
        shown << PortListing::DisplayText(line);
    }
    EXPECT_EQ(shown, row.shown);
    // This is false where the only line is a pseudo-terminal, or where there are no lines.
    EXPECT_EQ(PortListing::AnySerialPortPresent(lines), row.anySerialPort);
}

// Devices come out in number order, /dev/ttyS2 before /dev/ttyS10, whatever the detection order. A
// mapping whose path resolves to nothing adds a display-only "not present" line but no CLI line. A
// mapped pseudo-terminal that was not detected is still listed; its port numbers are joined by ","
// on the CLI and ", " on display. A fallback mapping to an undetected device lists nothing. Two
// adapters with the same description are told apart by their serial number.
INSTANTIATE_TEST_SUITE_P(
    Listings, PortListingTest,
    ::testing::Values(
        ListingRow{"NothingAtAll", {}, {}, {}, {}, {}, false},
        ListingRow{"ByIdPresentAndMappedByIt",
                   {Ftdi()},
                   {{1, kFtdiById, true}},
                   {{kFtdiById, "/dev/ttyUSB0"}},
                   {"/dev/ttyUSB0\t" + kFtdiById + "\tFT232R USB UART\tCOM1"},
                   {"/dev/ttyUSB0  FT232R USB UART (FTDI, serial A50285BI)  \u2192 COM1"},
                   true},
        ListingRow{"ByIdAbsentFallbackMapping",
                   {Onboard("/dev/ttyS0")},
                   {{1, "/dev/ttyS0", false}},
                   {},
                   {"/dev/ttyS0\t-\t-\tCOM1"},
                   {"/dev/ttyS0  \u2192 COM1"},
                   true},
        ListingRow{"UnmappedPortShowsADash",
                   {Ftdi()},
                   {},
                   {},
                   {"/dev/ttyUSB0\t" + kFtdiById + "\tFT232R USB UART\t-"},
                   {"/dev/ttyUSB0  FT232R USB UART (FTDI, serial A50285BI)"},
                   true},
        ListingRow{"TwoAdaptersWithTheSameDescription",
                   {{"/dev/ttyUSB1", kProlificB, "USB-Serial Controller", "Prolific", "B7"},
                    {"/dev/ttyUSB0", kProlificA, "USB-Serial Controller", "Prolific", "A1"}},
                   {{3, kProlificB, true}},
                   {{kProlificA, "/dev/ttyUSB0"}, {kProlificB, "/dev/ttyUSB1"}},
                   {"/dev/ttyUSB0\t" + kProlificA + "\tUSB-Serial Controller\t-",
                    "/dev/ttyUSB1\t" + kProlificB + "\tUSB-Serial Controller\tCOM3"},
                   {"/dev/ttyUSB0  USB-Serial Controller (Prolific, serial A1)",
                    "/dev/ttyUSB1  USB-Serial Controller (Prolific, serial B7)  \u2192 COM3"},
                   true},
        ListingRow{"MappingToAVanishedDevice",
                   {Onboard("/dev/ttyS0")},
                   {{2, kFtdiById, true}},
                   {},
                   {"/dev/ttyS0\t-\t-\t-"},
                   {"/dev/ttyS0", "COM2: not present  " + kFtdiById},
                   true},
        ListingRow{"PseudoTerminalMappedInTheSettingsFile",
                   {},
                   {{1, "/dev/pts/4", true}, {5, "/dev/pts/4", true}},
                   {{"/dev/pts/4", "/dev/pts/4"}},
                   {"/dev/pts/4\t-\tpseudo-terminal\tCOM1,COM5"},
                   {"/dev/pts/4  pseudo-terminal  \u2192 COM1, COM5"},
                   false},
        ListingRow{"MappingThroughAnotherLinkFindsTheDevice",
                   {Ftdi()},
                   {{4, "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", true}},
                   {{"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", "/dev/ttyUSB0"}},
                   {"/dev/ttyUSB0\t" + kFtdiById + "\tFT232R USB UART\tCOM4"},
                   {"/dev/ttyUSB0  FT232R USB UART (FTDI, serial A50285BI)  \u2192 COM4"},
                   true},
        ListingRow{"FallbackToADeviceTheListingLacksIsNotShown",
                   {},
                   {{2, "/dev/ttyS1", false}},
                   {{"/dev/ttyS1", "/dev/ttyS1"}},
                   {},
                   {},
                   false},
        ListingRow{"DevicesInNumberOrder",
                   {Onboard("/dev/ttyS10"), Onboard("/dev/ttyS2"), Onboard("/dev/ttyACM0")},
                   {},
                   {},
                   {"/dev/ttyACM0\t-\t-\t-", "/dev/ttyS2\t-\t-\t-", "/dev/ttyS10\t-\t-\t-"},
                   {"/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS10"},
                   true}),
    [](const ::testing::TestParamInfo<ListingRow>& test) { return test.param.name; });

TEST(PortListing, PreferredPathIsTheStableName) {
    PortLine line;
    line.device = QStringLiteral("/dev/ttyUSB0");
    // PreferredPath gives the by-id link once it is set, and the device path otherwise.
    EXPECT_EQ(line.PreferredPath(), QStringLiteral("/dev/ttyUSB0"));
    line.byId = kFtdiById;
    EXPECT_EQ(line.PreferredPath(), kFtdiById);
}

// ---- the machine's ports ----

TEST(PortDetection, ListsWhateverTheMachineHasWithDevicesThatExist) {
    // This depends on the machine and may find no ports; every by-id link it does report must
    // resolve back to its own device.
    const QList<DetectedPort> ports = PortDetection::Detect();
    for (const DetectedPort& port : ports) {
        EXPECT_TRUE(port.device.startsWith(QLatin1String("/dev/"))) << port.device.toStdString();
        if (!port.byId.isEmpty()) {
            EXPECT_EQ(PortDetection::ResolveDevice(port.byId), port.device);
        }
    }
}

TEST(PortDetection, ByIdNamesAreTheLinksByTheirRealDevice) {
    QTemporaryDir temp;
    const QString device = temp.filePath(QStringLiteral("ttyUSB0"));
    // Opening for writing creates the empty file the links point to; canonicalFilePath needs it to
    // exist.
    QFile(device).open(QIODevice::WriteOnly);
    const QString folder = temp.filePath(QStringLiteral("by-id"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(device, folder + QStringLiteral("/usb-B-port0")));
    ASSERT_TRUE(QFile::link(device, folder + QStringLiteral("/usb-A-port0")));
    // The link to a missing file is expected to be dropped.
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("gone")),
                            folder + QStringLiteral("/usb-C-port0")));
    const QMap<QString, QString> names = PortDetection::ByIdNames(folder);
    EXPECT_EQ(names.size(), 1);
    // Two links name the same device, and usb-A-port0 is the one kept, although usb-B-port0 was
    // made first.
    EXPECT_EQ(names.value(QFileInfo(device).canonicalFilePath()),
              folder + QStringLiteral("/usb-A-port0"));
    // A folder that does not exist gives an empty map.
    EXPECT_TRUE(PortDetection::ByIdNames(temp.filePath(QStringLiteral("none"))).isEmpty());
}

// The watcher rescans for serial devices only: another program's pseudo-terminal, or a console,
// coming and going is no reason; a serial device, its by-id link or the configured
// pseudo-terminal is. A fake /dev stands in for the machine's.
TEST(PortWatcher, ReportsSerialDevicesOnly) {
    QTemporaryDir temp;
    const QString dev = temp.filePath(QStringLiteral("dev"));
    const QString pts = dev + QStringLiteral("/pts");
    const QString byId = dev + QStringLiteral("/serial/by-id");
    ASSERT_TRUE(QDir().mkpath(pts));
    // The watcher watches the directory tree under the temporary folder, not the machine's /dev.
    PortWatcher watcher(dev);
    QSignalSpy changed(&watcher, &PortWatcher::PortsChanged);
    // Creates an empty file at the path and reports whether it could be opened.
    const auto make = [](const QString& path) { return QFile(path).open(QIODevice::WriteOnly); };

    ASSERT_TRUE(make(pts + QStringLiteral("/5")));
    ASSERT_TRUE(QFile::remove(pts + QStringLiteral("/5")));
    ASSERT_TRUE(make(dev + QStringLiteral("/tty3")));
    // The pseudo-terminal that came and went and the console name tty3 are expected to raise no
    // signal within a second.
    EXPECT_FALSE(changed.wait(1000));

    ASSERT_TRUE(make(dev + QStringLiteral("/ttyUSB0")));
    // The generous ten seconds leave room for the settling time before the watcher reports.
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(changed.count(), 1);  // once, however many changes the settling took in
    changed.clear();
    // The first adapter makes the by-id folder itself, so the watcher must notice a folder that
    // did not exist at start.
    ASSERT_TRUE(QDir().mkpath(byId));  // the first adapter's link folder
    ASSERT_TRUE(QFile::link(dev + QStringLiteral("/ttyUSB0"), byId + QStringLiteral("/usb-A")));
    EXPECT_TRUE(changed.wait(10000));
    changed.clear();

    // A stand-in's pseudo-terminal named in the settings counts; the others still do not.
    watcher.SetConfiguredDevices({pts + QStringLiteral("/7")});
    // /dev/pts/6 is not among the configured devices, so it stays silent; /dev/pts/7 is configured
    // and does raise the signal.
    ASSERT_TRUE(make(pts + QStringLiteral("/6")));
    EXPECT_FALSE(changed.wait(1000));
    ASSERT_TRUE(make(pts + QStringLiteral("/7")));
    EXPECT_TRUE(changed.wait(10000));
    changed.clear();

    // Taking away both the link and the device must raise the signal again.
    ASSERT_TRUE(QFile::remove(byId + QStringLiteral("/usb-A")));
    ASSERT_TRUE(QFile::remove(dev + QStringLiteral("/ttyUSB0")));
    EXPECT_TRUE(changed.wait(10000));
}

TEST(PortWatcher, SerialNamesAreTtyLettersDigitsAndRfcomm) {
    // Accepted names are tty plus letters and digits, or rfcomm plus digits. Bare tty, tty with
    // digits only, names with no digit and names with letters after the digits are all rejected.
    const std::pair<const char*, bool> names[] = {
        {"ttyS0", true},   {"ttyUSB12", true}, {"ttyACM0", true}, {"ttyAMA0", true},
        {"rfcomm0", true}, {"tty", false},     {"tty1", false},   {"ttyprintk", false},
        {"ptmx", false},   {"ttyS", false},    {"null", false},   {"ttyUSB0x", false},
    };
    for (const auto& [name, serial] : names) {
        EXPECT_EQ(PortWatcher::IsSerialName(QString::fromLatin1(name)), serial) << name;
    }
}

TEST(CliPorts, PrintsOneTabSeparatedLinePerPortAndAMappedPseudoTerminal) {
    ScopedSettingsFile settings;
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    {
        QFile file(settings.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Maps COM7 to the slave end of the pty, so the listing has a mapped pseudo-terminal to
        // print.
        file.write("[Ports]\nCOM7=" + pty.SlavePath().toLocal8Bit() + "\n");
    }
    const CliRun run = RunCli({QStringLiteral("ports")});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty());
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    // Splitting on '\n' leaves an empty last piece only when the output ends in a line feed.
    EXPECT_TRUE(lines.last().isEmpty());  // every line ends with a line feed
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Three tabs make the four columns of each line: device, by-id link, description and
        // ports.
        EXPECT_EQ(lines.at(i).count('\t'), 3) << lines.at(i).constData();
    }
    EXPECT_TRUE(lines.contains(pty.SlavePath().toLocal8Bit() + "\t-\tpseudo-terminal\tCOM7"))
        << run.out.constData();

    // The unknown option --all is expected to give exit code 2.
    EXPECT_EQ(RunCli({QStringLiteral("ports"), QStringLiteral("--all")}).exitCode, 2);
}
