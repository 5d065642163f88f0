#pragma once

#include <cstdint>

// Parity and stop bits of a serial line. The settings store list positions and convert them to
// these at their boundary (ParityFromIndex, StopBitsFromIndex); the driver turns them into
// termios flags.
enum class Parity : uint8_t { None, Odd, Even };
enum class StopBits : uint8_t { One, OneAndHalf, Two };
