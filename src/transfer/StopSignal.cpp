/*
 * A flag under a mutex with a condition variable: Request notifies after releasing the lock, and
 * WaitFor's predicate returns at once if a stop is already set.
 */
#include "transfer/StopSignal.h"

void StopSignal::Request() {
    {
        std::lock_guard lock(m_mutex);
        m_requested = true;
    }
    m_changed.notify_all();
}

void StopSignal::Reset() {
    std::lock_guard lock(m_mutex);
    m_requested = false;
}

bool StopSignal::IsRequested() const {
    std::lock_guard lock(m_mutex);
    return m_requested;
}

bool StopSignal::WaitFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, duration, [this] { return m_requested; });
}
