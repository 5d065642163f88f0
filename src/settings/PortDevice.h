#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

#include "serial/PortListing.h"

// Port number N (1 for COM1) to a serial device: an explicit entry
// `COM<N>=<path>` in group `Ports` of the settings file wins (a bare name such as `ttyUSB3`
// means /dev/ttyUSB3); otherwise the first of /dev/ttyUSB<N-1>, /dev/ttyACM<N-1>, /dev/ttyS<N-1>
// that exists. Read anew at every call, like every setting.
namespace PortDevice {

// The `[Ports]` entries of the settings file as read once: what a window that describes every
// port at once reads, so the file is read once and not once per port.
class Entries {
public:
    // Reads the settings file now.
    static Entries Load();

    // The explicit entry for port N, or an empty text.
    QString ExplicitDevice(int port) const;
    // The entries' names, in name order.
    QStringList Names() const;

private:
    QList<std::pair<QString, QVariant>> m_values;
};

// The explicit entry for port N, or an empty text.
QString ExplicitDevice(int port);

// The fallback devices for port N in order of preference, under `devFolder` ("/dev").
QStringList FallbackCandidates(int port, const QString& devFolder = QStringLiteral("/dev"));

// The devices to try for port N, in order: the explicit entry alone when there is one,
// otherwise the fallback devices under /dev.
QStringList DevicesForPort(int port);

// The device port N maps to, or an empty text when there is none (no entry, no device found,
// or N below 1).
QString DeviceForPort(int port, const QString& devFolder = QStringLiteral("/dev"));
QString DeviceForPort(int port, const Entries& entries,
                      const QString& devFolder = QStringLiteral("/dev"));

// One line for the user, for example "COM1: /dev/ttyUSB0", "COM2: /dev/pts/4 (settings file)",
// "COM3: /dev/pts/9 (settings file, not present)" or
// "COM4: no device (/dev/ttyUSB3, /dev/ttyACM3, /dev/ttyS3 absent)".
QString Describe(int port, const QString& devFolder = QStringLiteral("/dev"));
QString Describe(int port, const Entries& entries,
                 const QString& devFolder = QStringLiteral("/dev"));

// Where each COM number goes now: every `[Ports]` entry of the settings file, and the fallback
// device of COM1 to COM8 (the port list's numbers) where one exists and no entry names another.
QList<PortMapping> CurrentMappings(const QString& devFolder = QStringLiteral("/dev"));
QList<PortMapping> CurrentMappings(const Entries& entries,
                                   const QString& devFolder = QStringLiteral("/dev"));

// The message when a port cannot be opened (port test, download, upload): "COM%d doesn't exist or
// be \nopened by another program!" with the port number. For a device opened by path (the CLI's
// --device) the path stands where "COM%d" stands.
QString NotOpenedMessage(int port);
QString NotOpenedMessage(const QString& device);

}  // namespace PortDevice
