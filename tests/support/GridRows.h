#pragma once

#include <vector>

class GridModel;

// A grid as a download leaves it, for tests: the download titles, then one row of cells per
// entry from row 1 (column 1 on), texts in UTF-8.
namespace GridRows {

using Cells = std::vector<const char*>;

void Fill(GridModel& grid, const std::vector<Cells>& rows);

}  // namespace GridRows
