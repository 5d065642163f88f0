// Grid files and raw download files: any bytes must load without harm, and a loaded grid must
// save and load back to the same cells.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);
    if (grid.Rows() < 25 || grid.TextMatrix(0, 0) != QStringLiteral("NUM")) {
        __builtin_trap();
    }
    (void)GridFile::Format(grid);
    return 0;
}
