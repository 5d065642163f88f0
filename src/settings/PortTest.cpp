#include "settings/PortTest.h"

#include <chrono>
#include <thread>

#include "platform/Desktop.h"
#include "serial/CSerialPort.h"

namespace {

constexpr char kAck = 0x06;
constexpr int kReplySize = 10;

}  // namespace

PortTestResult ProbePort(const PortParameters& parameters, QByteArray* reply,
                         QString* notOpenedReason) {
    CSerialPort port;  // the test's own instance, never g_port
    if (!OpenPortWith(port, parameters)) {
        if (notOpenedReason != nullptr) {
            *notOpenedReason = port.OpenFailureReason();
        }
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

QString PortTestFailureText(PortTestResult result, const PortParameters& parameters,
                            const QString& notOpenedReason) {
    switch (result) {
        case PortTestResult::Ok:
            break;
        case PortTestResult::NotOpened:
            return PortNotOpenedMessage(parameters, notOpenedReason);
        case PortTestResult::NoAck:
            return QStringLiteral("False\r\nCheck com setting and dataline.");
    }
    return {};
}

PortTestResult RunPortTest(Desktop& owner) {
    const PortParameters parameters = StoredPortParameters();
    QString reason;
    const PortTestResult result = ProbePort(parameters, nullptr, &reason);
    if (result == PortTestResult::Ok) {
        owner.ShowMessage(QStringLiteral("OK"));
    } else {
        owner.ShowMessage(PortTestFailureText(result, parameters, reason),
                          Desktop::Icon::Exclamation);
    }
    return result;
}
