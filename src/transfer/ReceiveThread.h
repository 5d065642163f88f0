#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "serial/PortError.h"
#include "transfer/ThreadEvent.h"

class CSerialPort;
class ReceivedText;

// The worker of a download: waits for bytes on the port, takes them in chunks of at most 128
// and appends every chunk to both received texts until the end mark has arrived; then it closes
// the port and ends. It touches nothing else: the owner finds the end through the texts.
//
// The thread never spins: it sleeps in the port's bounded wait, which closing the port cuts
// short. Closing the port (Close, Clear, the page going away) or RequestStop ends it; Join, or
// the destructor, waits for it. A hang-up (the instrument disconnected) or a read error ends it
// at once, the port closed, with the reason in Error().
class ReceiveThread {
public:
    // Why the thread ended. EndMarkAlone: the transmission was the end mark and nothing else.
    enum class Result { None, Running, EndMark, EndMarkAlone, Stopped, HungUp };

    static constexpr int kChunkSize = 128;
    static constexpr int kWaitMs = 50;

    ReceiveThread() = default;
    ~ReceiveThread();
    ReceiveThread(const ReceiveThread&) = delete;
    ReceiveThread& operator=(const ReceiveThread&) = delete;

    // Starts receiving; false (and nothing started) while a previous thread is not yet joined.
    bool Start(CSerialPort& port, ReceivedText& text, ReceivedText& copy);
    void RequestStop();
    void Join();
    // Started and not yet joined (it may have ended on its own meanwhile).
    bool IsStarted() const { return m_thread.joinable(); }
    // Waits at most `timeout` for the thread to end; true once it has.
    bool WaitForEnd(std::chrono::milliseconds timeout) { return m_ended.WaitFor(timeout); }
    Result Outcome() const { return m_result.load(); }
    // The reason of a HungUp end.
    PortError Error() const;

private:
    Result Run(CSerialPort& port, ReceivedText& text, ReceivedText& copy);

    std::thread m_thread;
    ThreadEvent m_stop;
    ThreadEvent m_ended;
    std::atomic<Result> m_result{Result::None};
    mutable std::mutex m_errorMutex;
    PortError m_error;
};
