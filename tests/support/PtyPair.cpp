/*
 * Opens a pseudo-terminal pair whose slave is in raw mode and whose master is non-blocking, so a
 * test can play the far end on the master. Send and Receive loop over the master in short poll
 * steps until a deadline. The two Waiting queries read queue sizes with FIONREAD. The destructor
 * closes the fixture's slave and then the master. OpenDescriptorCount counts the entries of
 * /proc/self/fd.
 */
#include "support/PtyPair.h"

#include <QDir>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    // openpty writes the slave's device path here, and it becomes m_slavePath.
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        // On failure both descriptors stay -1, so IsValid reports false and nothing else is set
        // up.
        m_master = m_slave = -1;
        return;
    }
    // cfmakeraw turns off echo, canonical line editing and character translation, so bytes pass
    // through the slave unchanged.
    termios raw{};
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
    CloseOwnSlave();
    CloseMaster();
}

void PtyPair::CloseOwnSlave() {
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
}

void PtyPair::CloseMaster() {
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

bool PtyPair::Send(const QByteArray& bytes) {
    qsizetype done = 0;
    // A slave that never drains ends the loop after 5 seconds, and Send returns false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (done < bytes.size() && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else {
            // A write that took nothing (a full queue or an error) waits up to 10 ms for room and
            // then retries until the deadline.
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
    // True only when every byte went out; an empty array is true at once.
    return done == bytes.size();
}

QByteArray PtyPair::Receive(int count, int timeoutMs) {
    QByteArray result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A count of zero or less returns an empty array without reading.
    while (result.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            break;
        }
        pollfd p{m_master, POLLIN, 0};
        // Each poll waits at most 10 ms so the deadline is checked again; a timeout or a poll
        // error goes back round the loop.
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 10))) <= 0) {
            continue;
        }
        if ((p.revents & POLLIN) == 0) {
            ::usleep(2000);  // no slave open (POLLHUP): nothing to read yet
            continue;
        }
        char buffer[4096];
        // Each read takes up to 4096 bytes, so the result can be longer than count: asking for 5
        // bytes while a 30-byte burst waits returns all 30.
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            result.append(buffer, n);
        }
    }
    return result;
}

namespace {

int Waiting(int fd) {
    int count = 0;
    // A closed descriptor (-1) or a failing ioctl reports 0 bytes waiting.
    return fd >= 0 && ::ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

}  // namespace

int PtyPair::WaitingAtSlave() const {
    return Waiting(m_slave);
}

int PtyPair::WaitingAtMaster() const {
    return Waiting(m_master);
}

int OpenDescriptorCount() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}
