#include "serial/CSerialPort.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "serial/PortHolders.h"
#include "serial/TermiosSettings.h"
#include "serial/UucpLock.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A deadline that never comes: a wait ended only by its descriptors.
constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

int MillisecondsUntil(Clock::time_point deadline) {
    if (deadline == kNoDeadline) {
        return -1;  // poll(2)'s "no limit"
    }
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
        return 0;
    }
    return static_cast<int>(std::chrono::ceil<milliseconds>(left).count());
}

}  // namespace

struct CSerialPort::Impl {
    mutable std::mutex mutex;
    // Signalled when a waiter leaves the port and when a close has finished.
    std::condition_variable changed;

    // Guarded by the mutex.
    int fd = -1;
    int waiters = 0;               // threads inside Wait, polling fd with the mutex released
    std::uint64_t generation = 0;  // counts opens, so a waiter notices a close-and-reopen
    QString device;
    termios original{};
    int baudRate = 0;
    int bitsPerByte = 10;
    milliseconds writeLimit = CSerialPort::kWriteLimit;
    PortError lastError;
    UucpLock uucpLock;
    // A byte taken to tell a hang-up from input the driver had not yet counted; handed out first.
    QByteArray pending;

    // Set by ClosePort (under the mutex) while it waits for the waiters to leave; read without
    // the mutex by a waiter that has no wake-up descriptor.
    std::atomic<bool> closing{false};
    // eventfd written by ClosePort to end every wait at once. Fixed for the object's life.
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    ~Impl() {
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    bool Usable() const { return fd >= 0 && !closing.load(); }

    // Waits with the mutex released until the port reports one of `events` (only when watchPort
    // is set; otherwise this is a sleep), the deadline passes, or ClosePort asks every waiter to
    // leave. Returns the port's revents, 0 at the deadline, or -1 when the port was closed (or
    // closed and reopened) meanwhile. The descriptor cannot be closed, and its number reused,
    // under the poll: ClosePort closes it only once no waiter is left.
    // A readable `alsoFd` (a caller's stop event) ends the wait as the deadline would.
    int Wait(std::unique_lock<std::mutex>& lock, short events, bool watchPort,
             Clock::time_point deadline, int alsoFd = -1) {
        if (!Usable()) {
            return -1;
        }
        const int portFd = fd;
        const std::uint64_t openedAs = generation;
        ++waiters;
        lock.unlock();
        int revents = 0;
        for (;;) {
            int timeout = MillisecondsUntil(deadline);
            if (wakeFd < 0) {
                // No wake-up descriptor: look at the flag often.
                timeout = timeout < 0 ? 20 : std::min(timeout, 20);
            }
            pollfd fds[3] = {
                {watchPort ? portFd : -1, events, 0}, {wakeFd, POLLIN, 0}, {alsoFd, POLLIN, 0}};
            const int ready = ::poll(fds, 3, timeout);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0 || fds[1].revents != 0 || closing.load()) {
                break;
            }
            if (fds[2].revents != 0) {
                break;
            }
            if (fds[0].revents != 0) {
                revents = fds[0].revents;
                break;
            }
            if (Clock::now() >= deadline) {
                break;
            }
        }
        lock.lock();
        if (--waiters == 0) {
            changed.notify_all();
        }
        if (closing.load() || fd != portFd || generation != openedAs) {
            return -1;
        }
        return revents;
    }

    bool Sleep(std::unique_lock<std::mutex>& lock, Clock::time_point until) {
        return Wait(lock, 0, false, until) >= 0;
    }

    int InputWaiting() const {
        int waiting = 0;
        return static_cast<int>(pending.size()) +
               (::ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : 0);
    }

    void SetError(int code, bool opening) {
        lastError = PortErrors::FromErrno(code, device, opening);
    }

    // The line reported input (or an error) but FIONREAD counts none: one read tells a late
    // count from a hang-up. A byte read is kept for the next ReadAvailable.
    bool HungUpWithoutInput() {
        char byte = 0;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) {
            pending.append(byte);
            return false;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            return false;
        }
        SetError(n == 0 ? EIO : errno, false);
        lastError.fault = PortFault::HungUp;
        return true;
    }

    // Waits until what was written has left the port (or the deadline passes), so that a purge
    // right after a send discards nothing of it: the driver's queue (TIOCOUTQ), then the UART's
    // transmitter where the driver tells (TIOCSERGETLSR), then at least the time the line
    // needs to carry `count` bytes from `started`. A USB adapter reports its queue empty while
    // its own buffer still holds bytes, and a pseudo-terminal has no line at all; the line time
    // keeps the instrument's pauses, which start when Send returns, real on both.
    void DrainOutput(std::unique_lock<std::mutex>& lock, Clock::time_point started, int count,
                     Clock::time_point deadline) {
        DrainQueues(lock, deadline);
        if (baudRate <= 0 || !Usable()) {
            return;
        }
        const auto lineTime =
            std::chrono::microseconds(1'000'000LL * count * bitsPerByte / baudRate);
        const Clock::time_point carried = std::min(started + lineTime, deadline);
        if (Clock::now() < carried) {
            Sleep(lock, carried);
        }
    }

    void DrainQueues(std::unique_lock<std::mutex>& lock, Clock::time_point deadline) {
        for (;;) {
            int queued = 0;
            if (!Usable() || ::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) {
                break;
            }
            const int lineTimeMs =
                baudRate > 0 ? static_cast<int>(1000LL * queued * bitsPerByte / baudRate) : 1;
            const auto next = Clock::now() + milliseconds(std::clamp(lineTimeMs + 1, 1, 50));
            if (Clock::now() >= deadline || !Sleep(lock, std::min(next, deadline))) {
                return;
            }
        }
        for (;;) {
            unsigned int lineStatus = 0;
            if (!Usable() || ::ioctl(fd, TIOCSERGETLSR, &lineStatus) != 0 ||
                (lineStatus & TIOCSER_TEMT) != 0) {
                return;
            }
            if (Clock::now() >= deadline || !Sleep(lock, Clock::now() + milliseconds(1))) {
                return;
            }
        }
    }

    void Wake() {
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
        }
    }

    void ClearWake() {
        if (wakeFd >= 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
        }
    }

    // Discards what is still queued for sending. Only when something is: after Send the
    // queue is empty, and on a pseudo-terminal TCOFLUSH would reach into the far end and drop
    // bytes it has not read yet, bytes that on a real line would long be on their way.
    static void DiscardQueuedOutput(int portFd) {
        int queued = 0;
        if (::ioctl(portFd, TIOCOUTQ, &queued) == 0 && queued > 0) {
            ::tcflush(portFd, TCOFLUSH);
        }
    }

    // Undoes an open: settings back as found, exclusivity lifted, descriptor closed (which also
    // releases the flock).
    static void Release(int portFd, const termios* original) {
        // What could not leave within the write limit is dropped, so close() cannot wait for it.
        DiscardQueuedOutput(portFd);
        if (original != nullptr) {
            ::tcsetattr(portFd, TCSANOW, original);
        }
        ::ioctl(portFd, TIOCNXCL);
        ::close(portFd);
    }
};

CSerialPort::CSerialPort() : m_impl(std::make_unique<Impl>()) {}

CSerialPort::~CSerialPort() {
    ClosePort();
}

bool CSerialPort::OpenFirstOf(const QStringList& devices, int baudRate, uint8_t dataBits,
                              Parity parity, StopBits stopBits) {
    if (IsOpen()) {
        return true;
    }
    for (const QString& device : devices) {
        if (QFileInfo::exists(device)) {
            return OpenDevice(device, baudRate, dataBits, parity, stopBits);
        }
    }
    std::lock_guard lock(m_impl->mutex);
    m_impl->lastError = PortErrors::NoDevice(devices);
    return false;
}

namespace {

// The steps of an open, each giving the reason it failed. Where another kind of claim on a device
// is to be honoured (a lock file), it is one more step between opening and configuring.

PortError OpenDescriptor(const QString& device, int* fd) {
    const QByteArray path = QFile::encodeName(device);
    *fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return *fd < 0 ? PortErrors::FromErrno(errno, device, true) : PortError{};
}

// flock stops every other opener that asks (this process included, and root); a device already
// in exclusive mode is held by another program; TIOCEXCL then refuses later opens by other
// users. The lock comes first, so a refused open changes nothing.
PortError TakeExclusive(const QString& device, int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return PortErrors::FromErrno(errno == EWOULDBLOCK ? EBUSY : errno, device, true);
    }
#ifdef TIOCGEXCL
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        return PortErrors::FromErrno(EBUSY, device, true);
    }
#endif
    return {};
}

// Reads and drops `count` bytes that were waiting when the device was opened.
void DiscardStaleInput(int fd, int count) {
    char buffer[512];
    while (count > 0) {
        const ssize_t n =
            ::read(fd, buffer, static_cast<size_t>(std::min<int>(count, sizeof buffer)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        count -= static_cast<int>(n);
    }
}

// Another program with the device open (a `cat` or `screen` without a lock file) would take
// bytes meant for us: refused as its lock file would be.
PortError RefuseOtherHolders(const QString& device) {
    const QList<PortHolders::Holder> holders = PortHolders::Find(device);
    if (holders.isEmpty()) {
        return {};
    }
    const PortHolders::Holder& first = holders.first();
    return PortErrors::LockedBy(
        device,
        first.command.isEmpty()
            ? QStringLiteral("In use by process %1").arg(first.pid)
            : QStringLiteral("In use by process %1 (%2)").arg(first.pid).arg(first.command));
}

// Only baud, data bits, parity and stop bits change, plus raw byte mode (see the header). A
// pseudo-terminal silently keeps CS8 and no parity; that is its nature, not a failure.
PortError ConfigureLine(const QString& device, int fd, termios* original, int baudRate,
                        uint8_t dataBits, Parity parity, StopBits stopBits) {
    if (::tcgetattr(fd, original) != 0) {
        return PortErrors::FromErrno(errno, device, true);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return PortErrors::FromErrno(errno, device, true);
    }
    termios wanted = *original;
    TermiosSettings::ApplyLineSettings(wanted, baudRate, dataBits, parity, stopBits);
    TermiosSettings::MakeRawBytes(wanted);
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0) {
        return PortErrors::FromErrno(errno, device, true);
    }
    return {};
}

}  // namespace

bool CSerialPort::OpenDevice(const QString& devicePath, int baudRate, uint8_t dataBits,
                             Parity parity, StopBits stopBits) {
    std::unique_lock lock(m_impl->mutex);
    m_impl->changed.wait(lock, [this] { return !m_impl->closing.load(); });
    if (m_impl->fd >= 0) {
        return true;  // keeps the parameters it was opened with
    }

    termios probe{};
    if (devicePath.isEmpty()) {
        m_impl->lastError = PortErrors::NoDevice({});
        return false;
    }
    if (!TermiosSettings::ApplyLineSettings(probe, baudRate, dataBits, parity, stopBits)) {
        // Parameters termios cannot express: nothing is opened.
        m_impl->lastError = PortErrors::FromErrno(EINVAL, devicePath, true);
        return false;
    }
    // Another program's live lock file refuses the open before anything is touched.
    if (!m_impl->uucpLock.Acquire(devicePath)) {
        m_impl->lastError = PortErrors::LockedBy(devicePath, m_impl->uucpLock.Refusal());
        return false;
    }
    auto unlock = qScopeGuard([this] { m_impl->uucpLock.Release(); });
    int fd = -1;
    PortError error = OpenDescriptor(devicePath, &fd);
    if (error) {
        m_impl->lastError = error;
        return false;
    }
    // What waits now came before the open: that much is dropped once the port is ours, and
    // nothing that arrives after this moment, however long the checks below take.
    int stale = 0;
    if (::ioctl(fd, FIONREAD, &stale) != 0) {
        stale = 0;
    }
    if (!::isatty(fd)) {
        // /dev/urandom, a file: no serial port, whoever else reads it.
        ::close(fd);
        m_impl->lastError = PortErrors::FromErrno(ENOTTY, devicePath, true);
        return false;
    }
    if ((error = RefuseOtherHolders(devicePath)) || (error = TakeExclusive(devicePath, fd))) {
        ::close(fd);
        m_impl->lastError = error;
        return false;
    }
    // The purge, before the line is set up: an instrument that starts sending as the port opens
    // loses nothing.
    DiscardStaleInput(fd, stale);
    termios original{};
    if ((error = ConfigureLine(devicePath, fd, &original, baudRate, dataBits, parity, stopBits))) {
        Impl::Release(fd, error.fault == PortFault::NotATerminal ? nullptr : &original);
        m_impl->lastError = error;
        return false;
    }
    // Ready to receive: now DTR and RTS may tell the instrument so (a pseudo-terminal has
    // neither, which is no failure).
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &modemLines);

    unlock.dismiss();
    m_impl->fd = fd;
    m_impl->original = original;
    m_impl->device = devicePath;
    m_impl->baudRate = baudRate;
    m_impl->bitsPerByte = TermiosSettings::BitsPerByte(dataBits, parity, stopBits);
    m_impl->lastError = {};
    m_impl->pending.clear();
    ++m_impl->generation;
    return true;
}

bool CSerialPort::ClosePort() {
    std::unique_lock lock(m_impl->mutex);
    // Another thread's close in progress: let it finish.
    m_impl->changed.wait(lock, [this] { return !m_impl->closing.load(); });
    if (m_impl->fd < 0) {
        return true;
    }
    m_impl->closing = true;
    m_impl->Wake();
    m_impl->changed.wait(lock, [this] { return m_impl->waiters == 0; });

    Impl::Release(m_impl->fd, &m_impl->original);
    m_impl->uucpLock.Release();
    m_impl->fd = -1;
    m_impl->device.clear();
    m_impl->ClearWake();
    m_impl->closing = false;
    m_impl->changed.notify_all();
    return true;
}

PortError CSerialPort::Send(const char* bytes, int count, milliseconds limit, bool* closed,
                            int* handedOver) {
    std::unique_lock lock(m_impl->mutex);
    if (closed != nullptr) {
        *closed = false;
    }
    int sent = 0;
    auto tellHandedOver = qScopeGuard([&] {
        if (handedOver != nullptr) {
            *handedOver = sent;
        }
    });
    if (!m_impl->Usable()) {
        if (closed != nullptr) {
            *closed = true;
        }
        return {};
    }
    if (bytes == nullptr || count <= 0) {
        return {};
    }
    const Clock::time_point started = Clock::now();
    const auto deadline = started + limit;
    PortError error;
    while (sent < count) {
        const ssize_t n = ::write(m_impl->fd, bytes + sent, static_cast<size_t>(count - sent));
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int revents = m_impl->Wait(lock, POLLOUT, true, deadline);
            if (revents < 0) {
                if (closed != nullptr) {
                    *closed = true;
                }
                return {};  // closed meanwhile: nothing more is sent
            }
            if ((revents & POLLOUT) != 0) {
                continue;
            }
            if ((revents & (POLLHUP | POLLERR)) != 0) {
                m_impl->SetError(EIO, false);
            } else {
                m_impl->SetError(ETIMEDOUT, false);
            }
            return m_impl->lastError;
        }
        m_impl->SetError(n == 0 ? EIO : errno, false);
        return m_impl->lastError;
    }
    m_impl->DrainOutput(lock, started, count, deadline);
    if (!m_impl->Usable()) {
        if (closed != nullptr) {
            *closed = true;
        }
    } else if (Clock::now() >= deadline) {
        int queued = 0;
        if (::ioctl(m_impl->fd, TIOCOUTQ, &queued) == 0 && queued > 0) {
            m_impl->SetError(ETIMEDOUT, false);
            error = m_impl->lastError;
        }
    }
    return error;
}

PortError CSerialPort::LastError() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->lastError;
}

void CSerialPort::SetWriteLimit(milliseconds limit) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->writeLimit = limit;
}

milliseconds CSerialPort::WriteLimit() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->writeLimit;
}

int CSerialPort::ReadAvailable(char* buffer, int maxCount) {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->Usable() || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    int taken = 0;
    if (!m_impl->pending.isEmpty()) {
        taken = static_cast<int>(std::min<qsizetype>(m_impl->pending.size(), maxCount));
        std::memcpy(buffer, m_impl->pending.constData(), static_cast<size_t>(taken));
        m_impl->pending.remove(0, taken);
        if (taken == maxCount) {
            return taken;
        }
    }
    int waiting = 0;
    if (::ioctl(m_impl->fd, FIONREAD, &waiting) != 0) {
        m_impl->SetError(errno, false);
        return taken;
    }
    if (waiting <= 0) {
        return taken;
    }
    const ssize_t n = ::read(m_impl->fd, buffer + taken,
                             static_cast<size_t>(std::min(waiting, maxCount - taken)));
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        m_impl->SetError(errno, false);
    }
    return taken + (n > 0 ? static_cast<int>(n) : 0);
}

void CSerialPort::PurgeQueues() {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->fd < 0) {
        return;
    }
    m_impl->pending.clear();
    if (::tcflush(m_impl->fd, TCIFLUSH) == 0) {
        Impl::DiscardQueuedOutput(m_impl->fd);
    }
}

CSerialPort::Input CSerialPort::AwaitInput(int timeoutMs, int stopFd) {
    std::unique_lock lock(m_impl->mutex);
    if (!m_impl->Usable()) {
        return Input::Closed;
    }
    if (m_impl->InputWaiting() > 0) {
        return Input::Ready;
    }
    const auto deadline = timeoutMs < 0 ? kNoDeadline : Clock::now() + milliseconds(timeoutMs);
    const int revents = m_impl->Wait(lock, POLLIN, true, deadline, stopFd);
    if (revents < 0) {
        return Input::Closed;
    }
    if (m_impl->InputWaiting() > 0) {
        return Input::Ready;
    }
    if (revents == 0) {
        return Input::Quiet;
    }
    // Ready without bytes: a hang-up (the device went away, the far end closed), or input the
    // driver has not counted yet.
    if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        m_impl->SetError(EIO, false);
        m_impl->lastError.fault = PortFault::HungUp;
        return Input::HungUp;
    }
    return m_impl->HungUpWithoutInput() ? Input::HungUp : Input::Ready;
}

bool CSerialPort::IsOpen() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->Usable();
}

QString CSerialPort::DevicePath() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->device;
}
