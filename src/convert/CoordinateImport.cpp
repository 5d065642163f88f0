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
    TextFile::ForEachLine(QByteArrayView(content), [&](QByteArrayView bytes) {
        ++row;
        grid.SetRows(row + 1);
        const std::optional<CoordinatePoint> point =
            ReadCoordinateLine(CodePage::Decode(bytes), layout);
        const QString number = QString::number(row);
        if (point) {
            const QStringView texts[] = {number, point->pointNumber, point->x, point->y, point->z};
            grid.SetRowTexts(row, 0, texts);
        } else {
            grid.SetTextMatrix(row, 0, number);
        }
    });
    if (row < GridLayout::kResetRows) {
        grid.SetRows(GridLayout::kResetRows);
    }
    // Imported points live only in the grid until it is saved.
    grid.EditState().MarkEdited();
    return row;
}

}  // namespace CoordinateImport
