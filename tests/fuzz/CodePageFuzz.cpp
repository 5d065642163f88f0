// Any bytes read from a file or the serial line must come back unchanged when the text is
// written out again.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "text/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = CodePage::Decode(bytes);
    if (CodePage::Encode(text) != bytes || CodePage::EncodedLength(text) != bytes.size()) {
        __builtin_trap();
    }
    return 0;
}
