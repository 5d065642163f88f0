// A whole coordinate file read as Coor Import reads it, in every input layout: the grid keeps
// its import headings and at least 25 rows.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "convert/CoordinateImport.h"
#include "grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (int layout = -1; layout <= 5; ++layout) {
        GridModel grid;
        CoordinateImport::SetImportLayout(grid);
        (void)CoordinateImport::Import(content, layout, grid);
        if (grid.Rows() < 25) {
            __builtin_trap();
        }
    }
    return 0;
}
