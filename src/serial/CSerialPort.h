#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "serial/LineSettings.h"
#include "serial/PortError.h"

// One serial port over POSIX termios, with a blocking interface and fixed time limits.
//
// Contract:
// - OpenFirstOf opens the first present device of a list (a port number's mapping), exclusively
//   (a second opener, in this process or another, fails), and changes only baud rate, data bits,
//   parity and stop bits; flow control and every other line setting stay as the driver had them. On
//   an open instance it returns true at once and keeps the old parameters. Every failure path
//   closes what it opened.
// - Operations on a closed port do nothing: Send hands nothing over and ReadAvailable returns 0;
//   ClosePort returns true.
// - ReadAvailable never waits: it takes at most n of the bytes already received.
// - AwaitInput waits at most the given time (or until a stop) for input; ClosePort from another
//   thread ends the wait at once. Use it instead of polling ReadAvailable in a loop.
// - Thread safety: one reader or writer thread and one controlling thread (the UI, which may
//   close the port at any time) may use an instance at once; an internal mutex serialises them.
//
// Platform decisions (termios):
// - The line is put in raw byte mode at open (no canonical lines, echo, signals, CR/LF
//   translation or output processing; CREAD and CLOCAL on), because a Windows COM port has no
//   line discipline and the records' CR, LF, NUL and EOT must arrive unchanged. Flow control
//   (IXON/IXOFF/IXANY/CRTSCTS) and parity checking stay as found. ClosePort puts back the
//   settings found at open.
// - "1.5 stop bits" has no termios form: it opens with two stop bits.
// - Baud rates are the standard termios speeds (300 to 921600); another rate fails to open.
// - Send returns once the bytes have left the port (the driver's queue and transmitter are
//   empty, and the line has had the time to carry them at the port's baud rate and framing),
//   at most 5 s after it began (the write limit, SetWriteLimit), so a PurgeQueues right after it
//   discards nothing that was sent, and a pause after it is a pause on the line. ClosePort from
//   another thread ends it at once.
// - AwaitInput on a line that hung up (device unplugged, stand-in gone) says HungUp at once, so
//   a receive loop ends instead of spinning.
// - Exclusive: flock(LOCK_EX|LOCK_NB) (stops root and this process too), a device already in
//   exclusive mode (TIOCGEXCL) counts as held by another program, then TIOCEXCL. Beside that a
//   UUCP lock file (UucpLock.h) in /var/lock: a live one of another program refuses the open,
//   ours is kept while the port is open. Another process that has the device open (seen in
//   /proc, PortHolders.h) refuses it too, as its lock file would: it would take our bytes.
// - The purge at open drops exactly the bytes that were waiting when the device was opened
//   (counted at once, dropped once the port is ours), before the line is set up; DTR and RTS
//   are raised once it is set up. An instrument that starts sending as the port opens loses
//   nothing.
// - A path that is not a terminal (/dev/urandom, a file) is refused as NotATerminal at once.
// - Errors: every failing open, write, wait and setting leaves its reason in LastError() (see
//   PortError.h); a successful open clears it. A hang-up (POLLHUP/POLLERR, EIO, or a line that
//   reports input but yields none) is a PortFault::HungUp.
class CSerialPort {
public:
    // What a wait for input found.
    enum class Input { Ready, Quiet, Closed, HungUp };

    // The write limit: a write that has not left within 5 s is given up.
    static constexpr std::chrono::milliseconds kWriteLimit{5000};

    CSerialPort();
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the first of `devices` that is present (the settings' mapping of a port number gives
    // them); with none present, LastError() is a NoSuchDevice naming every one.
    bool OpenFirstOf(const QStringList& devices, int baudRate, uint8_t dataBits, Parity parity,
                     StopBits stopBits);
    // Opens a device by path (the CLI's --device).
    bool OpenDevice(const QString& devicePath, int baudRate, uint8_t dataBits, Parity parity,
                    StopBits stopBits);
    bool ClosePort();
    int ReadAvailable(char* buffer, int maxCount);
    void PurgeQueues();
    // Waits at most `timeoutMs` (without a limit when negative) for input and tells what
    // happened; HungUp at once when the line hung up (LastError() says so), Closed when the port
    // is (or gets) closed. A readable `stopFd` (an eventfd a stop request writes) ends the wait
    // as Quiet, so a thread can sleep here until bytes, a hang-up, a close or its stop.
    Input AwaitInput(int timeoutMs, int stopFd = -1);
    // Sends all bytes and waits until they have left the port (at least the bytes' line time), but
    // gives up after `limit` and reports why nothing more could be sent (a hang-up, a line error,
    // the limit). An empty error when everything left, or when the port was closed meanwhile by
    // another thread (a Close): `closed`, when given, tells that case. `handedOver`, when given,
    // gets how many bytes went to the driver (they are on their way even when a Close cut the wait
    // for them short).
    PortError Send(const char* bytes, int count, std::chrono::milliseconds limit = kWriteLimit,
                   bool* closed = nullptr, int* handedOver = nullptr);
    // The reason the last failing operation gave.
    PortError LastError() const;
    // The limit the upload gives a write; kWriteLimit unless set.
    void SetWriteLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds WriteLimit() const;

    bool IsOpen() const;
    QString DevicePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
