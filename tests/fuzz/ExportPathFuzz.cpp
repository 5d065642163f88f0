// The whole export path from a file on disk: a grid file (or raw download) read as Open reads
// it, then written in every coordinate layout with every separator, as DXF, and as both reports.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "convert/CoordinateExport.h"
#include "convert/GridFile.h"
#include "convert/PointLayout.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);
    for (int layout = 0; layout < PointLayouts::kOutputCount; ++layout) {
        for (int separator = 0; separator < 3; ++separator) {
            const CoordinateExport::Options options{static_cast<PointLayout>(layout),
                                                    FieldSeparator(separator)};
            (void)CoordinateExport::Format(grid, options);
            if (layout == static_cast<int>(PointLayout::Dxf)) {
                break;  // the separator does not apply to DXF
            }
        }
    }
    (void)DistanceAngleReport::Format(grid);
    (void)AngleReport::Format(grid);
    return 0;
}
