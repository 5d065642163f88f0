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
    t.c_cflag = (t.c_cflag & ~CSIZE) | size;
    return true;
}

// Codes as the settings conversions produce them (the codes of a Windows DCB).
bool SetParity(termios& t, uint8_t parity) {
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (parity) {
        case 0:
            return true;
        case 1:
            t.c_cflag |= PARENB | PARODD;
            return true;
        case 2:
            t.c_cflag |= PARENB;
            return true;
        default:
            return false;
    }
}

// A UART sends 1.5 stop bits for CSTOPB only with 5 data bits; otherwise "1.5" is two, which a
// receiver expecting 1.5 accepts.
bool SetStopBits(termios& t, uint8_t stopBits) {
    switch (stopBits) {
        case 0:
            t.c_cflag &= ~CSTOPB;
            return true;
        case 1:
        case 2:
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
    for (const auto& [rate, code] : kSpeeds) {
        if (rate == baudRate) {
            *speed = code;
            return true;
        }
    }
    return false;
}

bool ApplyLineSettings(termios& t, int baudRate, uint8_t dataBits, uint8_t parity,
                       uint8_t stopBits) {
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
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

int BitsPerByte(uint8_t dataBits, uint8_t parity, uint8_t stopBits) {
    return 1 + dataBits + (parity == 0 ? 0 : 1) + (stopBits == 0 ? 1 : 2);
}

}  // namespace TermiosSettings
