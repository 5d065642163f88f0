/*
 * Plays the instrument on a raw pseudo-terminal. Code under test opens the slave's device path
 * while the test writes to and reads from the master. A reader thread stamps each chunk read from
 * the master and appends it under m_mutex. Received and Arrivals copy that record. A stop pipe
 * wakes the thread so the destructor and HangUp can join it before closing descriptors.
 */
#include "support/InstrumentPty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

InstrumentPty::InstrumentPty() {
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // Raw mode turns off echo and line editing, so bytes pass through unchanged. On failure both
    // descriptors become -1, and Write and HangUp then do nothing.
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    // A non-blocking master lets Write wait on poll instead of in write, and keeps Record's read
    // from hanging.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Without the stop pipe, no reader is started and nothing is ever recorded.
    if (pipe(m_stopPipe) != 0) {
        return;
    }
    m_reader = std::thread([this] { Record(); });
}

InstrumentPty::~InstrumentPty() {
    if (m_reader.joinable()) {
        // The single byte makes the stop pipe readable, which ends Record's poll loop so the join
        // returns.
        const char stop = 1;
        (void)!write(m_stopPipe[1], &stop, 1);
        m_reader.join();
    }
    for (int fd : {m_stopPipe[0], m_stopPipe[1], m_slave, m_master}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// The reader is stopped before the master closes, so it never polls or reads a closed descriptor.
void InstrumentPty::HangUp() {
    if (m_reader.joinable()) {
        const char stop = 1;
        (void)!write(m_stopPipe[1], &stop, 1);
        m_reader.join();
    }
    if (m_master >= 0) {
        close(m_master);
        m_master = -1;
    }
    // The own slave descriptor goes too, so nothing keeps the line up.
    if (m_slave >= 0) {
        close(m_slave);
        m_slave = -1;
    }
}

void InstrumentPty::EnableXonXoff() {
    termios settings{};
    if (m_slave >= 0 && tcgetattr(m_slave, &settings) == 0) {
        // IXON on the slave side lets an XOFF written by the instrument hold back what the port
        // sends, until XON.
        settings.c_iflag |= IXON;
        tcsetattr(m_slave, TCSANOW, &settings);
    }
}

void InstrumentPty::Write(QByteArrayView bytes) {
    if (m_master < 0) {
        return;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Writes can be partial. When the master is full, poll waits up to 100 ms for room before
        // trying again.
        const ssize_t n = write(m_master, bytes.data() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else {
            pollfd writable{m_master, POLLOUT, 0};
            poll(&writable, 1, 100);
        }
    }
}

void InstrumentPty::Record() {
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        // poll waits without a limit. A stop byte or a poll error ends the thread.
        if (poll(fds, 2, -1) < 0 || fds[1].revents != 0) {
            return;
        }
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            std::lock_guard lock(m_mutex);
            m_arrivals.append({Clock::now(), QByteArray(buffer, n)});
        } else {
            // A read that gets nothing or fails sleeps 2 ms, so a master that keeps reporting
            // ready cannot spin the thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// Concatenates every arrival under the lock, so chunk boundaries and timings are dropped.
QByteArray InstrumentPty::Received() const {
    std::lock_guard lock(m_mutex);
    QByteArray all;
    for (const Arrival& arrival : m_arrivals) {
        all += arrival.bytes;
    }
    return all;
}

QList<InstrumentPty::Arrival> InstrumentPty::Arrivals() const {
    std::lock_guard lock(m_mutex);
    return m_arrivals;
}

bool InstrumentPty::WaitForReceived(QByteArrayView needle,
                                    std::chrono::milliseconds timeout) const {
    // Searches the whole record each time, so a needle split over two reads is still found.
    return WaitUntil([&] { return Received().contains(needle); }, timeout);
}
