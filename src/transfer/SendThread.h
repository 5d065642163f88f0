#pragma once

#include <QString>

#include <atomic>
#include <chrono>

#include "transfer/PortWorker.h"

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
// no window: a file that cannot be read shows in Outcome(), for the owner to report.

// WriteFailed: a write failed or the line hung up; Error() says why, and the port is closed.
enum class SendResult { None, Running, Finished, FileOpenFailed, Stopped, WriteFailed };

class SendThread : public PortWorker<SendResult> {
public:
    using Result = SendResult;

    SendThread() = default;
    ~SendThread();

    // Starts sending `path`; false (and nothing started) while a previous thread is not joined.
    bool Start(CSerialPort& port, const QString& path, std::atomic<int>& sentLines,
               UploadPauses pauses = {});
    // Lines sent by the last run; unlike `sentLines` it keeps its value once the upload ends.
    int LinesSent() const { return m_linesSent.load(); }

private:
    Result Run(CSerialPort& port, const QString& path, std::atomic<int>& sentLines,
               UploadPauses pauses);

    std::atomic<int> m_linesSent{0};
};
