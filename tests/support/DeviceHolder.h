#pragma once

#include <QProcess>
#include <QString>

// Another program holding a serial device: `flock` keeps the device locked the way a port that
// is open elsewhere is, until the object goes away.
class DeviceHolder {
public:
    explicit DeviceHolder(const QString& devicePath);
    ~DeviceHolder();
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;

    // True once the device is held (a port can no longer open it).
    bool IsHolding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};
