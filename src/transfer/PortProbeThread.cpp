/*
 * Runs ProbePort on the PortWorker thread and translates between the probe's PortTestResult and
 * the worker's ProbeRunResult. The reply bytes cross threads under m_replyMutex, and the error
 * passes through SetError.
 */
#include "transfer/PortProbeThread.h"

PortProbeThread::~PortProbeThread() {
    Join();  // the run writes m_reply
}

bool PortProbeThread::Start(const PortParameters& parameters) {
    // The parameters are captured by value, so the caller's object may go away before the run
    // ends.
    return Launch([this, parameters] {
        PortError error;
        QByteArray reply;
        const PortTestResult result = ProbePort(parameters, &reply, &error);
        SetError(error);
        {
            std::lock_guard lock(m_replyMutex);
            m_reply = reply;
        }
        switch (result) {
            case PortTestResult::Ok:
                return ProbeRunResult::Ok;
            case PortTestResult::NotOpened:
                return ProbeRunResult::NotOpened;
            case PortTestResult::NoAck:
                break;
        }
        return ProbeRunResult::NoAck;
    });
}

PortTestResult PortProbeThread::TestResult() const {
    switch (Outcome()) {
        case ProbeRunResult::Ok:
            return PortTestResult::Ok;
        case ProbeRunResult::NoAck:
            return PortTestResult::NoAck;
        // None and Running land here, so asking before the run has ended yields NotOpened.
        default:
            return PortTestResult::NotOpened;
    }
}

QByteArray PortProbeThread::Reply() const {
    std::lock_guard lock(m_replyMutex);
    return m_reply;
}
