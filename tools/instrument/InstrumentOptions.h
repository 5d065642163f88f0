#pragma once

#include <optional>
#include <string>

// The stand-in's command line: what it plays and how, read once at start.

using Bytes = std::string;

inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr char kEot = 0x04;

enum ExitStatus {
    kDone = 0,
    kError = 1,
    kUsage = 2,
    kTimedOut = 3,
    kClosedEarly = 4,
    kTerminated = 5,
};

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

// Parses the command line (reading the --send file, garbling it for --garble); returns an exit
// status when the program is to end at once (--help, a usage error, a file it cannot read).
std::optional<int> ParseOptions(int argc, char** argv, Options* options);
