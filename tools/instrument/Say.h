#pragma once

// The --verbose report on standard error: nothing unless SetVerbose(true).
void SetVerbose(bool verbose);
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
