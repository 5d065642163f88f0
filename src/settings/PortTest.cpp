#include "settings/PortTest.h"

#include "platform/Desktop.h"
#include "serial/CSerialPort.h"

namespace {

constexpr char kAck = 0x06;
constexpr int kReplySize = 10;

}  // namespace

PortTestResult ProbePort(const PortParameters& parameters, QByteArray* reply, PortError* error) {
    CSerialPort port;  // the test's own instance, never the transfers' port
    if (!OpenPortWith(port, parameters)) {
        if (error != nullptr) {
            *error = port.LastError();
        }
        return PortTestResult::NotOpened;
    }
    // Stale input goes before the probe, never after: a reply may come at once.
    port.PurgeQueues();
    const PortError sent = port.Send("Xz", 2);
    char buffer[kReplySize] = {};
    int count = 0;
    if (!sent && port.AwaitInput(kPortTestReplyMs) == CSerialPort::Input::Ready) {
        count = port.ReadAvailable(buffer, kReplySize);
    }
    if (error != nullptr) {
        *error = sent ? sent : (count == 0 ? port.LastError() : PortError{});
    }
    port.ClosePort();
    if (reply != nullptr) {
        *reply = QByteArray(buffer, count);
    }
    return count > 0 && buffer[0] == kAck ? PortTestResult::Ok : PortTestResult::NoAck;
}

QString PortTestFailureText(PortTestResult result, const PortParameters& parameters,
                            const PortError& error) {
    switch (result) {
        case PortTestResult::Ok:
            break;
        case PortTestResult::NotOpened:
            return PortNotOpenedMessage(parameters, error);
        case PortTestResult::NoAck: {
            const QString message = QStringLiteral("False\r\nCheck com setting and dataline.");
            const QString reason = PortErrors::Explain(error);
            return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
        }
    }
    return {};
}

void ShowPortTestResult(Desktop& owner, PortTestResult result, const PortParameters& parameters,
                        const PortError& error) {
    if (result == PortTestResult::Ok) {
        owner.ShowMessage(QStringLiteral("OK"));
    } else {
        owner.ShowMessage(PortTestFailureText(result, parameters, error),
                          Desktop::Icon::Exclamation);
    }
}

PortTestResult RunPortTest(Desktop& owner) {
    return RunPortTest(owner, StoredPortParameters());
}

PortTestResult RunPortTest(Desktop& owner, const PortParameters& parameters) {
    PortError error;
    const PortTestResult result = ProbePort(parameters, nullptr, &error);
    ShowPortTestResult(owner, result, parameters, error);
    return result;
}
