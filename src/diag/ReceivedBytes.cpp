#include "diag/ReceivedBytes.h"

namespace ReceivedBytes {

namespace {

// Below this there is too little to tell noise from a short record.
constexpr qsizetype kFewestBytes = 16;

bool Printable(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7f) || byte == '\r' || byte == '\n' || byte == '\t' ||
           byte == 0x04;
}

}  // namespace

int Check::UnprintablePercent() const {
    return bytes == 0 ? 0 : static_cast<int>((unprintable * 100 + bytes / 2) / bytes);
}

Check Classify(QByteArrayView bytes) {
    Check check;
    check.bytes = bytes.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!Printable(byte)) {
            ++check.unprintable;
        }
        if (byte == ',') {
            ++check.commas;
        }
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++check.lineEnds;
        }
    }
    if (check.bytes < kFewestBytes) {
        return check;
    }
    // Records are a few dozen bytes a line with several commas: fewer than one line end or one
    // comma in 200 bytes is no record structure (noise makes a CR LF pair once in 65536 bytes).
    // Without it, a fifth unprintable is garbage; with it, any share is GBK text.
    const bool records = check.lineEnds * 200 >= check.bytes && check.commas * 200 >= check.bytes;
    check.verdict =
        !records && check.UnprintablePercent() >= 20 ? Verdict::Garbled : Verdict::Clean;
    return check;
}

QString GarbledNote(const Check& check) {
    if (check.verdict != Verdict::Garbled) {
        return {};
    }
    return QStringLiteral(
               "The received bytes look garbled (%1% not printable, no records): the line settings "
               "probably differ from the instrument's. Compare the baud rate, data bits, parity "
               "and stop bits with the instrument's communication menu.")
        .arg(check.UnprintablePercent());
}

QString GarbledNote(QByteArrayView received) {
    return GarbledNote(Classify(received));
}

}  // namespace ReceivedBytes
