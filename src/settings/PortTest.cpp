#include "settings/PortTest.h"

#include <chrono>
#include <thread>

#include "platform/Desktop.h"
#include "serial/CSerialPort.h"
#include "serial/PortDevice.h"
#include "settings/SettingsStore.h"

namespace {

constexpr char kAck = 0x06;
constexpr int kReplySize = 10;

}  // namespace

PortTestRequest PortTestRequestFromStore() {
    const SerialSettings stored = SettingsStore::LoadSerialSettings();
    PortTestRequest request;
    request.port = PortNumberFromIndex(stored.port);
    request.baudRate = BaudRateFromIndex(stored.baud);
    request.dataBits = DataBitsFromIndex(stored.dataBits);
    request.parity = ParityFromIndex(stored.parity);
    request.stopBits = StopBitsFromIndex(stored.stopBits);
    return request;
}

PortTestResult ProbePort(const PortTestRequest& request, QByteArray* reply) {
    CSerialPort port;  // the test's own instance, never g_port
    const bool opened = request.device.isEmpty()
                            ? port.OpenPort(request.port, request.baudRate, request.dataBits,
                                            request.parity, request.stopBits)
                            : port.OpenDevice(request.device, request.baudRate, request.dataBits,
                                              request.parity, request.stopBits);
    if (!opened) {
        return PortTestResult::NotOpened;
    }
    port.SendBytes("Xz", 2);
    port.PurgeQueues();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    char buffer[kReplySize] = {};
    const int count = port.ReadAvailable(buffer, kReplySize);
    port.ClosePort();
    if (reply != nullptr) {
        *reply = QByteArray(buffer, count);
    }
    return buffer[0] == kAck ? PortTestResult::Ok : PortTestResult::NoAck;
}

QString PortTestFailureText(PortTestResult result, const PortTestRequest& request) {
    switch (result) {
        case PortTestResult::Ok:
            break;
        case PortTestResult::NotOpened:
            return request.device.isEmpty() ? PortDevice::NotOpenedMessage(request.port)
                                            : PortDevice::NotOpenedMessage(request.device);
        case PortTestResult::NoAck:
            return QStringLiteral("False\r\nCheck com setting and dataline.");
    }
    return {};
}

PortTestResult RunPortTest(Desktop& owner) {
    const PortTestRequest request = PortTestRequestFromStore();
    const PortTestResult result = ProbePort(request);
    if (result == PortTestResult::Ok) {
        owner.ShowMessage(QStringLiteral("OK"));
    } else {
        owner.ShowMessage(PortTestFailureText(result, request), Desktop::Icon::Exclamation);
    }
    return result;
}
