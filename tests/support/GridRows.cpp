/*
 * Lays rows into a grid after resetting it, as a download leaves it.
 */
#include "support/GridRows.h"

#include <QString>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace GridRows {

void Fill(GridModel& grid, const std::vector<Cells>& rows) {
    GridLayout::ClearAndReset(grid);
    // One extra row keeps row 0 for the titles. For example, two entries give three rows, filled
    // at rows 1 and 2 from column 1.
    grid.SetRows(static_cast<int>(rows.size()) + 1);
    int row = 0;
    for (const Cells& cells : rows) {
        ++row;
        int col = 0;
        for (const char* text : cells) {
            grid.SetTextMatrix(row, ++col, QString::fromUtf8(text));
        }
    }
}

}  // namespace GridRows
