#include "transfer/ReceiveThread.h"

#include <QByteArrayView>

#include "serial/CSerialPort.h"
#include "transfer/ReceivedText.h"

ReceiveThread::~ReceiveThread() {
    RequestStop();
    Join();
}

bool ReceiveThread::Start(CSerialPort& port, ReceivedText& text, ReceivedText& copy) {
    return Launch([this, &port, &text, &copy] { return Run(port, text, copy); });
}

ReceiveThread::Result ReceiveThread::Run(CSerialPort& port, ReceivedText& text,
                                         ReceivedText& copy) {
    char buffer[kChunkSize];
    Result result = Result::Stopped;
    while (!m_stop.IsSet()) {
        const CSerialPort::Input input = port.AwaitInput(kWaitMs);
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
        if (text.IsEndMarkAlone()) {
            result = Result::EndMarkAlone;
            break;
        }
    }
    port.ClosePort();
    port.PurgeQueues();
    return result;
}
