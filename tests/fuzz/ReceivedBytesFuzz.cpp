// A download's bytes are whatever the line delivered: any bytes classify without harm, the
// counts stay within the bytes, and the note is there exactly for a garbled verdict.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "diag/ReceivedBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ReceivedBytes::Check check = ReceivedBytes::Classify(bytes);
    if (check.bytes != bytes.size() || check.unprintable > check.bytes ||
        check.lineEnds * 2 > check.bytes || check.UnprintablePercent() > 100 ||
        ReceivedBytes::GarbledNote(check).isEmpty() !=
            (check.verdict != ReceivedBytes::Verdict::Garbled)) {
        __builtin_trap();
    }
    return 0;
}
