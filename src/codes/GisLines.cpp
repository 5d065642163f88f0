#include "codes/GisLines.h"

#include "codes/CodedSurvey.h"

namespace GisLines {

bool CarriedBy(PointLayout layout) {
    return layout == PointLayout::GeoJson || layout == PointLayout::GeoPackage ||
           layout == PointLayout::Kml;
}

std::vector<CoordinateExport::LineFeature> Of(const GridModel& grid, const CodeTable& table) {
    const CodedSurvey survey(grid, table);
    std::vector<CoordinateExport::LineFeature> lines;
    lines.reserve(survey.Lines().size());
    for (const LineWork::Line& line : survey.Lines()) {
        lines.push_back({line.name, line.layer, line.closed, line.vertices});
    }
    return lines;
}

}  // namespace GisLines
