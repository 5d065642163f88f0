#pragma once

#include <QList>
#include <QString>

#include <functional>

// The serial ports present, as the user sees them: each detected port with what identifies it
// and the COM numbers that open it, plus the ports the settings file names that the listing
// does not hold (a pseudo-terminal, a device that is gone). Building the lines is pure, so it is
// tested on made-up listings; PortDetection.h feeds it the machine's.

// One port of the system's listing.
struct DetectedPort {
    QString device;  // "/dev/ttyUSB0"
    QString byId;    // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" or empty
    QString description;
    QString manufacturer;
    QString serialNumber;
};

// Where COM<com> goes: the settings file's `[Ports]` entry, or the fallback device that exists.
struct PortMapping {
    int com = 0;
    QString path;
    bool fromSettings = false;
};

// One line of the list.
struct PortLine {
    QString device;  // the device, or the mapped path when it is not present
    QString byId;
    QString description;
    QString manufacturer;
    QString serialNumber;
    QList<int> comNumbers;  // ascending
    bool detected = false;  // in the system's listing
    bool present = true;

    // What a mapping to this port stores: the by-id name, which survives re-plugging, else the
    // device.
    QString PreferredPath() const { return byId.isEmpty() ? device : byId; }
};

namespace PortListing {

// A path to the real device it names now ("/dev/serial/by-id/x" -> "/dev/ttyUSB0"), empty when
// it names nothing.
using Resolver = std::function<QString(const QString&)>;

// The detected ports in device order (ttyS2 before ttyS10), each with the COM numbers mapped to
// it; then the settings file's mappings to devices the listing lacks: present ones first (a
// pseudo-terminal is described as "pseudo-terminal"), then the ones not present. Fallback
// mappings only mark detected ports.
QList<PortLine> BuildLines(const QList<DetectedPort>& detected, const QList<PortMapping>& mappings,
                           const Resolver& resolve);

// The lines of `vellcomm-cli ports`: device, by-id name, description, COM numbers
// ("COM1,COM3"), tab-separated, "-" for what is missing. Present ports only.
QStringList CliLines(const QList<PortLine>& lines);

// "/dev/ttyUSB0  FT232R USB UART (FTDI, serial A50285BI)  → COM1"; for a mapped port that is
// gone "COM2: not present  /dev/serial/by-id/...".
QString DisplayText(const PortLine& line);

// Whether any serial port is present (pseudo-terminals and vanished mappings do not count).
bool AnySerialPortPresent(const QList<PortLine>& lines);

}  // namespace PortListing
