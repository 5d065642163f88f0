// vell-instrument: plays the surveying instrument on a pseudo-terminal, so the application's port
// test, download and upload can be tested for real without hardware. See --help.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::string;

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kEot = 0x04;

enum ExitStatus {
    kDone = 0,
    kError = 1,
    kUsage = 2,
    kTimedOut = 3,
    kClosedEarly = 4,
    kTerminated = 5,
};

const char kHelp[] =
    "Usage: vell-instrument [options]\n"
    "\n"
    "Plays a Vavirura 930/940 total station on a pseudo-terminal. The first line of standard\n"
    "output is the device the application is to open (for example /dev/pts/4); map a port to it\n"
    "with '[Ports]' 'COM1=/dev/pts/4' in the settings file, or pass it to\n"
    "'vellcomm-cli ... --device'. A session is one open-to-close of the device by the\n"
    "application; a session that starts with the two bytes \"Xz\" is a port test.\n"
    "\n"
    "Port test:\n"
    "  --probe REPLY        answer to \"Xz\": ack (06, the default), ack-extra (06 then "
    "\"OK\\r\\n\"),\n"
    "                       nak (15), silent (nothing), or bytes in hex such as 0641\n"
    "  --reply-delay MS     wait before answering, as the instrument would (default 100;\n"
    "                       0 answers at once)\n"
    "  --probes N           with neither --send nor --receive: exit after N port tests\n"
    "                       (default: answer until terminated)\n"
    "\n"
    "Download (the instrument sends):\n"
    "  --send FILE          send each line of FILE followed by CR LF, then EOT (04); a final\n"
    "                       line end in FILE adds no empty line\n"
    "  --send-raw FILE      send FILE's bytes exactly as they are, adding nothing\n"
    "  --baud N             pace the bytes at N baud, 10 bits per byte (default 9600; 0 = as\n"
    "                       fast as the pseudo-terminal takes them)\n"
    "  --pause MS           after the application opened the device, wait MS before sending\n"
    "                       (default 300); a session that is a port test sends nothing\n"
    "  --send-at-once       start sending the moment the application has set up the line, as\n"
    "                       an instrument that sends as soon as DTR/RTS come up (no --pause);\n"
    "                       the first byte arrives one character time later at --baud\n"
    "  --linger SECONDS     after sending, wait at most this long for the application to\n"
    "                       close the device before exiting (default 10); exiting earlier would\n"
    "                       lose bytes it has not read yet\n"
    "\n"
    "Upload (the instrument receives):\n"
    "  --receive FILE       record the first session that is not a port test until EOT and\n"
    "                       write exactly the bytes received, EOT included, to FILE\n"
    "  --times FILE         with --receive: one line per received line, \"MS<TAB>N\" where MS is\n"
    "                       the arrival of line N's LF in milliseconds (three decimals) since\n"
    "                       the first byte; last \"MS<TAB>EOT\" for the EOT\n"
    "\n"
    "Faults:\n"
    "  --garble WHAT        send what the application would receive with wrong line settings\n"
    "                       instead of the bytes themselves: baud:N (the application listens\n"
    "                       at N baud while the instrument sends at --baud, or 9600 when\n"
    "                       that is 0; both 8 data bits, no parity, 1 stop bit), or parity\n"
    "                       (the instrument sends 7 data bits with even parity, the\n"
    "                       application reads 8 without); a framing error gives a NUL byte,\n"
    "                       as the Linux serial driver delivers it\n"
    "  --hangup-after N     hang up (close the line, as an unplugged cable does) once N bytes\n"
    "                       have gone out (--send: after a short wait, so the application has\n"
    "                       read them) or come in (--receive)\n"
    "\n"
    "Other:\n"
    "  --busy               hold the device open and locked (flock, TIOCEXCL) as another\n"
    "                       program would, until terminated: for \"port in use\" tests\n"
    "  --timeout SECONDS    give up after this long in all (exit status 3)\n"
    "  --verbose            report sessions and progress on standard error\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 done, 1 error, 2 usage error, 3 timed out, 4 the application closed the\n"
    "device before EOT (--receive), 5 terminated by SIGTERM or SIGINT. With --receive the files\n"
    "are written in every case but 1 and 2.\n";

volatile std::sig_atomic_t g_terminated = 0;

void OnSignal(int) {
    g_terminated = 1;
}

struct Options {
    Bytes probeReply{kAck};
    int replyDelayMs = 100;
    int probes = 0;
    std::optional<Bytes> send;
    int baud = 9600;
    int pauseMs = 300;
    bool sendAtOnce = false;
    int lingerSeconds = 10;
    std::string receiveFile;
    std::string timesFile;
    bool busy = false;
    std::string garble;
    long hangupAfter = -1;
    double timeoutSeconds = 0;
    bool verbose = false;
};

bool g_verbose = false;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    if (!g_verbose) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::fputs("vell-instrument: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "vell-instrument: %s\n\n%s", message.c_str(), kHelp);
    return kUsage;
}

std::optional<Bytes> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Each line of the file, without its line end, followed by CR LF; then EOT.
Bytes RecordsToSend(const Bytes& file) {
    Bytes out;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        const bool last = end == Bytes::npos;
        if (last) {
            end = file.size();
        }
        std::size_t lineEnd = end;
        if (lineEnd > start && file[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        out.append(file, start, lineEnd - start);
        out.append("\r\n");
        start = end + 1;
    }
    out.push_back(kEot);
    return out;
}

// The line settings of one end of a serial line.
struct Framing {
    int baud;
    int dataBits;
    char parity;  // 'N', 'E' or 'O'
    int stopBits;
};

// What a receiver with `receiver`'s settings makes of bytes sent with `sender`'s: the sender's
// line levels bit by bit (start 0, data least significant bit first, parity, stop 1), sampled
// as a UART does: it waits for the line to go low, then samples the middle of each of its own
// bit times. A stop bit read low is a framing error, which the Linux driver delivers as NUL.
Bytes Misread(const Bytes& sent, const Framing& sender, const Framing& receiver) {
    std::vector<char> line;
    for (const char c : sent) {
        const auto byte = static_cast<unsigned char>(c);
        line.push_back(0);
        int ones = 0;
        for (int bit = 0; bit < sender.dataBits; ++bit) {
            const char level = static_cast<char>((byte >> bit) & 1);
            ones += level;
            line.push_back(level);
        }
        if (sender.parity != 'N') {
            line.push_back(static_cast<char>(sender.parity == 'E' ? ones % 2 : 1 - ones % 2));
        }
        line.insert(line.end(), static_cast<std::size_t>(sender.stopBits), 1);
    }
    const auto level = [&](double t) {
        const auto index = static_cast<std::size_t>(t * sender.baud);
        return index < line.size() ? line[index] : char{1};
    };
    const double end = static_cast<double>(line.size()) / sender.baud;
    const double bitTime = 1.0 / receiver.baud;
    const int parityBits = receiver.parity == 'N' ? 0 : 1;
    Bytes out;
    double t = 0;
    while (t < end) {
        // The start: now when the line is low already, else the next sender bit that is low.
        if (level(t) != 0) {
            auto index = static_cast<std::size_t>(t * sender.baud) + 1;
            while (index < line.size() && line[index] != 0) {
                ++index;
            }
            if (index >= line.size()) {
                break;
            }
            t = static_cast<double>(index) / sender.baud;
        }
        unsigned value = 0;
        for (int bit = 0; bit < receiver.dataBits; ++bit) {
            value |= static_cast<unsigned>(level(t + (bit + 1.5) * bitTime)) << bit;
        }
        const double stop = t + (1 + receiver.dataBits + parityBits + 0.5) * bitTime;
        out.push_back(level(stop) != 0 ? static_cast<char>(value) : '\0');
        t = stop;
    }
    return out;
}

std::optional<Bytes> ParseProbeReply(const std::string& text) {
    if (text == "ack") {
        return Bytes{kAck};
    }
    if (text == "ack-extra") {
        return Bytes{kAck} + "OK\r\n";
    }
    if (text == "nak") {
        return Bytes{kNak};
    }
    if (text == "silent") {
        return Bytes{};
    }
    if (text.empty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

bool ParseInt(const std::string& text, int min, int* value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || parsed < min || parsed > 1000000000) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

// Parses the command line; returns an exit status when the program is to end at once.
std::optional<int> ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return kDone;
        } else if (arg == "--verbose" || arg == "-v") {
            options->verbose = true;
        } else if (arg == "--send-at-once") {
            options->sendAtOnce = true;
        } else if (arg == "--busy") {
            options->busy = true;
        } else if (arg == "--probe") {
            std::optional<Bytes> reply;
            if (!value(&text) || !(reply = ParseProbeReply(text))) {
                return UsageError("--probe needs ack, ack-extra, nak, silent or hex bytes");
            }
            options->probeReply = *reply;
        } else if (arg == "--reply-delay") {
            if (!value(&text) || !ParseInt(text, 0, &options->replyDelayMs)) {
                return UsageError("--reply-delay needs milliseconds");
            }
        } else if (arg == "--probes") {
            if (!value(&text) || !ParseInt(text, 1, &options->probes)) {
                return UsageError("--probes needs a count of at least 1");
            }
        } else if (arg == "--send" || arg == "--send-raw") {
            if (!value(&text)) {
                return UsageError(arg + " needs a file");
            }
            const std::optional<Bytes> file = ReadFile(text);
            if (!file) {
                std::fprintf(stderr, "vell-instrument: cannot read %s\n", text.c_str());
                return kError;
            }
            options->send = arg == "--send" ? RecordsToSend(*file) : *file;
        } else if (arg == "--baud") {
            if (!value(&text) || !ParseInt(text, 0, &options->baud)) {
                return UsageError("--baud needs a rate (0 for unpaced)");
            }
        } else if (arg == "--pause") {
            if (!value(&text) || !ParseInt(text, 0, &options->pauseMs)) {
                return UsageError("--pause needs milliseconds");
            }
        } else if (arg == "--linger") {
            if (!value(&text) || !ParseInt(text, 0, &options->lingerSeconds)) {
                return UsageError("--linger needs seconds");
            }
        } else if (arg == "--receive") {
            if (!value(&options->receiveFile)) {
                return UsageError("--receive needs a file");
            }
        } else if (arg == "--times") {
            if (!value(&options->timesFile)) {
                return UsageError("--times needs a file");
            }
        } else if (arg == "--garble") {
            int rate = 0;
            if (!value(&options->garble) || !(options->garble == "parity" ||
                                              (options->garble.rfind("baud:", 0) == 0 &&
                                               ParseInt(options->garble.substr(5), 50, &rate)))) {
                return UsageError("--garble needs baud:N or parity");
            }
        } else if (arg == "--hangup-after") {
            int bytes = 0;
            if (!value(&text) || !ParseInt(text, 0, &bytes)) {
                return UsageError("--hangup-after needs a byte count");
            }
            options->hangupAfter = bytes;
        } else if (arg == "--timeout") {
            int seconds = 0;
            if (!value(&text) || !ParseInt(text, 1, &seconds)) {
                return UsageError("--timeout needs seconds");
            }
            options->timeoutSeconds = seconds;
        } else {
            return UsageError("unknown option '" + arg + "'");
        }
    }
    if (options->send && !options->receiveFile.empty()) {
        return UsageError("--send/--send-raw and --receive cannot be combined");
    }
    if (!options->timesFile.empty() && options->receiveFile.empty()) {
        return UsageError("--times needs --receive");
    }
    if (!options->garble.empty()) {
        if (!options->send) {
            return UsageError("--garble needs --send or --send-raw");
        }
        const int sending = options->baud > 0 ? options->baud : 9600;
        const bool parity = options->garble == "parity";
        const Framing sender{sending, parity ? 7 : 8, parity ? 'E' : 'N', 1};
        const Framing receiver{parity ? sending : std::atoi(options->garble.c_str() + 5), 8, 'N',
                               1};
        options->send = Misread(*options->send, sender, receiver);
    }
    return std::nullopt;
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Who has the device open. inotify on the device node reports every open and close in order,
// so a close followed at once by a reopen (a port test, then a download) still counts as two
// sessions. Without inotify, the master's POLLHUP (nobody has the device open) is sampled instead.
class OpenWatch {
public:
    OpenWatch(const char* device, int master) : m_master(master) {
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify >= 0 && ::inotify_add_watch(m_inotify, device, IN_OPEN | IN_CLOSE) < 0) {
            ::close(m_inotify);
            m_inotify = -1;
        }
    }
    ~OpenWatch() {
        if (m_inotify >= 0) {
            ::close(m_inotify);
        }
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    int Fd() const { return m_inotify; }

    // The opens (+1) and closes (-1) since the last call, in order.
    std::vector<int> Changes() {
        std::vector<int> changes;
        if (m_inotify < 0) {
            pollfd p{m_master, 0, 0};
            const bool open = ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
            if (open != m_sampledOpen) {
                changes.push_back(open ? +1 : -1);
                m_sampledOpen = open;
            }
            return changes;
        }
        alignas(inotify_event) char buffer[4096];
        for (;;) {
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

private:
    int m_master;
    int m_inotify = -1;
    bool m_sampledOpen = false;
};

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
                    m_session.emplace();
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
    g_verbose = options.verbose;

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
        Instrument instrument(options, master, name);
        std::printf("%s\n", name);
        std::fflush(stdout);
        status = instrument.Run();
    }
    ::close(master);
    return status;
}
