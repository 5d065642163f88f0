#pragma once

#include <cstdint>

#include <termios.h>

#include "serial/LineSettings.h"

// The termios set-up of CSerialPort as small pure functions, so tests can check them on a plain
// termios record (a pseudo-terminal keeps only some of these bits: Linux forces CS8 and no
// parity on one).
namespace TermiosSettings {

// The termios speed code for a baud rate; false when termios has none (300 to 921600 are known).
bool SpeedFor(int baudRate, speed_t* speed);

// Replaces baud rate, data bits (5 to 8), parity and stop bits and nothing else. termios has no
// 1.5 stop bits: it becomes two. False for a value outside these (the record may then be half
// changed).
bool ApplyLineSettings(termios& t, int baudRate, uint8_t dataBits, Parity parity,
                       StopBits stopBits);

// Bytes pass unchanged, as through a Windows COM port (always binary, no line discipline): no
// canonical lines, echo, signals, CR/LF translation, stripping, parity marking or output
// processing; breaks do not enter the data; receiver on; modem status lines (carrier) ignored,
// as Windows ignores them. Flow control (IXON, IXOFF, IXANY, CRTSCTS), parity checking (INPCK,
// IGNPAR), HUPCL, speed and character size stay as they are.
void MakeRawBytes(termios& t);

// Bits one byte takes on the line: start, data, parity, stop.
int BitsPerByte(uint8_t dataBits, Parity parity, StopBits stopBits);

}  // namespace TermiosSettings
