/*
 * Runs one serial download. Start opens the port, empties both received texts, starts the spool on
 * the copy when a target is given, and hands the port to a ReceiveThread. Poll and WaitForEnd
 * watch that worker. Once it ends, Ended joins it, lets the spool finish and maps the worker's
 * outcome to a state. Stop asks the worker to stop, may send the closing bytes, closes the port to
 * cut its wait short and joins it.
 */
#include "transfer/DownloadJob.h"

#include "serial/CSerialPort.h"
#include "serial/TermiosSettings.h"
#include "transfer/PortProbe.h"
#include "transfer/ReceivedText.h"

void SendClosingBytes(CSerialPort& port, const PortParameters& parameters) {
    static constexpr char kEndOfTransfer[] = {'\r', '\n', '\x04'};
    constexpr int kCount = static_cast<int>(sizeof kEndOfTransfer);
    // Worked example: with 3 bytes, 10 bits per byte and 9600 baud, (30000 + 9599) / 9600 rounds
    // up to 4 ms, so the send may take at most 204 ms. A zero baud rate gives 0 ms and avoids
    // dividing by zero.
    const int bits =
        TermiosSettings::BitsPerByte(parameters.dataBits, parameters.parity, parameters.stopBits);
    const long long lineTimeMs =
        parameters.baudRate > 0
            ? (1000LL * kCount * bits + parameters.baudRate - 1) / parameters.baudRate
            : 0;
    port.Send(kEndOfTransfer, kCount, std::chrono::milliseconds(lineTimeMs + 200));
}

DownloadJob::DownloadJob(CSerialPort& port, ReceivedText& text, ReceivedText& copy)
    : m_port(port), m_text(text), m_copy(copy) {}

DownloadJob::~DownloadJob() {
    Stop();
}

bool DownloadJob::Start(const PortParameters& parameters,
                        const std::optional<DownloadSpool::Target>& target) {
    // A thread that has started but not been joined also blocks a new start, so two workers never
    // share the port.
    if (m_state == State::Receiving || m_thread.IsStarted()) {
        return false;
    }
    m_parameters = parameters;
    m_error = {};
    // When the port fails to open, both texts still hold the previous download.
    if (!OpenPortWith(m_port, parameters)) {
        m_error = m_port.LastError();
        return false;
    }
    // The port purged its input as it opened, before the line was ready: an instrument that
    // sends as the port opens loses nothing here.
    m_text.Clear();
    m_copy.Clear();
    m_state = State::Receiving;
    if (target) {
        m_spool.Start(m_copy, *target);
    }
    const int bits =
        TermiosSettings::BitsPerByte(parameters.dataBits, parameters.parity, parameters.stopBits);
    // The end-of-transfer quiet time is computed from the baud rate and the bits per byte.
    m_thread.Start(m_port, m_text, m_copy,
                   ReceiveThread::QuietAfterLoneEot(parameters.baudRate, bits));
    return true;
}

DownloadJob::State DownloadJob::Poll() {
    // A zero timeout makes this a check that never blocks.
    if (m_state == State::Receiving && m_thread.WaitForEnd(std::chrono::milliseconds(0))) {
        m_state = Ended();
    }
    return m_state;
}

bool DownloadJob::WaitForEnd(std::chrono::milliseconds timeout) {
    if (m_state != State::Receiving) {
        return true;
    }
    if (!m_thread.WaitForEnd(timeout)) {
        return false;
    }
    m_state = Ended();
    return true;
}

DownloadJob::State DownloadJob::Ended() {
    // Joining first means the worker has appended its last bytes to the copy before the spool's
    // final flush reads it.
    m_thread.Join();
    m_spool.Finish();  // every byte received is in the partial file now
    switch (m_thread.Outcome()) {
        case ReceiveThread::Result::EndMark:
            return State::Finished;
        case ReceiveThread::Result::EndMarkAlone:
            return State::Empty;
        case ReceiveThread::Result::HungUp:
            m_error = m_thread.Error();
            return State::HungUp;
        // Any other outcome, such as a requested stop, counts as Stopped.
        default:
            return State::Stopped;
    }
}

void DownloadJob::Stop(bool sendClosingBytes) {
    if (m_state != State::Receiving && !m_thread.IsStarted()) {
        return;  // not running: the port is not this job's
    }
    m_thread.RequestStop();
    if (sendClosingBytes) {
        SendClosingBytes(m_port, m_parameters);
    }
    // Closing the port also cuts short the worker's wait for input.
    m_port.ClosePort();
    m_port.PurgeQueues();
    m_thread.Join();
    // If the worker had already seen the end mark, an empty transmission or a hang-up before the
    // stop took effect, that state is kept. Anything else becomes Stopped.
    if (m_state == State::Receiving) {
        m_state = Ended();
        if (m_state != State::Finished && m_state != State::Empty && m_state != State::HungUp) {
            m_state = State::Stopped;
        }
    }
}

qsizetype DownloadJob::ProgressLineCount() const {
    return m_text.ProgressLineCount();
}

qsizetype DownloadJob::LineCount() const {
    return m_copy.LineCount();
}

qsizetype DownloadJob::ReceivedSize() const {
    return m_copy.Size();
}

// The copy, not the progress text, so a ClearProgressText in between loses nothing here.
QByteArray DownloadJob::Received() const {
    return m_copy.Bytes();
}

void DownloadJob::Clear() {
    m_text.Clear();
    m_copy.Clear();
}

void DownloadJob::ClearProgressText() {
    m_text.Clear();
}
