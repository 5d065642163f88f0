#include "transfer/SendThread.h"

#include "files/TextFileReader.h"
#include "serial/CSerialPort.h"
#include "transfer/TransferState.h"
#include "transfer/UploadFraming.h"

SendThread::~SendThread() {
    RequestStop();
    Join();
}

bool SendThread::Start(CSerialPort& port, const QString& path, std::atomic<int>& sentLines,
                       UploadPauses pauses) {
    if (IsStarted()) {
        return false;
    }
    m_linesSent = 0;
    return Launch(
        [this, &port, path, &sentLines, pauses] { return Run(port, path, sentLines, pauses); });
}

SendThread::Result SendThread::Run(CSerialPort& port, const QString& path,
                                   std::atomic<int>& sentLines, UploadPauses pauses) {
    QByteArray content;
    if (!TextFileReader::ReadAll(path, &content).Ok()) {
        port.PurgeQueues();
        port.ClosePort();
        return Result::FileOpenFailed;
    }
    // No purge follows a write: it would throw away bytes still on their way to the
    // instrument (the closing EOT among them). Nothing goes out once a stop was asked for or
    // the port was closed under us.
    auto stopped = [&] { return m_stop.IsSet() || !port.IsOpen(); };
    // A failed write ends the upload; a write cut short by a Close is a stop.
    // `handedOver` tells whether every byte went to the driver: then the instrument gets them,
    // even when a stop cut the wait for them short.
    auto send = [&](const char* bytes, int count, Result* end, bool* handedOver) {
        bool closed = false;
        int taken = 0;
        const PortError error = port.Send(bytes, count, port.WriteLimit(), &closed, &taken);
        *handedOver = taken == count;
        if (closed || m_stop.IsSet()) {
            *end = Result::Stopped;
            return false;
        }
        if (error) {
            SetError(error);
            port.ClosePort();
            *end = Result::WriteFailed;
            return false;
        }
        return true;
    };
    Result end = Result::Finished;
    for (const UploadFraming::Piece& piece : UploadFraming::Pieces(content)) {
        if (stopped()) {
            return Result::Stopped;
        }
        if (piece.Sent()) {
            const QByteArray framed = piece.Framed();
            bool handedOver = false;
            const bool sent =
                send(framed.constData(), static_cast<int>(framed.size()), &end, &handedOver);
            if (handedOver && (sent || end == Result::Stopped)) {
                // Counted as soon as it is on its way: the count is what the instrument got.
                ++sentLines;
                ++m_linesSent;
            }
            if (!sent) {
                return end;
            }
        }
        if (m_stop.WaitFor(pauses.afterPiece)) {
            return Result::Stopped;
        }
    }
    if (m_stop.WaitFor(pauses.beforeEot) || stopped()) {
        return Result::Stopped;
    }
    const char eot = 4;
    bool eotHandedOver = false;
    if (!send(&eot, 1, &end, &eotHandedOver)) {
        return end;
    }
    sentLines = kUploadFinished;
    port.ClosePort();
    return Result::Finished;
}
