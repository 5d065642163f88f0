#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "serial/PortError.h"
#include "transfer/ThreadEvent.h"

// The thread of a transfer, shared by the download's and the upload's worker: one run at a time,
// started by its owner, ended by RequestStop (its waits on the stop event end at once) or by
// closing the port, and always joined, by Join or at the latest by the destructor. The result
// and the port's error of the last run are read by the owner once the run has ended.
//
// `Result` must have the values None and Running. A class that runs on it joins in its own
// destructor too, since the run uses its members.
template <typename Result>
class PortWorker {
public:
    PortWorker() = default;
    ~PortWorker() {
        RequestStop();
        Join();
    }
    PortWorker(const PortWorker&) = delete;
    PortWorker& operator=(const PortWorker&) = delete;

    void RequestStop() { m_stop.Set(); }
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // Started and not yet joined (it may have ended on its own meanwhile).
    bool IsStarted() const { return m_thread.joinable(); }
    // Waits at most `timeout` for the run to end; true once it has.
    bool WaitForEnd(std::chrono::milliseconds timeout) { return m_ended.WaitFor(timeout); }
    Result Outcome() const { return m_result.load(); }
    // Why the last run ended on a port failure.
    PortError Error() const {
        std::lock_guard lock(m_errorMutex);
        return m_error;
    }

protected:
    // Starts `run` (which returns the Result) on the thread; false, and nothing started, while
    // the previous run is not yet joined.
    template <typename Run>
    bool Launch(Run run) {
        if (m_thread.joinable()) {
            return false;
        }
        m_stop.Reset();
        m_ended.Reset();
        m_result = Result::Running;
        SetError({});
        m_thread = std::thread([this, run = std::move(run)]() mutable {
            m_result = run();
            m_ended.Set();
        });
        return true;
    }

    void SetError(const PortError& error) {
        std::lock_guard lock(m_errorMutex);
        m_error = error;
    }

    // Set by RequestStop; the run checks it and waits on it.
    ThreadEvent m_stop;

private:
    std::thread m_thread;
    ThreadEvent m_ended;
    std::atomic<Result> m_result{Result::None};
    mutable std::mutex m_errorMutex;
    PortError m_error;
};
