#include "convert/Dxf.h"

#include "convert/CSurveyCalc.h"
#include "convert/PointLayout.h"
#include "text/TextFile.h"

namespace Dxf {

void AppendHeader(QByteArray& out, LineEnds ends) {
    AppendText(out, kHeader, ends);
}

void AppendTrailer(QByteArray& out, LineEnds ends) {
    AppendText(out, kTrailer, ends);
}

void AppendPointEntities(QByteArray& out, const PointFields& point, LineEnds ends) {
    // "Circle" in mixed case is what CAD programs have always read from these files.
    static const RecordFormat kEntityGroup(
        "Circle\n8\nNOKTA\n10\n%s\n20\n%s\n30\n%s\n40\n1\n0\n"
        "TEXT\n8\nNOKTA_NO\n10\n%.3f\n20\n%.3f\n30\n%s\n40\n1\n1\n%s\n50\n0\n0\n"
        "TEXT\n8\nNOKTA_KOT\n10\n%.3f\n20\n%.3f\n30\n%s\n40\n1\n1\n%s\n50\n45\n0\n");
    const CSurveyCalc calc;
    const double x = CellNumber(point.x);
    const double y = CellNumber(point.y);
    const QByteArray numberLabel = calc.PadLeft10(point.number);
    const QByteArray heightLabel = calc.PadLeft10(point.z);
    kEntityGroup.Append(out,
                        {point.y, point.x, point.z,            // circle
                         y + 1, x - 1, point.z, numberLabel,   // point number
                         y + 1, x + 1, point.z, heightLabel},  // height
                        ends);
}

}  // namespace Dxf
