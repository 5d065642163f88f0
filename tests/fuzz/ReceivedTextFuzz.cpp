// What arrives on the serial line is whatever the instrument, or a noisy cable, sends: any bytes
// must split into grid rows without harm, and the grid keeps its title row.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "transfer/DownloadGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray received(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    GridModel grid;
    GridLayout::ResetGrid(grid);
    FillGridFromText(grid, received);
    if (grid.Rows() < 2 || grid.TextMatrix(0, 0) != QStringLiteral("NUM")) {
        __builtin_trap();
    }
    return 0;
}
