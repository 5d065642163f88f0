#include "transfer/ThreadEvent.h"

void ThreadEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void ThreadEvent::Reset() {
    std::lock_guard lock(m_mutex);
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
