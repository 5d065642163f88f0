/*
 * Lists the serial ports Qt enumerates and gives each its stable by-id link name by comparing
 * resolved paths: ByIdNames maps each link's real target to the link, and Detect resolves each
 * port's system location the same way and looks it up there. CurrentLines hands the detected
 * ports, the settings file's port mappings and ResolveDevice to PortListing::BuildLines.
 */
#include "settings/PortDetection.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "settings/PortDevice.h"

namespace PortDetection {

QList<DetectedPort> Detect(const QString& byIdFolder) {
    const QMap<QString, QString> byId = ByIdNames(byIdFolder);
    QList<DetectedPort> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        DetectedPort port;
        port.device = info.systemLocation();
        const QString real = ResolveDevice(port.device);
        // When the location cannot be resolved, the raw location is the key instead; a port that
        // no link names gets an empty byId.
        port.byId = byId.value(real.isEmpty() ? port.device : real);
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        ports.append(port);
    }
    return ports;
}

QMap<QString, QString> ByIdNames(const QString& byIdFolder) {
    QMap<QString, QString> names;
    // QDir::System is what lets symlinks, broken ones included, into the list; name order decides
    // which link is kept below.
    const QFileInfoList links =
        QDir(byIdFolder)
            .entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        const QString real = link.canonicalFilePath();
        // A broken link resolves to an empty path and is skipped; for several links to one device,
        // the first in name order stays.
        if (!real.isEmpty() && !names.contains(real)) {
            names.insert(real, link.absoluteFilePath());
        }
    }
    return names;
}

QString ResolveDevice(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

QList<PortLine> CurrentLines() {
    return CurrentLines(PortDevice::Entries::Load());
}

// Taking the entries lets a caller reuse one read of the settings file.
QList<PortLine> CurrentLines(const PortDevice::Entries& entries) {
    return PortListing::BuildLines(Detect(), PortDevice::CurrentMappings(entries), ResolveDevice);
}

}  // namespace PortDetection
