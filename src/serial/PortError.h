#pragma once

#include <QString>
#include <QStringList>

// Why a port operation failed: the system's error number sorted into the few cases the user can
// act on, with what is needed to say what to do. Built from errno in one place (FromErrno); the
// text for the user in one place (Explain).
enum class PortFault {
    None,
    PermissionDenied,  // the user may not open the device (not in its group)
    Busy,              // another program (or another transfer) holds the device
    NoSuchDevice,      // nothing at the paths looked for
    NotATerminal,      // the path is not a serial device
    BadSettings,       // the line parameters cannot be set on this device
    HungUp,            // the device went away or the far end closed the line
    WriteLimit,        // bytes could not leave within the write limit (flow control held them)
    Io,                // any other failure, with the system's reason
};

struct PortError {
    PortFault fault = PortFault::None;
    int code = 0;           // errno, 0 when the fault has none
    QString device;         // the device path, when known
    QStringList lookedFor;  // NoSuchDevice: every path looked for, in order
    QString holder;         // Busy: "pid 1234 (minicom)" when /proc shows it
    // Busy: another program's UUCP lock file refused the open ("In use by process 1234
    // (minicom): /var/lock/LCK..ttyUSB0").
    QString lockRefusal;
    QString group;             // PermissionDenied: the device's owner group
    bool inGroup = false;      // PermissionDenied: whether the user is in that group already
    bool groupMayOpen = true;  // PermissionDenied: the device's mode lets its group read and write

    explicit operator bool() const { return fault != PortFault::None; }
    // The system's text for `code` ("Permission denied"), or empty.
    QString SystemText() const;
};

namespace PortErrors {

// The fault an errno stands for. `opening`: during open, ENOENT/ENODEV/ENXIO mean no device;
// afterwards EIO/ENODEV/ENXIO mean the device went away.
PortFault FaultFromErrno(int code, bool opening);

// A PortError for `code` on `device`, with the facts each fault needs looked up (the device's
// group, the process holding it).
PortError FromErrno(int code, const QString& device, bool opening);

// Busy: another program's lock file on `device` refused the open.
PortError LockedBy(const QString& device, const QString& refusal);

// No device: none of `lookedFor` exists.
PortError NoDevice(const QStringList& lookedFor);

// The reason and what to do, in one or two lines, for below the system's own message.
QString Explain(const PortError& error);

// The device's owner group name, or empty.
QString DeviceGroup(const QString& device);

// Processes that have `device` open, as "pid 1234 (minicom)", from /proc (`procRoot`).
QStringList Holders(const QString& device, const QString& procRoot = QStringLiteral("/proc"));

}  // namespace PortErrors
