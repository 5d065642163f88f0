/*
 * Keeps a flag and an eventfd in step under one mutex: Set writes 1 only when going from clear to
 * set, and Reset reads the counter back to 0 only when set, so the descriptor is readable exactly
 * while the flag is. With no descriptor (-1), only the condition variable wakes waiters.
 */
#include "transfer/ThreadEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

ThreadEvent::ThreadEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ThreadEvent::~ThreadEvent() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void ThreadEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_set && m_fd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
        }
        m_set = true;
    }
    m_changed.notify_all();
}

void ThreadEvent::Reset() {
    std::lock_guard lock(m_mutex);
    if (m_set && m_fd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_fd, &count, sizeof count);
    }
    m_set = false;
}

bool ThreadEvent::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool ThreadEvent::WaitFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, duration, [this] { return m_set; });
}
