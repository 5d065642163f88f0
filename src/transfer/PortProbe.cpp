/*
 * Runs the port test and turns its outcome into texts. ProbePort opens a fresh CSerialPort through
 * OpenPortWith, purges stale input, sends the probe, waits up to kPortTestReplyMs for input and
 * judges the first byte read. PortTestMessage and PortTestWhatWasTested then word the result, the
 * error and the reply. RunPortTest chains the probe and the message on the caller's thread, using
 * StoredPortParameters when no parameters are given.
 */
#include "transfer/PortProbe.h"

#include "serial/CSerialPort.h"
#include "settings/PortDevice.h"

namespace {

constexpr char kAck = 0x06;
constexpr int kReplySize = 10;

// "COM1 (/dev/ttyUSB0)", "COM1" when it maps to no device, or the device given by name.
QString TestedPort(const PortParameters& parameters) {
    // A device named in the parameters takes precedence over the port number and is shown as it
    // stands, with no "COMn" prefix.
    if (!parameters.device.isEmpty()) {
        return parameters.device;
    }
    const QString device = PortDevice::DeviceForPort(parameters.port);
    const QString com = QStringLiteral("COM%1").arg(parameters.port);
    return device.isEmpty() ? com : QStringLiteral("%1 (%2)").arg(com, device);
}

}  // namespace

bool OpenPortWith(CSerialPort& port, const PortParameters& parameters) {
    // With no device named, the port number's device list goes to OpenFirstOf. Success is read
    // back from IsOpen rather than from the open calls, so both branches are judged the same way.
    if (parameters.device.isEmpty()) {
        port.OpenFirstOf(PortDevice::DevicesForPort(parameters.port), parameters.baudRate,
                         parameters.dataBits, parameters.parity, parameters.stopBits);
    } else {
        port.OpenDevice(parameters.device, parameters.baudRate, parameters.dataBits,
                        parameters.parity, parameters.stopBits);
    }
    return port.IsOpen();
}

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
    // Send yields a PortError that tests true when sending failed; in that case the wait is
    // skipped and count stays 0.
    const PortError sent = port.Send("Xz", 2);
    // Zeroed so buffer[0] never holds stale data. At most kReplySize bytes are read, and only the
    // first one decides the result.
    char buffer[kReplySize] = {};
    int count = 0;
    if (!sent && port.AwaitInput(kPortTestReplyMs) == CSerialPort::Input::Ready) {
        // A single read takes whatever has arrived by the time input is ready; bytes that come
        // later are not read.
        count = port.ReadAvailable(buffer, kReplySize);
    }
    if (error != nullptr) {
        *error = sent ? sent : (count == 0 ? port.LastError() : PortError{});
    }
    // The port is closed before the reply is copied out; the buffer is local, so the copy does not
    // depend on the port.
    port.ClosePort();
    if (reply != nullptr) {
        *reply = QByteArray(buffer, count);
    }
    // For example, a reply whose first byte is 0x06 gives Ok, any other first byte gives NoAck
    // with a non-empty reply, and silence gives NoAck with an empty reply.
    return count > 0 && buffer[0] == kAck ? PortTestResult::Ok : PortTestResult::NoAck;
}

QString PortTestFailureText(PortTestResult result, const PortParameters& parameters,
                            const PortError& error) {
    switch (result) {
        case PortTestResult::Ok:
            // Ok leaves the switch and falls through to the empty return at the end.
            break;
        case PortTestResult::NotOpened:
            return PortNotOpenedMessage(parameters, error);
        case PortTestResult::NoAck: {
            const QString message = QStringLiteral("False\r\nCheck com setting and dataline.");
            const QString reason = PortErrors::Explain(error);
            // The explanation is added after a blank line only when PortErrors::Explain has text
            // for this error.
            return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
        }
    }
    return {};
}

QString PortTestMessage(PortTestResult result, const PortParameters& parameters,
                        const PortError& error) {
    if (result == PortTestResult::Ok) {
        return QStringLiteral("OK");
    }
    return PortTestFailureText(result, parameters, error);
}

QString PortTestWhatWasTested(PortTestResult result, const PortParameters& parameters,
                              const QByteArray& reply) {
    const QString port = TestedPort(parameters);
    // For example, "9600 baud, 8 data bits"; the same line is quoted by both NoAck texts.
    const QString line =
        QStringLiteral("%1 baud, %2 data bits").arg(parameters.baudRate).arg(parameters.dataBits);
    switch (result) {
        case PortTestResult::Ok:
            break;
        case PortTestResult::NotOpened:
            return QStringLiteral(
                       "Nothing was sent to the instrument on %1: the port did not "
                       "open. Choose the port the cable is plugged into (the detected "
                       "ports list shows them) and test again.")
                .arg(port);
        case PortTestResult::NoAck:
            // An empty reply means silence; a non-empty one means something answered with a byte
            // other than ACK, which points to mismatched line settings.
            if (reply.isEmpty()) {
                return QStringLiteral(
                           "The instrument on %1 did not answer within %2 ms: check "
                           "that it is switched on and ready to communicate, that the "
                           "cable is plugged in at both ends, and that the "
                           "instrument's settings match these (%3).")
                    .arg(port)
                    .arg(kPortTestReplyMs)
                    .arg(line);
            }
            return QStringLiteral(
                       "Something on %1 answered within %2 ms, but not with the "
                       "instrument's acknowledgement: the instrument's baud rate, "
                       "character, stop bit or parity probably differ from these "
                       "(%3). Set both alike and test again.")
                .arg(port)
                .arg(kPortTestReplyMs)
                .arg(line);
    }
    return {};
}

PortTestOutcome RunPortTest() {
    return RunPortTest(StoredPortParameters());
}

PortTestOutcome RunPortTest(const PortParameters& parameters) {
    PortTestOutcome outcome;
    // No reply buffer is passed, so the outcome keeps only the result, the error and the message.
    outcome.result = ProbePort(parameters, nullptr, &outcome.error);
    outcome.message = PortTestMessage(outcome.result, parameters, outcome.error);
    return outcome;
}
