/*
 * Probes a port: opens a fresh CSerialPort with the parameters, purges, sends "Xz", waits
 * kPortTestReplyMs for input, reads at most kReplySize bytes and counts a leading ACK as success.
 * RunPortTest wraps the probe with its message.
 */
#include "settings/PortTest.h"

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
    // A failed send skips the wait, so the result is NoAck at once.
    const PortError sent = port.Send("Xz", 2);
    char buffer[kReplySize] = {};
    int count = 0;
    if (!sent && port.AwaitInput(kPortTestReplyMs) == CSerialPort::Input::Ready) {
        count = port.ReadAvailable(buffer, kReplySize);
    }
    if (error != nullptr) {
        *error = sent ? sent : (count == 0 ? port.LastError() : PortError{});
    }
    // The port is closed on every path once it has opened.
    port.ClosePort();
    if (reply != nullptr) {
        *reply = QByteArray(buffer, count);
    }
    // Only the first byte decides: a reply starting with 0x06 is Ok, any other first byte or no
    // bytes is NoAck.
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
    // Ok falls through to an empty text.
    return {};
}

QString PortTestMessage(PortTestResult result, const PortParameters& parameters,
                        const PortError& error) {
    if (result == PortTestResult::Ok) {
        return QStringLiteral("OK");
    }
    return PortTestFailureText(result, parameters, error);
}

PortTestOutcome RunPortTest() {
    return RunPortTest(StoredPortParameters());
}

PortTestOutcome RunPortTest(const PortParameters& parameters) {
    PortTestOutcome outcome;
    // The reply bytes are not needed for the outcome.
    outcome.result = ProbePort(parameters, nullptr, &outcome.error);
    outcome.message = PortTestMessage(outcome.result, parameters, outcome.error);
    return outcome;
}
