/*
 * Supplies the row callback of the distance-and-angle report and runs it through ReportFile:
 * Format builds the code-page bytes in memory with LF ends and decodes them, and WriteFile streams
 * them to the file.
 */
#include "reports/DistanceAngleReport.h"

#include "convert/SurveyCalc.h"
#include "grid/GridModel.h"
#include "reports/ReportFields.h"
#include "text/CSpace.h"
#include "text/CodePage.h"

namespace DistanceAngleReport {

namespace {

bool AppendRow(ReportFields::RowCells& cells, int row, int written, RecordBuffer& out,
               LineEnds ends) {
    enum Column { kMark = 1, kPoint, kCode, kData1, kData2, kData3, kData4 };
    // Rows not marked E return false, so ReportFile does not count them in written.
    if (!ReportFields::HasMark(cells.At(row, kMark), 'E')) {
        return false;
    }
    // The numbers are taken first because each RowCells view lasts only until the next At call.
    const double zenith = CellNumber(cells.At(row, kData1));
    const double angle = CellNumber(cells.At(row, kData2));
    const double distance = CellNumber(cells.At(row, kData4));
    ReportFields::AppendPointNumber(out, cells.At(row, kPoint), written, ends);
    out += '\t';
    AppendText(out, CSpace::TrimTrailing(cells.At(row, kCode)), ends);
    out += '\t';
    SurveyCalc::AppendDms(out, angle);
    out += '\t';
    // The distance is split by the zenith angle into its horizontal and vertical parts, each with
    // three decimals.
    AppendFixed3(out, SurveyCalc::HorizontalPart(distance, zenith));
    out += '\t';
    AppendFixed3(out, SurveyCalc::VerticalPart(distance, zenith));
    out += '\t';
    AppendText(out, cells.At(row, kData3), ends);
    // The newline goes through AppendText like the cells, so the chosen line ends apply to it as
    // well.
    AppendText(out, "\n", ends);
    return true;
}

}  // namespace

QString Format(const GridModel& grid) {
    // Built with memory line ends, then the code-page bytes are decoded to a QString.
    return CodePage::Decode(ReportFile::Format(grid, &AppendRow, LineEnds::Memory));
}

ReportFile::Written WriteFile(const GridModel& grid, const FilePath& path) {
    return ReportFile::Write(grid, &AppendRow, path);
}

}  // namespace DistanceAngleReport
