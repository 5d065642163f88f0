#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A stop request for a worker thread that also cuts its pauses short: a pause waits on a
// condition variable with a deadline instead of sleeping, so a stop ends it at once.
class StopSignal {
public:
    void Request();
    void Reset();
    bool IsRequested() const;
    // Waits the whole duration unless a stop is requested meanwhile; returns whether it was.
    bool WaitFor(std::chrono::milliseconds duration);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_requested = false;
};
