/*
 * Simulates what a serial receiver reads when its settings differ from the sender's, by turning
 * the sent bytes into one line level per sender bit time and sampling those levels on the
 * receiver's own clock.
 */
#include "Garble.h"

#include <vector>

Bytes Misread(const Bytes& sent, const Framing& sender, const Framing& receiver) {
    // One entry per sender bit time; with 8N1 each byte adds 10 entries: start, eight data bits,
    // stop.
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
    // With both ends at 9600 8N1, a start at t 0 samples data at 1.5 to 8.5 bit times, entries 1
    // to 8, and the stop at 9.5, entry 9, which is high, so each byte comes back unchanged.
    while (t < end) {
        // The start: now when the line is low already, else the next sender bit that is low.
        if (level(t) != 0) {
            auto index = static_cast<std::size_t>(t * sender.baud) + 1;
            while (index < line.size() && line[index] != 0) {
                ++index;
            }
            // Only idle high is left, so the trailing line time yields no byte.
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
