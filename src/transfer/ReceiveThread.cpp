#include "transfer/ReceiveThread.h"

#include <QByteArrayView>

#include <algorithm>
#include <chrono>

#include "serial/CSerialPort.h"
#include "transfer/ReceivedText.h"

ReceiveThread::~ReceiveThread() {
    RequestStop();
    Join();
}

std::chrono::milliseconds ReceiveThread::QuietAfterLoneEot(int baudRate, int bitsPerByte) {
    if (baudRate <= 0) {
        return kEndMarkAloneQuiet;
    }
    const std::chrono::milliseconds characters((20LL * bitsPerByte * 1000 + baudRate - 1) /
                                               baudRate);
    return std::max(kEndMarkAloneQuiet, characters);
}

bool ReceiveThread::Start(CSerialPort& port, ReceivedText& text, ReceivedText& copy,
                          std::chrono::milliseconds quietAfterLoneEot) {
    return Launch([this, &port, &text, &copy, quietAfterLoneEot] {
        return Run(port, text, copy, quietAfterLoneEot);
    });
}

ReceiveThread::Result ReceiveThread::Run(CSerialPort& port, ReceivedText& text, ReceivedText& copy,
                                         std::chrono::milliseconds quietAfterLoneEot) {
    using Clock = std::chrono::steady_clock;
    char buffer[kChunkSize];
    Result result = Result::Stopped;
    // When the lone EOT came: the transmission is empty once the line stays quiet long enough.
    bool loneEot = false;
    Clock::time_point loneEotAt{};
    while (!m_stop.IsSet()) {
        if (loneEot && Clock::now() - loneEotAt >= quietAfterLoneEot) {
            result = Result::EndMarkAlone;
            break;
        }
        // Asleep until bytes, a hang-up, a close or a stop arrive: nothing to do meanwhile but
        // see whether a lone EOT has stayed alone long enough.
        int waitMs = m_stop.Descriptor() >= 0 ? -1 : kWaitMs;
        if (loneEot) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                quietAfterLoneEot - (Clock::now() - loneEotAt));
            waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const CSerialPort::Input input = port.AwaitInput(waitMs, m_stop.Descriptor());
        if (input == CSerialPort::Input::Closed) {
            break;  // closed under us: the download was cut short
        }
        if (input == CSerialPort::Input::Quiet) {
            continue;
        }
        const int count =
            input == CSerialPort::Input::Ready ? port.ReadAvailable(buffer, kChunkSize) : 0;
        if (count <= 0) {
            if (!port.IsOpen()) {
                break;
            }
            const PortError error = port.LastError();
            if (input == CSerialPort::Input::HungUp || error.fault == PortFault::HungUp) {
                SetError(error);
                result = Result::HungUp;
                break;
            }
            // Ready without bytes and no hang-up: back off instead of spinning.
            m_stop.WaitFor(std::chrono::milliseconds(kWaitMs));
            continue;
        }
        // The whole chunk as read: a NUL byte is data like any other.
        const QByteArrayView chunk(buffer, count);
        text.Append(chunk);
        copy.Append(chunk);
        if (text.HasEndMark()) {
            result = Result::EndMark;
            break;
        }
        if (!text.IsEndMarkAlone()) {
            loneEot = false;  // records followed it: the EOT was only a stray mark
        } else if (!loneEot) {
            loneEot = true;
            loneEotAt = Clock::now();
        }
    }
    port.ClosePort();
    port.PurgeQueues();
    return result;
}
