#include "reports/DistanceAngleReport.h"

#include "convert/SurveyCalc.h"
#include "grid/GridModel.h"
#include "reports/ReportFields.h"
#include "text/CSpace.h"

namespace DistanceAngleReport {

QString Format(const GridModel& grid) {
    enum Column { kMark = 1, kPoint, kCode, kData1, kData2, kData3, kData4 };
    QString out;
    int written = 0;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!ReportFields::HasMark(grid.TextMatrix(row, kMark), 'E')) {
            continue;
        }
        const double zenith = CellNumber(grid.TextMatrix(row, kData1));
        const double angle = CellNumber(grid.TextMatrix(row, kData2));
        const double distance = CellNumber(grid.TextMatrix(row, kData4));
        out += ReportFields::PointNumber(grid.TextMatrix(row, kPoint), written);
        out += u'\t';
        out += CSpace::TrimTrailing(QStringView(grid.TextMatrix(row, kCode)));
        out += u'\t';
        out += SurveyCalc::FormatDms(angle);
        out += u'\t';
        out += ReportFields::Fixed3(SurveyCalc::HorizontalPart(distance, zenith));
        out += u'\t';
        out += ReportFields::Fixed3(SurveyCalc::VerticalPart(distance, zenith));
        out += u'\t';
        out += grid.TextMatrix(row, kData3);
        out += u'\n';
        ++written;
    }
    return out;
}

}  // namespace DistanceAngleReport
