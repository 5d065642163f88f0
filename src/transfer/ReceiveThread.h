#pragma once

#include "transfer/PortWorker.h"

class CSerialPort;
class ReceivedText;

// The worker of a download: waits for bytes on the port, takes them in chunks of at most 128
// and appends every chunk to both received texts until the end mark has arrived; then it closes
// the port and ends. An EOT as the first byte ends it only when the line stays quiet after it
// for the quiet time (the empty transmission); bytes after it go on as the download. It touches
// nothing else: the owner finds the end through the texts.
//
// The thread never spins or ticks: it sleeps in the port's wait until bytes, a hang-up, a close
// or its stop arrive (after a lone EOT, at most until the quiet time is over). Closing the port
// (Close, Clear, the page going away) or RequestStop ends it; Join, or the destructor, waits for
// it. A hang-up (the instrument disconnected) or a read error ends it at once, the port closed,
// with the reason in Error().

// Why the thread ended. EndMarkAlone: the transmission was the end mark and nothing else.
enum class ReceiveResult { None, Running, EndMark, EndMarkAlone, Stopped, HungUp };

class ReceiveThread : public PortWorker<ReceiveResult> {
public:
    using Result = ReceiveResult;

    static constexpr int kChunkSize = 128;
    // The pause when the port reports input that is not there yet, and the wait's limit on a
    // system without event descriptors.
    static constexpr int kWaitMs = 50;
    // How long an EOT alone must be followed by silence to be the whole transmission.
    static constexpr std::chrono::milliseconds kEndMarkAloneQuiet{1000};

    // The quiet time after a lone EOT at `baudRate`: kEndMarkAloneQuiet, or 20 character times
    // when that is longer.
    static std::chrono::milliseconds QuietAfterLoneEot(int baudRate, int bitsPerByte = 10);

    ReceiveThread() = default;
    ~ReceiveThread();

    // Starts receiving; false (and nothing started) while a previous thread is not yet joined.
    // Error() gives the reason of a HungUp end.
    bool Start(CSerialPort& port, ReceivedText& text, ReceivedText& copy,
               std::chrono::milliseconds quietAfterLoneEot = kEndMarkAloneQuiet);

private:
    Result Run(CSerialPort& port, ReceivedText& text, ReceivedText& copy,
               std::chrono::milliseconds quietAfterLoneEot);
};
