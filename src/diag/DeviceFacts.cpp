/*
 * Gathers what the system reports about a serial device path into DeviceFacts and formats it as
 * one line. ReadDeviceFacts resolves the path, collects the /dev/serial/by-id links that resolve
 * to the same node, then reads the tty's sysfs entry for its device numbers, driver and, up the
 * device folders, the USB ids and product name. It stops early, leaving later fields empty, when
 * the path or the tty's device link does not resolve. Describe puts those facts in parentheses
 * after the resolved path.
 */
#include "diag/DeviceFacts.h"

#include <QFileInfo>

#include "diag/SystemView.h"
#include "diag/UdevRules.h"

namespace {

QString FirstLine(const QByteArray& bytes) {
    // Only the first line, trimmed; empty or failed reads give an empty string.
    return QString::fromUtf8(bytes.split('\n').value(0)).trimmed();
}

}  // namespace

QString DeviceFacts::Describe() const {
    QStringList parts;
    for (const QString& link : byId) {
        parts << QFileInfo(link).fileName();
    }
    if (PseudoTerminal()) {
        parts << QStringLiteral("pseudo-terminal");
    }
    if (!usbId.isEmpty()) {
        parts << (QStringLiteral("USB ") + usbId +
                  (product.isEmpty() ? QString() : u' ' + product));
    }
    if (!driver.isEmpty()) {
        parts << QStringLiteral("driver ") + driver;
    }
    // With nothing gathered only the resolved path is returned, otherwise "real (part; part)".
    return parts.isEmpty() ? real
                           : real + QStringLiteral(" (") + parts.join(QStringLiteral("; ")) + u')';
}

DeviceFacts ReadDeviceFacts(const SystemView& system, const QString& path) {
    DeviceFacts facts;
    facts.path = path;
    facts.real = system.Resolve(path);
    if (facts.real.isEmpty()) {
        return facts;
    }
    const QString byIdFolder = QStringLiteral("/dev/serial/by-id");
    const QStringList links = system.Entries(byIdFolder);
    for (const QString& link : links) {
        if (system.Resolve(byIdFolder + u'/' + link) == facts.real) {
            facts.byId << byIdFolder + u'/' + link;
        }
    }

    // The tty folder is named after the resolved node, for example /dev/ttyUSB0 gives
    // /sys/class/tty/ttyUSB0.
    const QString tty = QStringLiteral("/sys/class/tty/") + QFileInfo(facts.real).fileName();
    facts.majorMinor = FirstLine(system.Read(tty + QStringLiteral("/dev")));
    const QString device = system.Resolve(tty + QStringLiteral("/device"));
    if (device.isEmpty()) {
        return facts;
    }
    facts.driver = QFileInfo(system.Resolve(device + QStringLiteral("/driver"))).fileName();
    // The USB ids sit on the USB device, a few folders above the tty's interface.
    for (QString folder = device; folder.count(u'/') > 2; folder = QFileInfo(folder).path()) {
        const QString vendor = FirstLine(system.Read(folder + QStringLiteral("/idVendor")));
        if (!vendor.isEmpty()) {
            facts.usbId = UdevRules::UsbId(
                vendor, FirstLine(system.Read(folder + QStringLiteral("/idProduct"))));
            facts.product = FirstLine(system.Read(folder + QStringLiteral("/product")));
            break;
        }
    }
    return facts;
}
