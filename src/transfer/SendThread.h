#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "serial/PortError.h"
#include "transfer/ThreadEvent.h"

class CSerialPort;

// The pauses of an upload: after every piece read, and before the closing EOT. The instrument
// needs at least 400 ms between lines; a pause starts once the line has left the port, and the
// 20 ms more keep the gap above 400 ms where the far end reads a line a little late.
struct UploadPauses {
    std::chrono::milliseconds afterPiece{420};
    std::chrono::milliseconds beforeEot{1000};
};

// The worker of an upload: reads the file, sends its pieces (UploadFraming) with a pause after
// every piece read, then after a longer pause the closing EOT; counts the lines sent in
// `sentLines` and sets it to kUploadFinished at the end; then closes the port.
//
// The pauses are waits that RequestStop cuts short, and the thread sends nothing once a stop was
// requested or the port was closed. A write that fails (a hang-up, a line error, bytes held past
// the write limit) ends the upload at once with WriteFailed; that line is not counted. It touches
// no window: a file that cannot be read shows in Result(), for the owner to report.
class SendThread {
public:
    // WriteFailed: a write failed or the line hung up; Error() says why, and the port is closed.
    enum class Result { None, Running, Finished, FileOpenFailed, Stopped, WriteFailed };

    SendThread() = default;
    ~SendThread();
    SendThread(const SendThread&) = delete;
    SendThread& operator=(const SendThread&) = delete;

    // Starts sending `path`; false (and nothing started) while a previous thread is not joined.
    bool Start(CSerialPort& port, const QString& path, std::atomic<int>& sentLines,
               UploadPauses pauses = {});
    void RequestStop();
    void Join();
    bool IsStarted() const { return m_thread.joinable(); }
    // Waits at most `timeout` for the thread to end; true once it has.
    bool WaitForEnd(std::chrono::milliseconds timeout) { return m_ended.WaitFor(timeout); }
    Result Outcome() const { return m_result.load(); }
    // Lines sent by the last run; unlike `sentLines` it keeps its value once the upload ends.
    int LinesSent() const { return m_linesSent.load(); }
    // The reason of a WriteFailed end.
    PortError Error() const;

private:
    Result Run(CSerialPort& port, const QString& path, std::atomic<int>& sentLines,
               UploadPauses pauses);

    std::thread m_thread;
    ThreadEvent m_stop;
    ThreadEvent m_ended;
    std::atomic<Result> m_result{Result::None};
    std::atomic<int> m_linesSent{0};
    mutable std::mutex m_errorMutex;
    PortError m_error;
};
