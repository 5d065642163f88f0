/*
 * Turns the command line into an Options record, reading any --send file and reshaping it into the
 * bytes the instrument will put on the line. ParseOptions walks argv once, left to right. Each
 * option that takes a value pulls the next argument through a small lambda; numbers go through
 * ParseInt and probe replies through ParseProbeReply. The checks that involve more than one
 * option, and the --garble rewrite of the send bytes, run only after the loop, so they see every
 * option wherever it stands. A usage error prints the whole help text to standard error and ends
 * the run with kUsage.
 */
#include "InstrumentOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Garble.h"

namespace {

// Printed to standard output by --help and to standard error after every usage error; the defaults
// it states match the initial values in Options, so a change to one belongs in both.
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

// Returns kUsage so each caller in ParseOptions can end with a single return UsageError(...).
int UsageError(const std::string& message) {
    std::fprintf(stderr, "vell-instrument: %s\n\n%s", message.c_str(), kHelp);
    return kUsage;
}

// Opened in binary mode and read whole through the stream buffer. Only a file that cannot be
// opened gives nullopt; an empty file gives an empty string.
std::optional<Bytes> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each line of the file, without its line end, followed by CR LF; then EOT.
Bytes RecordsToSend(const Bytes& file) {
    Bytes out;
    std::size_t start = 0;
    // Stopping once start reaches the size is what drops the empty line after a final LF: a file
    // "a LF b LF" yields "a CR LF b CR LF" then EOT, and an empty file yields EOT alone.
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        const bool last = end == Bytes::npos;
        if (last) {
            end = file.size();
        }
        std::size_t lineEnd = end;
        // A CR just before the line end is dropped, so a file saved with CR LF is not sent as CR
        // CR LF. An empty line stays an empty record and is sent as CR LF alone.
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

// The four names are tried first. Anything else must be a non-empty, even count of hex digits, two
// per byte: "0641" gives the bytes 06 and 41, while "641" is refused.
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
        // Both characters of the pair must be consumed; for a pair such as "0g", strtol stops
        // after one character and the reply is refused.
        if (end != pair.c_str() + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Accepts a base-10 whole number from min up to one billion. The upper bound keeps the result
// within int, and errno catches values too large even for long. On failure *value is left
// untouched.
bool ParseInt(const std::string& text, int min, int* value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The empty check is needed because strtol on an empty string leaves end at the terminator and
    // yields 0, which would pass whenever min is 0. Trailing text such as "10ms" fails the end
    // check.
    if (text.empty() || *end != '\0' || errno != 0 || parsed < min || parsed > 1000000000) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

}  // namespace

// Returns nullopt when the program is to go on and run; otherwise it returns the status to exit
// with: kDone for --help, kUsage for a bad command line, kError for an unreadable send file. A
// repeated option overwrites the earlier value.
std::optional<int> ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the option's argument so that argument is not read again as an option. It
        // returns false when the option was the last word on the line.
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
            // --help ends parsing at once, so options after it are never checked.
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
            // --send reshapes the file into records ending in EOT, while --send-raw keeps it byte
            // for byte. Of two such options, the later one wins.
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
            // Only "parity", or "baud:" followed by a rate of at least 50, is accepted. The rate
            // parsed here is discarded and read again after the loop, where the text is known to
            // be valid.
            if (!value(&options->garble) || !(options->garble == "parity" ||
                                              (options->garble.rfind("baud:", 0) == 0 &&
                                               ParseInt(options->garble.substr(5), 50, &rate)))) {
                return UsageError("--garble needs baud:N or parity");
            }
        } else if (arg == "--hangup-after") {
            // Negative counts cannot be entered, so the -1 that Options starts with stays distinct
            // from any count given here.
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
    // These checks run after the loop, so --receive is caught whether it comes before or after
    // --send.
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
        // Because --garble is applied after the loop, a --baud given after it still sets the
        // sending rate. A baud of 0 (unpaced) falls back to 9600 for modelling the line.
        const int sending = options->baud > 0 ? options->baud : 9600;
        const bool parity = options->garble == "parity";
        const Framing sender{sending, parity ? 7 : 8, parity ? 'E' : 'N', 1};
        // With the default baud, --garble baud:4800 gives a sender at 9600 with 8 data bits, N and
        // 1 stop bit, and a receiver at 4800 in the same format. --garble parity gives 9600, 7, E,
        // 1 against 9600, 8, N, 1. atoi skips the five characters of "baud:", which were checked
        // in the loop.
        const Framing receiver{parity ? sending : std::atoi(options->garble.c_str() + 5), 8, 'N',
                               1};
        options->send = Misread(*options->send, sender, receiver);
    }
    return std::nullopt;
}
