#pragma once

#include <QString>

#include <atomic>
#include <chrono>

#include "serial/PortError.h"
#include "settings/PortParameters.h"
#include "transfer/SendThread.h"

class CSerialPort;

// One upload: opens the port, purges it and sends a file on a worker (SendThread), counting the
// lines sent. The data page and vellcomm-cli drive it the same way: Start, then Poll (or
// WaitForEnd) until it is no longer Sending.
class UploadJob {
public:
    enum class State {
        Idle,
        Sending,
        Finished,        // every line and the closing EOT went out
        FileOpenFailed,  // the file could not be read
        WriteFailed,     // a write failed or the line hung up; LastError() says why
        Stopped,         // Stop (Close, an interrupt)
    };

    // On the owner's port and progress counter (lines sent so far, kUploadFinished once the
    // closing EOT went out).
    UploadJob(CSerialPort& port, std::atomic<int>& sentLines);
    ~UploadJob();
    UploadJob(const UploadJob&) = delete;
    UploadJob& operator=(const UploadJob&) = delete;

    // Opens the port and starts sending `path`; false (LastError() says why) when the port does
    // not open or an upload is still running.
    bool Start(const PortParameters& parameters, const QString& path, UploadPauses pauses = {});
    State Poll();
    bool WaitForEnd(std::chrono::milliseconds timeout);
    // Ends a running upload now: no further line, port closed, worker joined. A stopped upload
    // sends no end mark (unless asked to: CR LF EOT within the bytes' line time plus 200 ms), so
    // the instrument never takes a shortened list for a whole one.
    void Stop(bool sendClosingBytes = false);

    bool IsRunning() const { return m_state == State::Sending; }
    // The progress counter: lines sent so far, kUploadFinished once the EOT went out.
    int ProgressCount() const { return m_sentLines.load(); }
    void ResetProgressCount() { m_sentLines = 0; }
    // Lines sent by this upload; keeps its value after the end.
    int LinesSent() const { return m_thread.LinesSent(); }
    QString Path() const { return m_path; }
    PortError LastError() const { return m_error; }

private:
    State Ended();

    CSerialPort& m_port;
    std::atomic<int>& m_sentLines;
    SendThread m_thread;
    PortParameters m_parameters;
    QString m_path;
    State m_state = State::Idle;
    PortError m_error;
};

// What a stopped upload says: how many lines the instrument got, and that no end mark went.
QString StoppedUploadMessage(int linesSent);
