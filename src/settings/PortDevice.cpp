/*
 * Maps COM numbers to device paths: an explicit `[Ports]` entry read through SettingsStore comes
 * first, then the first existing fallback under devFolder. Entries holds one read of the group, so
 * Describe, DeviceForPort and CurrentMappings can cover many ports from that read, while the free
 * ExplicitDevice reads its one value anew. Nothing is kept between calls.
 */
#include "settings/PortDevice.h"

#include <QFileInfo>
#include <QVariant>

#include "settings/SettingsStore.h"

namespace PortDevice {

namespace {

const QString kGroup = QStringLiteral("Ports");

// A list is joined back with commas and trimmed; a text without '/' is a bare name, so "ttyUSB3"
// becomes "/dev/ttyUSB3" whatever devFolder a caller passes elsewhere.
QString EntryDevice(const QVariant& value) {
    // An unquoted path with a comma comes back from the INI format as a list.
    QString text = (value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                             : value.toString())
                       .trimmed();
    // A missing value converts to an empty text, which callers read as "no entry".
    if (text.isEmpty() || text.contains(u'/')) {
        return text;
    }
    return QStringLiteral("/dev/") + text;
}

}  // namespace

Entries Entries::Load() {
    Entries entries;
    entries.m_values = SettingsStore::LoadValues(kGroup);
    return entries;
}

QString Entries::ExplicitDevice(int port) const {
    if (port < 1) {
        return {};
    }
    // The lookup is by exact name "COM<N>"; the first pair with that name gives the device.
    const QString name = QStringLiteral("COM%1").arg(port);
    for (const auto& [key, value] : m_values) {
        if (key == name) {
            return EntryDevice(value);
        }
    }
    return {};
}

QStringList Entries::Names() const {
    QStringList names;
    for (const auto& entry : m_values) {
        names.append(entry.first);
    }
    return names;
}

QString ExplicitDevice(int port) {
    if (port < 1) {
        return {};
    }
    return EntryDevice(SettingsStore::LoadValue(kGroup, QStringLiteral("COM%1").arg(port)));
}

QStringList FallbackCandidates(int port, const QString& devFolder) {
    if (port < 1) {
        return {};
    }
    // Port N uses index N-1: COM1 tries ttyUSB0, ttyACM0, then ttyS0.
    const QString n = QString::number(port - 1);
    return {devFolder + QStringLiteral("/ttyUSB") + n, devFolder + QStringLiteral("/ttyACM") + n,
            devFolder + QStringLiteral("/ttyS") + n};
}

QStringList DevicesForPort(int port) {
    const QString explicitDevice = ExplicitDevice(port);
    // Neither branch checks that the device exists.
    return explicitDevice.isEmpty() ? FallbackCandidates(port) : QStringList{explicitDevice};
}

QString DeviceForPort(int port, const QString& devFolder) {
    return DeviceForPort(port, Entries::Load(), devFolder);
}

QString DeviceForPort(int port, const Entries& entries, const QString& devFolder) {
    QString explicitDevice = entries.ExplicitDevice(port);
    if (!explicitDevice.isEmpty()) {
        return explicitDevice;
    }
    const QStringList candidates = FallbackCandidates(port, devFolder);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

QString Describe(int port, const QString& devFolder) {
    return Describe(port, Entries::Load(), devFolder);
}

QString Describe(int port, const Entries& entries, const QString& devFolder) {
    const QString name = QStringLiteral("COM%1: ").arg(port);
    const QString explicitDevice = entries.ExplicitDevice(port);
    if (!explicitDevice.isEmpty()) {
        // An explicit entry is reported even when absent; presence only changes the suffix.
        return name + explicitDevice +
               (QFileInfo::exists(explicitDevice)
                    ? QStringLiteral(" (settings file)")
                    : QStringLiteral(" (settings file, not present)"));
    }
    // With no explicit entry, this only checks the fallbacks.
    const QString device = DeviceForPort(port, entries, devFolder);
    if (!device.isEmpty()) {
        return name + device;
    }
    return name + QStringLiteral("no device (%1 absent)")
                      .arg(FallbackCandidates(port, devFolder).join(QStringLiteral(", ")));
}

QList<PortMapping> CurrentMappings(const QString& devFolder) {
    return CurrentMappings(Entries::Load(), devFolder);
}

QList<PortMapping> CurrentMappings(const Entries& entries, const QString& devFolder) {
    QList<PortMapping> mappings;
    QList<int> explicitPorts;
    const QStringList names = entries.Names();
    for (const QString& name : names) {
        bool ok = false;
        const int port =
            name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ? name.mid(3).toInt(&ok) : 0;
        const QString device = ok ? entries.ExplicitDevice(port) : QString();
        // The device still comes from the exact "COM<N>" entry, so a name such as "com2" counts
        // only if "COM2" has a value; a port already listed is not added twice.
        if (!device.isEmpty() && !explicitPorts.contains(port)) {
            explicitPorts.append(port);
            mappings.append({port, device, true});
        }
    }
    // Explicit mappings come first in name order, then fallbacks for COM1 to COM8 in ascending
    // order, skipping ports that have an entry.
    for (int port = 1; port <= 8; ++port) {
        if (explicitPorts.contains(port)) {
            continue;
        }
        const QString device = DeviceForPort(port, entries, devFolder);
        if (!device.isEmpty()) {
            mappings.append({port, device, false});
        }
    }
    return mappings;
}

QString NotOpenedMessage(int port) {
    return NotOpenedMessage(QStringLiteral("COM%1").arg(port));
}

QString NotOpenedMessage(const QString& device) {
    return device + QStringLiteral(" doesn't exist or be\nopened by another program!");
}

}  // namespace PortDevice
