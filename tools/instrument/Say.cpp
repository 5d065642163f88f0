/*
 * Prints printf-style lines to standard error, each with the program prefix and a newline, only
 * after SetVerbose(true).
 */
#include "Say.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool g_verbose = false;

}  // namespace

void SetVerbose(bool verbose) {
    g_verbose = verbose;
}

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
