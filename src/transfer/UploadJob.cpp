/*
 * Ties a SendThread to the owner's port and counter: Start opens and purges the port and launches
 * the worker, Poll and WaitForEnd turn its end into a State through Ended, and Stop ends it early.
 * Ended joins the worker first, so its outcome and error are read only once it has finished.
 */
#include "transfer/UploadJob.h"

#include "serial/CSerialPort.h"
#include "transfer/DownloadJob.h"
#include "transfer/PortProbe.h"

UploadJob::UploadJob(CSerialPort& port, std::atomic<int>& sentLines)
    : m_port(port), m_sentLines(sentLines) {}

UploadJob::~UploadJob() {
    Stop();
}

bool UploadJob::Start(const PortParameters& parameters, const QString& path, UploadPauses pauses) {
    // Refused while sending, or while a worker is started and not yet joined.
    if (m_state == State::Sending || m_thread.IsStarted()) {
        return false;
    }
    m_parameters = parameters;
    m_path = path;
    // Cleared first, so a successful Start leaves no error from an earlier run.
    m_error = {};
    if (!OpenPortWith(m_port, parameters)) {
        m_error = m_port.LastError();
        return false;
    }
    m_port.PurgeQueues();
    m_sentLines = 0;
    m_state = State::Sending;
    m_thread.Start(m_port, path, m_sentLines, pauses);
    return true;
}

UploadJob::State UploadJob::Poll() {
    // A zero timeout only checks; it never blocks the caller.
    if (m_state == State::Sending && m_thread.WaitForEnd(std::chrono::milliseconds(0))) {
        m_state = Ended();
    }
    return m_state;
}

bool UploadJob::WaitForEnd(std::chrono::milliseconds timeout) {
    if (m_state != State::Sending) {
        return true;
    }
    if (!m_thread.WaitForEnd(timeout)) {
        return false;
    }
    m_state = Ended();
    return true;
}

UploadJob::State UploadJob::Ended() {
    m_thread.Join();
    switch (m_thread.Outcome()) {
        case SendThread::Result::Finished:
            return State::Finished;
        case SendThread::Result::FileOpenFailed:
            return State::FileOpenFailed;
        case SendThread::Result::WriteFailed:
            m_error = m_thread.Error();
            return State::WriteFailed;
        // Stopped also stands for any other outcome the worker reports.
        default:
            return State::Stopped;
    }
}

void UploadJob::Stop(bool sendClosingBytes) {
    if (m_state != State::Sending && !m_thread.IsStarted()) {
        return;  // not running: the port is not this job's
    }
    // Asked first, so the worker sends no further piece; closing the port then cuts a write in
    // progress short.
    m_thread.RequestStop();
    if (sendClosingBytes) {
        SendClosingBytes(m_port, m_parameters);
    }
    m_port.ClosePort();
    m_port.PurgeQueues();
    m_thread.Join();
    if (m_state == State::Sending) {
        m_state = Ended();
        if (m_state == State::Sending) {
            m_state = State::Stopped;
        }
    }
}

QString StoppedUploadMessage(int linesSent) {
    return QStringLiteral(
               "The upload was stopped after %1 lines sent. No end mark was sent: the instrument "
               "does not take the list as complete.")
        .arg(linesSent);
}
