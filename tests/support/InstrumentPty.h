#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <chrono>
#include <mutex>
#include <thread>

#include "support/WaitUntil.h"

// A pseudo-terminal made by a test: the port under test opens DevicePath(), and the test plays
// the instrument on the other end. It writes what the instrument sends and records, with arrival
// times, every byte the port sends.
class InstrumentPty {
public:
    using Clock = std::chrono::steady_clock;

    struct Arrival {
        Clock::time_point time;
        QByteArray bytes;
    };

    InstrumentPty();
    ~InstrumentPty();
    InstrumentPty(const InstrumentPty&) = delete;
    InstrumentPty& operator=(const InstrumentPty&) = delete;

    bool IsValid() const { return m_master >= 0; }
    QString DevicePath() const { return m_devicePath; }

    // Sends bytes to the port, as the instrument would.
    void Write(QByteArrayView bytes);
    // Hangs up, as an unplugged cable does: the far end closes, the port sees POLLHUP and EIO.
    // Nothing can be written afterwards.
    void HangUp();
    // Turns XON/XOFF output flow control on for the port's side (before the port opens; it keeps
    // flow control as found), so Write("\x13") holds the port's output.
    void EnableXonXoff();

    // Everything the port has sent so far, and when each piece arrived.
    QByteArray Received() const;
    QList<Arrival> Arrivals() const;
    // Waits until the received bytes contain `needle` or the time is up; true when they do.
    bool WaitForReceived(QByteArrayView needle, std::chrono::milliseconds timeout) const;

private:
    void Record();

    int m_master = -1;
    int m_slave = -1;  // kept open so the master never sees a hang-up between tests' opens
    int m_stopPipe[2] = {-1, -1};
    QString m_devicePath;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    QList<Arrival> m_arrivals;
};
