#pragma once

#include <QString>

#include <array>

#include "grid/GridModel.h"

// The grid set-ups shared by the download, the data page and the coordinate import.
namespace GridLayout {

using SevenWidths = std::array<int, 7>;
using SevenTitles = std::array<QString, 7>;

inline constexpr int kNumberColumnTwips = 400;
inline constexpr int kResetRows = GridModel::kDefaultRows;

// Column 0 to 400 twips, columns 1-7 to the given widths.
void SetColumnWidths(GridModel& grid, const SevenWidths& widths);

// Row 0: "NUM" and the seven titles; 25 rows; "1".."24" in column 0 of rows 1-24.
void SetColumnTitles(GridModel& grid, const SevenTitles& titles);

// The download layout: mark, PT#, PCode, data1..data4 with their widths.
void ResetGrid(GridModel& grid);

// Clears every cell and then resets, leaving 25 numbered rows and the titles only.
void ClearAndReset(GridModel& grid);

}  // namespace GridLayout
