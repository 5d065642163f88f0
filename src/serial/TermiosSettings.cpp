/*
 * Fills a termios record for a serial line. A table maps baud rates to speed codes, and small
 * setters each rewrite only their own c_cflag bits. ApplyLineSettings chains them with && and
 * stops at the first that refuses, leaving the earlier changes in place. MakeRawBytes clears the
 * translation and line discipline flags, and BitsPerByte counts the length of one frame.
 */
#include "serial/TermiosSettings.h"

#include <utility>

namespace TermiosSettings {

namespace {

bool SetDataBits(termios& t, uint8_t dataBits) {
    tcflag_t size = 0;
    switch (dataBits) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            return false;
    }
    // Clears the old size field before OR-ing in the new one; CS5 to CS8 all lie within the CSIZE
    // mask.
    t.c_cflag = (t.c_cflag & ~CSIZE) | size;
    return true;
}

bool SetParity(termios& t, Parity parity) {
    // All parity bits are cleared first, mark/space included, so None needs nothing more and Even
    // keeps no earlier PARODD.
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (parity) {
        case Parity::None:
            return true;
        case Parity::Odd:
            t.c_cflag |= PARENB | PARODD;
            return true;
        case Parity::Even:
            t.c_cflag |= PARENB;
            return true;
        default:
            return false;
    }
}

// A UART sends 1.5 stop bits for CSTOPB only with 5 data bits; otherwise "1.5" is two, which a
// receiver expecting 1.5 accepts.
bool SetStopBits(termios& t, StopBits stopBits) {
    switch (stopBits) {
        case StopBits::One:
            t.c_cflag &= ~CSTOPB;
            return true;
        case StopBits::OneAndHalf:
        case StopBits::Two:
            t.c_cflag |= CSTOPB;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool SpeedFor(int baudRate, speed_t* speed) {
    static constexpr std::pair<int, speed_t> kSpeeds[] = {
        {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},     {2400, B2400},
        {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    // Only exact rates in the table match: 250000 or 14400 return false and leave *speed
    // untouched.
    for (const auto& [rate, code] : kSpeeds) {
        if (rate == baudRate) {
            *speed = code;
            return true;
        }
    }
    return false;
}

bool ApplyLineSettings(termios& t, int baudRate, uint8_t dataBits, Parity parity,
                       StopBits stopBits) {
    speed_t speed = 0;
    return SpeedFor(baudRate, &speed) && ::cfsetispeed(&t, speed) == 0 &&
           ::cfsetospeed(&t, speed) == 0 && SetDataBits(t, dataBits) && SetParity(t, parity) &&
           SetStopBits(t, stopBits);
}

void MakeRawBytes(termios& t) {
    t.c_iflag &= ~(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IMAXBEL);
    t.c_iflag |= IGNBRK;
    t.c_oflag &= ~OPOST;
    t.c_lflag &=
        ~(ICANON | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;
    // With VMIN and VTIME both zero, read returns at once with whatever bytes are waiting,
    // possibly none.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

int BitsPerByte(uint8_t dataBits, Parity parity, StopBits stopBits) {
    // 8 data bits, no parity, one stop bit: 1 + 8 + 0 + 1 = 10. Seven data bits, even parity, two
    // stop bits: 1 + 7 + 1 + 2 = 11. OneAndHalf counts as two, as it is set.
    return 1 + dataBits + (parity == Parity::None ? 0 : 1) + (stopBits == StopBits::One ? 1 : 2);
}

}  // namespace TermiosSettings
