/*
 * Turns the application's opens and closes of the pseudo-terminal device into a sequence of +1 and
 * -1 steps. The constructor watches the device node with a non-blocking inotify descriptor. If
 * either call fails, that descriptor is closed and -1 marks the fallback, in which each Changes
 * call polls the master for POLLHUP and reports a step only when the state differs from the
 * previous sample.
 */
#include "OpenWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

OpenWatch::OpenWatch(const char* device, int master) : m_master(master) {
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0 && ::inotify_add_watch(m_inotify, device, IN_OPEN | IN_CLOSE) < 0) {
        ::close(m_inotify);
        m_inotify = -1;
    }
}

OpenWatch::~OpenWatch() {
    if (m_inotify >= 0) {
        ::close(m_inotify);
    }
}

std::vector<int> OpenWatch::Changes() {
    std::vector<int> changes;
    if (m_inotify < 0) {
        pollfd p{m_master, 0, 0};
        // A poll error counts as closed.
        const bool open = ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
        if (open != m_sampledOpen) {
            changes.push_back(open ? +1 : -1);
            m_sampledOpen = open;
        }
        return changes;
    }
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The non-blocking reads drain every queued event and stop at the first read that returns
        // nothing.
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if ((event->mask & IN_OPEN) != 0) {
                changes.push_back(+1);
            }
            if ((event->mask & IN_CLOSE) != 0) {
                changes.push_back(-1);
            }
            p += sizeof(inotify_event) + event->len;
        }
    }
    return changes;
}
