#include "Instrument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "OpenWatch.h"
#include "Say.h"

volatile std::sig_atomic_t g_terminated = 0;

namespace {

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

class Instrument {
public:
    Instrument(const Options& options, int master, const char* device)
        : m_options(options), m_master(master), m_watch(device, master), m_started(Clock::now()) {
        ::tcgetattr(master, &m_idle);
    }

    int Run() {
        for (;;) {
            if (g_terminated) {
                return Finish(kTerminated);
            }
            if (m_options.timeoutSeconds > 0 &&
                MillisecondsBetween(m_started, Clock::now()) > m_options.timeoutSeconds * 1000) {
                return Finish(kTimedOut);
            }
            pollfd fds[2] = {{m_watch.Fd(), POLLIN, 0}, {m_holders > 0 ? m_master : -1, POLLIN, 0}};
            ::poll(fds, 2, NextWakeMs());
            if (const std::optional<int> status = FollowOpensAndCloses()) {
                return Finish(*status);
            }
            if (const std::optional<int> status = TakeInput()) {
                return Finish(*status);
            }
            if ((fds[1].revents & POLLHUP) != 0 && (fds[1].revents & POLLIN) == 0) {
                ::usleep(1000);  // the close is on its way through inotify: do not spin
            }
            if (const std::optional<int> status = Tick()) {
                return Finish(*status);
            }
        }
    }

private:
    enum class Kind { Unknown, PortTest, Data };

    // One open-to-close of the device by the application.
    struct Session {
        int number = 0;
        Clock::time_point opened;
        Kind kind = Kind::Unknown;
        Bytes start;  // the first bytes, to tell a port test
        std::optional<Clock::time_point> replyAt;
        bool sending = false;
        std::size_t sent = 0;
        Clock::time_point sendStart;
    };

    bool Sends() const { return m_options.send.has_value(); }
    bool Receives() const { return !m_options.receiveFile.empty(); }

    int NextWakeMs() const {
        double ms = 100;
        const Clock::time_point now = Clock::now();
        if (m_session) {
            if (m_session->replyAt) {
                ms = std::min(ms, MillisecondsBetween(now, *m_session->replyAt));
            }
            if (m_session->sending || m_options.sendAtOnce) {
                ms = std::min(ms, 1.0);
            } else if (Sends() && !m_sendDone && m_session->kind != Kind::PortTest) {
                ms = std::min(ms, m_options.pauseMs - MillisecondsBetween(m_session->opened, now));
            }
        }
        return std::max(0, static_cast<int>(std::ceil(ms)));
    }

    std::optional<int> FollowOpensAndCloses() {
        const std::vector<int> changes = m_watch.Changes();
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i] > 0) {
                if (m_holders++ == 0) {
                    // Assigned, not emplace()d: clang cannot default-construct a nested
                    // struct with member initializers inside its enclosing class.
                    m_session = Session{};
                    m_session->number = ++m_sessionCount;
                    m_session->opened = Clock::now();
                    Say("session %d: device opened", m_session->number);
                }
                continue;
            }
            // Bytes written before the close belong to the session that ends (a read on the
            // master first pushes what the pseudo-terminal still holds). When the device was
            // opened again meanwhile, what waits is taken as the new session's first bytes:
            // a port test or an upload writes at once after opening, while a session rarely
            // writes right before closing.
            const bool reopened = i + 1 < changes.size() && changes[i + 1] > 0;
            if (!reopened) {
                if (const std::optional<int> status = TakeInput()) {
                    return status;
                }
            }
            if (m_holders > 0 && --m_holders == 0) {
                if (const std::optional<int> status = EndSession()) {
                    return status;
                }
            }
        }
        return std::nullopt;
    }

    // Reads what the application sent; survives EIO (nobody has the device open).
    std::optional<int> TakeInput() {
        for (;;) {
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) {
                return std::nullopt;
            }
            if (const std::optional<int> status =
                    Process(Bytes(buffer, static_cast<std::size_t>(n)))) {
                return status;
            }
        }
    }

    std::optional<int> Process(Bytes bytes) {
        if (!m_session) {
            return std::nullopt;  // left over from before: nobody is listening for it
        }
        Session& session = *m_session;
        if (session.kind == Kind::Unknown) {
            session.start += bytes;
            if (session.start.size() < 2 && session.start == Bytes(session.start.size(), 'X')) {
                return std::nullopt;  // could still become "Xz"
            }
            session.kind = session.start.compare(0, 2, "Xz") == 0 ? Kind::PortTest : Kind::Data;
            if (session.kind == Kind::PortTest) {
                Say("session %d: port test", session.number);
                session.replyAt = Clock::now() + std::chrono::milliseconds(m_options.replyDelayMs);
                return std::nullopt;
            }
            bytes = session.start;
        }
        if (Receives() && session.kind == Kind::Data) {
            const bool eot = Record(bytes, Clock::now());
            if (m_options.hangupAfter >= 0 &&
                m_received.size() >= static_cast<std::size_t>(m_options.hangupAfter)) {
                Say("hanging up after %zu bytes received", m_received.size());
                return WriteReceived() ? kDone : kError;
            }
            if (eot) {
                Say("received EOT");
                return WriteReceived() ? kDone : kError;
            }
        }
        return std::nullopt;
    }

    std::optional<int> Tick() {
        const Clock::time_point now = Clock::now();
        if (m_session) {
            Session& session = *m_session;
            if (session.replyAt && now >= *session.replyAt) {
                [[maybe_unused]] const ssize_t n =
                    ::write(m_master, m_options.probeReply.data(), m_options.probeReply.size());
                session.replyAt.reset();
            }
            if (Sends() && !m_sendDone && session.kind != Kind::PortTest) {
                if (!session.sending &&
                    (m_options.sendAtOnce ? LineSetUp()
                                          : MillisecondsBetween(session.opened, now) >=
                                                static_cast<double>(m_options.pauseMs))) {
                    session.sending = true;
                    session.sendStart = now;
                    Say("session %d: sending %zu bytes", session.number, m_options.send->size());
                }
                if (session.sending) {
                    session.sent += SendDue(session.sendStart, session.sent);
                    if (m_options.hangupAfter >= 0 &&
                        session.sent >= static_cast<std::size_t>(m_options.hangupAfter)) {
                        if (!m_hangupAt) {
                            // The application gets the time to read what went out; a hang-up
                            // discards what the line still holds.
                            m_hangupAt = now + std::chrono::milliseconds(300);
                        } else if (now >= *m_hangupAt) {
                            Say("hanging up after %zu bytes sent", session.sent);
                            return kDone;
                        }
                        return std::nullopt;
                    }
                    if (session.sent == m_options.send->size()) {
                        m_sendDone = true;
                        m_sendDoneAt = Clock::now();
                        Say("sent everything");
                    }
                }
            }
        }
        if (m_sendDone &&
            MillisecondsBetween(m_sendDoneAt, now) > m_options.lingerSeconds * 1000.0) {
            Say("the application did not close the device; exiting");
            return kDone;
        }
        return std::nullopt;
    }

    std::optional<int> EndSession() {
        const Session session = *m_session;
        m_session.reset();
        Say("session %d: device closed", session.number);
        if (session.kind == Kind::PortTest) {
            ++m_portTests;
            if (!Sends() && !Receives() && m_options.probes > 0 &&
                m_portTests >= m_options.probes) {
                return kDone;
            }
            return std::nullopt;
        }
        if (m_sendDone) {
            return kDone;
        }
        if (session.sending) {
            Say("the application closed the device while the instrument was sending");
            return kDone;
        }
        if (Receives() && session.kind == Kind::Data) {
            return WriteReceived() ? kClosedEarly : kError;
        }
        return std::nullopt;  // opened and closed without a word: wait for the next session
    }

    // The application has set up its side of the line (its settings differ from the ones the
    // device had when nobody used it): the moment a port raises DTR and RTS, which an instrument
    // sending at once answers. A pseudo-terminal has no modem lines; its settings, read through
    // the master, tell the same.
    bool LineSetUp() const {
        termios now{};
        if (::tcgetattr(m_master, &now) != 0) {
            return false;
        }
        return now.c_iflag != m_idle.c_iflag || now.c_oflag != m_idle.c_oflag ||
               now.c_cflag != m_idle.c_cflag || now.c_lflag != m_idle.c_lflag ||
               std::memcmp(now.c_cc, m_idle.c_cc, sizeof now.c_cc) != 0;
    }

    // Sends the bytes that are due by now at the chosen baud rate; returns how many went.
    std::size_t SendDue(Clock::time_point sendStart, std::size_t sent) {
        const Bytes& data = *m_options.send;
        std::size_t due = data.size();
        if (m_options.hangupAfter >= 0) {
            due = std::min(due, static_cast<std::size_t>(m_options.hangupAfter));
        }
        if (m_options.baud > 0) {
            // A byte is handed to the line at its start; sending at once it is counted at its
            // end, as a line delivers it, so the first one comes a character time after the open.
            const double bytesPerMs = m_options.baud / 10.0 / 1000.0;
            const std::size_t started =
                static_cast<std::size_t>(MillisecondsBetween(sendStart, Clock::now()) *
                                         bytesPerMs) +
                (m_options.sendAtOnce ? 0 : 1);
            due = std::min(due, started);
        }
        if (due <= sent) {
            return 0;
        }
        const ssize_t n = ::write(m_master, data.data() + sent, due - sent);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    // Records received bytes; true once the EOT is in.
    bool Record(const Bytes& bytes, Clock::time_point at) {
        if (m_received.empty()) {
            m_firstByte = at;
        }
        for (const char c : bytes) {
            m_received.push_back(c);
            if (c == '\n') {
                ++m_lines;
                m_times.push_back({MillisecondsBetween(m_firstByte, at), std::to_string(m_lines)});
            } else if (c == kEot) {
                m_times.push_back({MillisecondsBetween(m_firstByte, at), "EOT"});
                return true;
            }
        }
        return false;
    }

    bool WriteReceived() {
        bool ok = WriteFile(m_options.receiveFile, m_received);
        if (!m_options.timesFile.empty()) {
            std::string text;
            char line[64];
            for (const auto& [ms, what] : m_times) {
                std::snprintf(line, sizeof line, "%.3f\t", ms);
                text += line + what + '\n';
            }
            ok = WriteFile(m_options.timesFile, text) && ok;
        }
        if (!ok) {
            std::fprintf(stderr, "vell-instrument: cannot write the received files\n");
        }
        return ok;
    }

    int Finish(int status) {
        if (!m_options.receiveFile.empty() && (status == kTimedOut || status == kTerminated)) {
            WriteReceived();
        }
        return status;
    }

    const Options& m_options;
    int m_master;
    termios m_idle{};  // the line settings while nobody uses the device
    OpenWatch m_watch;
    Clock::time_point m_started;
    int m_holders = 0;
    int m_sessionCount = 0;
    std::optional<Session> m_session;
    int m_portTests = 0;
    bool m_sendDone = false;
    Clock::time_point m_sendDoneAt;
    std::optional<Clock::time_point> m_hangupAt;
    Bytes m_received;
    Clock::time_point m_firstByte;
    int m_lines = 0;
    std::vector<std::pair<double, std::string>> m_times;
};

}  // namespace

int RunInstrument(const Options& options, int master, const char* device) {
    Instrument instrument(options, master, device);
    std::printf("%s\n", device);
    std::fflush(stdout);
    return instrument.Run();
}
