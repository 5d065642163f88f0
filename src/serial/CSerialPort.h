#pragma once

#include <QString>

#include <cstdint>
#include <mutex>

// One serial port over POSIX termios, with a blocking interface and fixed time limits.
//
// Contract:
// - OpenPort opens the device that port number N maps to (PortDevice.h), exclusively (a second
//   opener, in this process or another, fails), and changes only baud rate, data bits, parity
//   and stop bits; flow control and every other line setting stay as the driver had them. On
//   an open instance it returns true at once and keeps the old parameters. Every failure path
//   closes what it opened.
// - Operations on a closed port do nothing: SendBytes and ReadAvailable return 0, ClosePort
//   returns true.
// - ReadAvailable never waits: it takes at most n of the bytes already received.
// - WaitForInput waits at most the given time for input; ClosePort from another thread ends the
//   wait at once. Use it instead of polling ReadAvailable in a loop.
// - Thread safety: one reader or writer thread and one controlling thread (the UI, which may
//   close the port at any time) may use an instance at once; an internal mutex serialises them.
class CSerialPort {
public:
    // Parity codes and stop-bits codes as the settings conversions produce them.
    enum Parity : uint8_t { kNoParity = 0, kOddParity = 1, kEvenParity = 2 };
    enum StopBits : uint8_t { kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2 };

    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens port number `port` (1 for COM1) through the port-to-device mapping.
    bool OpenPort(int port, int baudRate, uint8_t dataBits, uint8_t parity, uint8_t stopBits);
    // Opens a device by path (the CLI's --device).
    bool OpenDevice(const QString& devicePath, int baudRate, uint8_t dataBits, uint8_t parity,
                    uint8_t stopBits);
    bool ClosePort();
    bool SendByte(uint8_t byte);
    int SendBytes(const char* bytes, int count);
    int ReadAvailable(char* buffer, int maxCount);
    void PurgeQueues();
    // True when bytes are waiting; false after the time limit or when the port is (or gets)
    // closed.
    bool WaitForInput(int timeoutMs);

    bool IsOpen() const;
    QString DevicePath() const;

private:
    struct Impl;
    Impl* m_impl;
};

// The one port shared by the download and upload transfers.
extern CSerialPort g_port;
