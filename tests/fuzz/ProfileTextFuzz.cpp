// Interface text files and vellConfig.ini come from users' hands: any bytes must read safely.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "captions/ProfileText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString value =
        ProfileText::ReadFromContent(content, QStringLiteral("DownLoad"),
                                     QStringLiteral("Download"), QStringLiteral("Download"));
    if (value.size() > ProfileText::kMaxValueLength) {
        __builtin_trap();
    }
    return 0;
}
