#pragma once

#include "InstrumentOptions.h"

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
Bytes Misread(const Bytes& sent, const Framing& sender, const Framing& receiver);
