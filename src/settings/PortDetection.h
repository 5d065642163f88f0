#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "serial/PortListing.h"
#include "settings/PortDevice.h"

// The machine's serial ports. The listing comes from Qt Serial Port's QSerialPortInfo
// (enumeration only: our termios driver does the I/O), which reads udev's database where
// there is one and sysfs otherwise; the stable names come from the links in /dev/serial/by-id.
namespace PortDetection {

// The ports the system lists now, each with its by-id name where `byIdFolder` has one.
QList<DetectedPort> Detect(const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

// The links of `byIdFolder` by the real device they name: "/dev/ttyUSB0" ->
// "/dev/serial/by-id/usb-...". The first in name order where several name one device.
QMap<QString, QString> ByIdNames(const QString& byIdFolder);

// The real device a path names now, empty when it names nothing.
QString ResolveDevice(const QString& path);

// The lines of the list now: the detected ports and the port mapping of the settings file.
QList<PortLine> CurrentLines();
QList<PortLine> CurrentLines(const PortDevice::Entries& entries);

}  // namespace PortDetection
