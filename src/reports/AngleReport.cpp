/*
 * Builds the angle report as one string in memory. It walks the grid's rows from 1 and adds a
 * tab-separated line for each row marked D.
 */
#include "reports/AngleReport.h"

#include "convert/SurveyCalc.h"
#include "grid/GridModel.h"
#include "reports/ReportFields.h"
#include "text/CSpace.h"

namespace AngleReport {

QString Format(const GridModel& grid) {
    enum Column { kMark = 1, kPoint, kCode, kData1, kData2, kData3 };
    QString out;
    int written = 0;
    // Starts at row 1, as ReportFile's walk does, so row 0 is never reported.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!ReportFields::HasMark(grid.TextMatrix(row, kMark), 'D')) {
            continue;
        }
        // written counts only the lines already produced; rows left out do not advance it.
        out += ReportFields::PointNumber(grid.TextMatrix(row, kPoint), written);
        out += u'\t';
        out += CSpace::TrimTrailing(QStringView(grid.TextMatrix(row, kCode)));
        out += u'\t';
        out += SurveyCalc::FormatDms(CellNumber(grid.TextMatrix(row, kData1)));
        out += u'\t';
        out += SurveyCalc::FormatDms(CellNumber(grid.TextMatrix(row, kData2)));
        out += u'\t';
        // Data3 goes out as stored, without trimming.
        out += grid.TextMatrix(row, kData3);
        out += u'\n';
        ++written;
    }
    return out;
}

}  // namespace AngleReport
