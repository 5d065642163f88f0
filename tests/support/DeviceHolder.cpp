/*
 * Holds a serial device from another process by running flock on it with a sleeping child. The
 * constructor then waits up to five seconds for a CSerialPort probe to fail to open the device.
 * m_holding records whether that happened.
 */
#include "support/DeviceHolder.h"

#include "serial/CSerialPort.h"
#include "support/InstrumentPty.h"

DeviceHolder::DeviceHolder(const QString& devicePath) {
    m_process.start(QStringLiteral("flock"), {devicePath, QStringLiteral("sleep"), "60"});
    if (!m_process.waitForStarted()) {
        return;
    }
    m_holding = WaitUntil(
        [&] {
            CSerialPort probe;
            return !probe.OpenDevice(devicePath, 9600, 8, 0, 0);
        },
        std::chrono::seconds(5));
}

// Killing the child releases the lock. Waiting reaps it before the object goes.
DeviceHolder::~DeviceHolder() {
    m_process.kill();
    m_process.waitForFinished();
}
