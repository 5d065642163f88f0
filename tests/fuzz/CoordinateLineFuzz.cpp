// Coordinate files come from other programs and other hands: every line, in every input layout,
// must read without harm.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "convert/CoordinateReader.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TextFile::ForEachLine(QByteArrayView(content), [](QByteArrayView bytes) {
        const QString line = CodePage::Decode(bytes);
        for (int layout = -1; layout <= InputLayout::kCount; ++layout) {
            (void)ReadCoordinateLine(line, layout);
        }
    });
    return 0;
}
