#pragma once

#include <chrono>
#include <csignal>

#include "InstrumentOptions.h"

using Clock = std::chrono::steady_clock;

inline double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Set by SIGTERM and SIGINT: a run ends with kTerminated.
extern volatile std::sig_atomic_t g_terminated;

// Plays the instrument on the pseudo-terminal `master` whose device is `device`: starts watching
// the device's opens and closes, prints the device on standard output (so every open that
// follows is seen), then answers sessions until done. Returns the exit status.
int RunInstrument(const Options& options, int master, const char* device);
