#pragma once

#include <QByteArray>
#include <QString>

#include "settings/PortParameters.h"

class Desktop;

// The port test, shared by the "Comm set" dialog, the COM setting page and
// `vellcomm-cli test-port`: open a fresh port with the stored settings, send "Xz", purge, wait
// 500 ms, take at most 10 bytes; an ACK (0x06) first means the instrument answered.

enum class PortTestResult { Ok, NotOpened, NoAck };

// The test itself, without any message. `reply`, when given, receives the bytes read;
// `notOpenedReason` why the port did not open, where known.
PortTestResult ProbePort(const PortParameters& parameters, QByteArray* reply = nullptr,
                         QString* notOpenedReason = nullptr);

// The failure texts: "COM%d doesn't exist or be\nopened by another program!" (the device path
// in place of COM%d when the parameters name one) and "False\r\nCheck com setting and
// dataline."; empty for Ok.
QString PortTestFailureText(PortTestResult result, const PortParameters& parameters,
                            const QString& notOpenedReason = {});

// The whole test with its three messages through `owner`: "OK" (no icon), or the failure text
// with the exclamation icon. Blocks the caller for at least the 500 ms wait.
PortTestResult RunPortTest(Desktop& owner);
