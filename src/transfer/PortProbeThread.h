#pragma once

#include <QByteArray>

#include <mutex>

#include "settings/PortParameters.h"
#include "transfer/PortProbe.h"
#include "transfer/PortWorker.h"

// How a probe on its thread stands: None and Running as for every worker, then what it found.
enum class ProbeRunResult { None, Running, Ok, NotOpened, NoAck };

// The port test (ProbePort) on a worker of its own, so a window keeps painting during its wait.
// The owner starts it, looks for its end (Ended, on a timer), joins it, then reads what
// it found; it is joined at the latest by the destructor. The probe's wait for a reply is short
// and not cut by a stop: a stop waits for it.
class PortProbeThread : public PortWorker<ProbeRunResult> {
public:
    PortProbeThread() = default;
    ~PortProbeThread();

    // Starts a probe with these parameters; false (and nothing started) while the previous one
    // is not yet joined.
    bool Start(const PortParameters& parameters);
    // Whether the run has ended (an atomic read, no wait: the owner looks on a timer).
    bool Ended() const { return Outcome() != ProbeRunResult::Running; }
    // Once the run has ended: its result, and the bytes that came back (Error() says why the
    // port did not open or the probe could not be sent).
    PortTestResult TestResult() const;
    QByteArray Reply() const;

private:
    mutable std::mutex m_replyMutex;
    QByteArray m_reply;
};
