#pragma once

#include <QByteArray>
#include <QString>

#include "serial/PortError.h"
#include "settings/PortParameters.h"

// The port test, shared by the "Comm set" dialog, the COM setting page and
// `vellcomm-cli test-port`: open a fresh port, discard stale input, send "Xz", then take the
// first bytes that arrive within 500 ms, answering as soon as they do; an ACK (0x06) first
// means the instrument answered (an ACK that arrives at once counts).

class CSerialPort;

// Opens `port` with these parameters (through the port mapping, or the device they name); true
// when it is open afterwards. The probe and the transfers all open their port this way.
bool OpenPortWith(CSerialPort& port, const PortParameters& parameters);

enum class PortTestResult { Ok, NotOpened, NoAck };

inline constexpr int kPortTestReplyMs = 500;

// The test itself, without any message. `reply`, when given, receives the bytes read; `error`
// the reason the port did not open or the probe could not be sent.
PortTestResult ProbePort(const PortParameters& parameters, QByteArray* reply = nullptr,
                         PortError* error = nullptr);

// The failure texts: "COM%d doesn't exist or be\nopened by another program!" (the device path
// in place of COM%d when the parameters name one) and "False\r\nCheck com setting and
// dataline.", each followed by the reason and what to do when `error` has one; empty for Ok.
QString PortTestFailureText(PortTestResult result, const PortParameters& parameters,
                            const PortError& error = {});

// The message for a finished test: "OK", or the failure text (pages show it with the
// exclamation icon).
QString PortTestMessage(PortTestResult result, const PortParameters& parameters,
                        const PortError& error);

// For the window's ComTest, a line below the message: which port and device were tested and
// what to do next ("The instrument on COM1 (/dev/ttyUSB0) did not answer within 500 ms: ...").
// `reply` tells silence from an answer that was not an ACK. Empty for Ok.
QString PortTestWhatWasTested(PortTestResult result, const PortParameters& parameters,
                              const QByteArray& reply);

// A finished test and the message for it.
struct PortTestOutcome {
    PortTestResult result = PortTestResult::NotOpened;
    PortError error;
    QString message;
};

// The whole test on the caller's thread, with the given parameters (the stored ones when none
// are given).
PortTestOutcome RunPortTest();
PortTestOutcome RunPortTest(const PortParameters& parameters);
