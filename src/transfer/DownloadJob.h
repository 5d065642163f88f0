#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

#include "serial/PortError.h"
#include "settings/PortParameters.h"
#include "transfer/DownloadSpool.h"
#include "transfer/ReceiveThread.h"

class CSerialPort;
class ReceivedText;

// One download: opens the port, purges it, empties the received texts and receives on a worker
// until the end mark, a hang-up or a stop. The data page and vellcomm-cli drive it the same way:
// Start, then Poll (or WaitForEnd) until it is no longer Receiving, then take what arrived.
// What arrived stays in the texts after a stop or a hang-up, so nothing received is lost; with a
// target, it is also on disk as it arrives (DownloadSpool), and Spool() saves it at the end.
class DownloadJob {
public:
    enum class State {
        Idle,
        Receiving,
        Finished,  // the end mark came
        Empty,     // the transmission was the end mark alone: no records
        HungUp,    // the instrument was disconnected; LastError() says how
        Stopped,   // Stop (Close, an interrupt, a time-out)
    };

    // On the owner's port and texts: the end test and the progress count read `text`, the raw
    // file and the grid `copy`. Both receive the same characters; ClearProgressText empties
    // only the first.
    DownloadJob(CSerialPort& port, ReceivedText& text, ReceivedText& copy);
    ~DownloadJob();
    DownloadJob(const DownloadJob&) = delete;
    DownloadJob& operator=(const DownloadJob&) = delete;

    // Opens the port and starts receiving; false (LastError() says why) when the port does not
    // open or a download is still running. With a target, the bytes go to its partial file as
    // they arrive.
    bool Start(const PortParameters& parameters,
               const std::optional<DownloadSpool::Target>& target = std::nullopt);
    // The state now; once the worker has ended it is joined and the state stays.
    State Poll();
    // Waits at most `timeout` for the worker to end; true once it has.
    bool WaitForEnd(std::chrono::milliseconds timeout);
    // Ends a running download now: optionally CR LF EOT to the instrument (within the bytes'
    // line time plus 200 ms), port closed, worker joined. What arrived is kept.
    void Stop(bool sendClosingBytes = false);

    bool IsRunning() const { return m_state == State::Receiving; }
    qsizetype ProgressLineCount() const;
    // Lines ended so far: the lines of the raw file, the count every message gives.
    qsizetype LineCount() const;
    qsizetype ReceivedSize() const;
    // Everything received in this download (the copy the raw file and the grid are made of).
    QByteArray Received() const;
    // Empties both texts (after the result was taken).
    void Clear();
    // Empties only the text the progress and end test read (the page's Clear).
    void ClearProgressText();
    PortError LastError() const { return m_error; }
    // The partial file of the download; save or discard through it once it has ended.
    DownloadSpool& Spool() { return m_spool; }

private:
    State Ended();

    CSerialPort& m_port;
    ReceivedText& m_text;
    ReceivedText& m_copy;
    ReceiveThread m_thread;
    DownloadSpool m_spool;
    PortParameters m_parameters;
    State m_state = State::Idle;
    PortError m_error;
};

// CR LF EOT: tells the instrument a transfer is over. Sent within the bytes' line time plus
// 200 ms, so a line held by flow control never keeps the caller waiting.
void SendClosingBytes(CSerialPort& port, const PortParameters& parameters);
