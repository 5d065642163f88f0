#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A flag one thread sets and another waits for with a deadline: a worker's stop request (its
// pauses wait on it, so a stop ends them at once) or the news that a worker has finished. The
// flag is also a descriptor, readable while it is set, so a worker blocked in poll(2) on its
// port wakes up for it too.
class ThreadEvent {
public:
    ThreadEvent();
    ~ThreadEvent();
    ThreadEvent(const ThreadEvent&) = delete;
    ThreadEvent& operator=(const ThreadEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or the time is up; returns whether it is set.
    bool WaitFor(std::chrono::milliseconds duration);
    // Readable while the event is set; -1 when the system gave no descriptor.
    int Descriptor() const { return m_fd; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
    const int m_fd;
};
