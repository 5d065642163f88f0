// vell-instrument: plays the surveying instrument on a pseudo-terminal, so the application's port
// test, download and upload can be tested for real without hardware. See --help.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "Instrument.h"
#include "InstrumentOptions.h"
#include "Say.h"

namespace {

void OnSignal(int) {
    g_terminated = 1;
}

// --busy: another program holding the device.
int HoldDevice(const char* path, const Options& options) {
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        std::fprintf(stderr, "vell-instrument: cannot hold %s: %s\n", path, std::strerror(errno));
        return kError;
    }
    std::printf("%s\n", path);
    std::fflush(stdout);
    const Clock::time_point started = Clock::now();
    while (!g_terminated) {
        if (options.timeoutSeconds > 0 &&
            MillisecondsBetween(started, Clock::now()) > options.timeoutSeconds * 1000) {
            return kTimedOut;
        }
        ::usleep(10000);
    }
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return kTerminated;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::optional<int> status = ParseOptions(argc, argv, &options)) {
        return *status;
    }
    SetVerbose(options.verbose);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "vell-instrument: openpty failed: %s\n", std::strerror(errno));
        return kError;
    }
    // A serial line carries bytes as they are: raw mode from the start, so nothing written
    // before the application sets up the line is echoed or translated.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::cfsetspeed(&raw, B9600);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);

    // The stand-in's own descriptor of the device is closed before anyone is told the path, so
    // every open and close that follows is the application's.
    ::close(slave);
    int status = kDone;
    if (options.busy) {
        status = HoldDevice(name, options);
    } else {
        status = RunInstrument(options, master, name);
    }
    ::close(master);
    return status;
}
