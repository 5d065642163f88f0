/*
 * Writes the transfer progress row of the grid on each tick: NextArrow steps a caller-held frame
 * counter, and the three Show functions fill columns 2 to 4 of row kRow.
 */
#include "transfer/TransferProgress.h"

#include "grid/GridModel.h"
#include "transfer/TransferState.h"

namespace TransferProgress {

QString NextArrow(int& animFrame) {
    ++animFrame;
    // Frames 1 to 5 give growing arrows; the sixth call reaches default, resets the counter to 0
    // and returns the longest arrow, so the next call starts at 1 again.
    switch (animFrame) {
        case 1:
            return QStringLiteral("*-->");
        case 2:
            return QStringLiteral("*---->");
        case 3:
            return QStringLiteral("*------>");
        case 4:
            return QStringLiteral("*-------->");
        case 5:
            return QStringLiteral("*---------->");
        default:
            animFrame = 0;
            return QStringLiteral("*------------>");
    }
}

}  // namespace TransferProgress

using TransferProgress::kRow;

void ShowDownloadProgress(GridModel& grid, int& animFrame, qsizetype lineCount) {
    grid.SetTextMatrix(kRow, 2,
                       lineCount > 0 ? QStringLiteral("Downloading:") : QStringLiteral("Waiting:"));
    grid.SetTextMatrix(kRow, 3, TransferProgress::NextArrow(animFrame));
    // The count cell is written only when lineCount is above 0; until then it keeps whatever it
    // held.
    if (lineCount > 0) {
        grid.SetTextMatrix(kRow, 4, QString::number(lineCount));
    }
}

bool ShowUploadProgress(GridModel& grid, int& animFrame, int sentLines) {
    const QString arrow = TransferProgress::NextArrow(animFrame);
    if (sentLines == kUploadFinished) {
        grid.SetTextMatrix(kRow, 2, QStringLiteral("Sent OK"));
        grid.SetTextMatrix(kRow, 3, QStringLiteral("<************>"));
        return true;
    }
    grid.SetTextMatrix(kRow, 2, QStringLiteral("Uploading:"));
    grid.SetTextMatrix(kRow, 3, arrow);
    grid.SetTextMatrix(kRow, 4, QString::number(sentLines));
    return false;
}

void ShowStoppedProgress(GridModel& grid) {
    // A grid without row kRow is left as it is.
    if (grid.Rows() <= kRow) {
        return;
    }
    grid.SetTextMatrix(kRow, 2, QStringLiteral("Stopped"));
    grid.SetTextMatrix(kRow, 3, QString());
}
