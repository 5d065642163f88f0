#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class Desktop;

// The port test, shared by the "Comm set" dialog, the COM setting page and
// `vellcomm-cli test-port`: open a fresh port with the stored settings, send "Xz", purge, wait
// 500 ms, take at most 10 bytes; an ACK (0x06) first means the instrument answered.

// What the test opens and how.
struct PortTestRequest {
    int port = 1;    // COM number: opened through the port mapping, and named in the message
    QString device;  // when set, this device is opened instead (the CLI's --device)
    int baudRate = 1200;
    uint8_t dataBits = 7;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
};

enum class PortTestResult { Ok, NotOpened, NoAck };

// The stored serial settings (read now, defaults when the key cannot be opened) through the
// stored-position conversions. The flow-control value is read and not used.
PortTestRequest PortTestRequestFromStore();

// The test itself, without any message. `reply`, when given, receives the bytes read.
PortTestResult ProbePort(const PortTestRequest& request, QByteArray* reply = nullptr);

// The failure texts: "COM%d doesn't exist or be\nopened by another program!" (the device path
// in place of COM%d when the request names one) and "False\r\nCheck com setting and dataline.";
// empty for Ok.
QString PortTestFailureText(PortTestResult result, const PortTestRequest& request);

// The whole test with its three messages through `owner`: "OK" (no icon), or the failure text
// with the exclamation icon. Blocks the caller for at least the 500 ms wait.
PortTestResult RunPortTest(Desktop& owner);
