/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal through a pipe. The handler writes one byte
 * per signal to the pipe, a socket notifier on the read end wakes the event loop, and Take drains
 * the pipe and emits Received for each byte. The destructor restores default handling before it
 * closes the pipe.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Global because a signal handler can reach no object; -1 marks the pipe as absent.
int g_pipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &number, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so a full pipe makes the handler's write fail instead of hanging inside the
    // handler, and Take's read loop ends once the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;  // the signals keep their default: the process ends as it always did
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::Take);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    // The defaults come back before the pipe closes, so no handler can write to a closed or reused
    // descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    delete m_notifier;
    for (int& fd : g_pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

QString TerminationSignals::Name(int signal) {
    // For SIGTERM this gives "TERM", so "SIG" is put in front; for an unknown number it gives
    // null, and the bare digits are returned.
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation != nullptr ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation)
                                   : QString::number(signal);
}

void TerminationSignals::Take() {
    unsigned char number = 0;
    // Reads until the pipe is empty, so signals that arrive together each emit once.
    while (::read(g_pipe[0], &number, 1) == 1) {
        Q_EMIT Received(number);
    }
}
