#include "codes/GisLines.h"

#include "text/CodePage.h"

namespace GisLines {

bool CarriedBy(PointLayout layout) {
    return layout == PointLayout::GeoJson || layout == PointLayout::GeoPackage ||
           layout == PointLayout::Shapefile || layout == PointLayout::Kml;
}

void Collector::Take(const SurveyPoints::Point& point) {
    const int index = m_taken++;
    // A made-up position has no place in a drawing, and a station takes part in no line.
    if (!point.at || !point.HasTruePosition() || point.kind == SurveyPoints::Kind::Station) {
        return;
    }
    const std::string_view bytes(point.fields.code.constData(),
                                 static_cast<size_t>(point.fields.code.size()));
    auto code = m_codes.find(bytes);
    if (code == m_codes.end()) {
        code = m_codes
                   .emplace(std::string(bytes),
                            ReadPointCode(CodePage::Decode(point.fields.code), m_table))
                   .first;
    }
    m_builder.Add(code->second, *point.at, index);
}

std::vector<CoordinateExport::LineFeature> Collector::TakeLines() {
    LineWork::Result built = m_builder.Finish();
    std::vector<CoordinateExport::LineFeature> lines;
    lines.reserve(built.lines.size());
    for (LineWork::Line& line : built.lines) {
        lines.push_back({line.name, line.layer, line.closed, std::move(line.vertices)});
    }
    return lines;
}

std::vector<CoordinateExport::LineFeature> Of(const GridModel& grid, const CodeTable& table) {
    Collector collector(table);
    SurveyPoints::Walker walker(grid);
    while (walker.Next()) {
        collector.Take(walker.Current());
    }
    return collector.TakeLines();
}

}  // namespace GisLines
