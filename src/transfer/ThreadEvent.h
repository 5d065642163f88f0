#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A flag one thread sets and another waits for with a deadline: a worker's stop request (its
// pauses wait on it, so a stop ends them at once) or the news that a worker has finished.
class ThreadEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or the time is up; returns whether it is set.
    bool WaitFor(std::chrono::milliseconds duration);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};
