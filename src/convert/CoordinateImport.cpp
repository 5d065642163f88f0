#include "convert/CoordinateImport.h"

#include <optional>

#include "convert/CoordinateReader.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

namespace CoordinateImport {

void SetImportLayout(GridModel& grid) {
    GridModel::BulkUpdate bulk(grid);
    // Nothing of an earlier download or file may stay beside the imported values.
    grid.Clear();
    GridLayout::SetColumnTitles(
        grid, {QStringLiteral("    Pt#"), QStringLiteral("      X"), QStringLiteral("      Y"),
               QStringLiteral("      Z"), QStringLiteral("   PCode"), QString(), QString()});
    GridLayout::SetColumnWidths(grid, {1000, 1250, 1250, 1250, 1250, 1200, 1200});
}

int Import(const QByteArray& content, int layout, GridModel& grid) {
    GridModel::BulkUpdate bulk(grid);
    SetImportLayout(grid);
    int row = 0;
    for (const QByteArray& bytes : TextFile::SplitLines(content)) {
        ++row;
        grid.SetRows(row + 1);
        const std::optional<CoordinatePoint> point =
            ReadCoordinateLine(CodePage::Decode(bytes), layout);
        if (point) {
            grid.SetTextMatrix(row, 1, point->pointNumber);
            grid.SetTextMatrix(row, 2, point->x);
            grid.SetTextMatrix(row, 3, point->y);
            grid.SetTextMatrix(row, 4, point->z);
        }
        grid.SetTextMatrix(row, 0, QString::number(row));
    }
    if (row < GridLayout::kResetRows) {
        grid.SetRows(GridLayout::kResetRows);
    }
    // Imported points live only in the grid until it is saved.
    grid.EditState().MarkEdited();
    return row;
}

}  // namespace CoordinateImport
