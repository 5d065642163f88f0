#pragma once

#include <QString>

class GridModel;

// The progress row of a transfer: row 8 of the grid, "Waiting:" / "Downloading:" /
// "Uploading:" in column 2, a growing arrow in column 3 and the line count in column 4.
namespace TransferProgress {

inline constexpr int kRow = 8;

// Advances the animation (1 to 6, then back to 0) and returns the arrow for the new frame.
QString NextArrow(int& animFrame);

}  // namespace TransferProgress

// One tick of a download: "Waiting:" and the arrow until the second line has arrived, then
// "Downloading:", the arrow and the count.
void ShowDownloadProgress(GridModel& grid, int& animFrame, qsizetype lineCount);

// One tick of an upload: "Uploading:", the arrow and the count; once the count is the finished
// mark, "Sent OK" and "<************>". Returns whether the upload has finished.
bool ShowUploadProgress(GridModel& grid, int& animFrame, int sentLines);

// After a Close: "Stopped" in column 2 and no arrow, so the row does not freeze on the last tick.
void ShowStoppedProgress(GridModel& grid);
