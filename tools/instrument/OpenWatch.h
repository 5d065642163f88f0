#pragma once

#include <vector>

// Who has the device open. inotify on the device node reports every open and close in order,
// so a close followed at once by a reopen (a port test, then a download) still counts as two
// sessions. Without inotify, the master's POLLHUP (nobody has the device open) is sampled instead.
class OpenWatch {
public:
    OpenWatch(const char* device, int master);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    int Fd() const { return m_inotify; }

    // The opens (+1) and closes (-1) since the last call, in order.
    std::vector<int> Changes();

private:
    int m_master;
    int m_inotify = -1;
    bool m_sampledOpen = false;
};
