#pragma once

#include <QString>
#include <QStringList>

class SystemView;

// What the system knows about a serial device node: its stable names, and for a USB adapter its
// ids and driver (from /sys/class/tty/<name>).
struct DeviceFacts {
    QString path;        // as asked: "/dev/serial/by-id/usb-FTDI...", "/dev/ttyUSB0"
    QString real;        // the node it names now, empty when none: "/dev/ttyUSB0"
    QStringList byId;    // the /dev/serial/by-id links to it
    QString usbId;       // "0403:6001", empty when it is no USB device
    QString product;     // "FT232R USB UART"
    QString driver;      // "ftdi_sio"
    QString majorMinor;  // "188:0", the key of udev's database entry

    bool Present() const { return !real.isEmpty(); }
    bool PseudoTerminal() const { return real.startsWith(QLatin1String("/dev/pts/")); }

    // "/dev/ttyUSB0 (usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0; USB 0403:6001 FT232R USB UART;
    // driver ftdi_sio)"
    QString Describe() const;
};

// What `system` shows of the device `path` names; only `path` when it names nothing.
DeviceFacts ReadDeviceFacts(const SystemView& system, const QString& path);
