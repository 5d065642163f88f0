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
    m_result = Result::Running;
    {
        std::lock_guard lock(m_errorMutex);
        m_error = {};
    }
    m_thread = std::thread([this, &port, &text, &copy] {
        m_result = Run(port, text, copy);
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

PortError ReceiveThread::Error() const {
    std::lock_guard lock(m_errorMutex);
    return m_error;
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
                std::lock_guard lock(m_errorMutex);
                m_error = error;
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
