#include "text/TextFile.h"

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

bool LooksLikeText(QByteArrayView content) {
    // The start decides: a binary's header gives it away, and a huge text need not be scanned.
    const QByteArrayView head = content.first(std::min(content.size(), kTextCheckBytes));
    qsizetype controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            return false;
        }
        const bool allowed = byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' ||
                             byte == '\v' || byte == 0x04 || byte == 0x1A;
        if (byte < 0x20 && !allowed) {
            ++controls;
        }
    }
    return controls * 20 <= head.size();  // at most one byte in twenty
}

}  // namespace TextFile
