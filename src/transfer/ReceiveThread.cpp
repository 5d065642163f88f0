#include "transfer/ReceiveThread.h"

#include <QByteArrayView>

#include "serial/CSerialPort.h"
#include "transfer/ReceivedText.h"

ReceiveThread::~ReceiveThread() {
    RequestStop();
    Join();
}

bool ReceiveThread::Start(CSerialPort& port, ReceivedText& text, ReceivedText& copy) {
    if (m_thread.joinable()) {
        return false;
    }
    m_stop.Reset();
    m_ended.Reset();
    m_thread = std::thread([this, &port, &text, &copy] {
        Run(port, text, copy);
        m_ended.Set();
    });
    return true;
}

void ReceiveThread::RequestStop() {
    m_stop.Set();
}

void ReceiveThread::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void ReceiveThread::Run(CSerialPort& port, ReceivedText& text, ReceivedText& copy) {
    char buffer[kChunkSize];
    while (!m_stop.IsSet()) {
        if (!port.WaitForInput(kWaitMs)) {
            if (!port.IsOpen()) {
                break;  // closed under us: the download was cut short
            }
            continue;
        }
        const int count = port.ReadAvailable(buffer, kChunkSize);
        if (count <= 0) {
            if (!port.IsOpen()) {
                break;
            }
            // Ready without bytes (a device that hung up): back off instead of spinning.
            m_stop.WaitFor(std::chrono::milliseconds(kWaitMs));
            continue;
        }
        // The whole chunk as read: a NUL byte is data like any other.
        const QByteArrayView chunk(buffer, count);
        text.Append(chunk);
        copy.Append(chunk);
        if (text.HasEndMark()) {
            break;
        }
    }
    port.ClosePort();
    port.PurgeQueues();
}
