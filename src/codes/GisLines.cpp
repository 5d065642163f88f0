/*
 * Turns a grid's points into line features for the GIS outputs, using the shared
 * LineWork::Builder. CodeCells reads each distinct code cell once and keeps the result. Collector
 * is fed point by point by an export's walk: its lines' points are slots in m_vertices, which hold
 * where the export placed each point, and TakeLines hands the lines over once the walk is done. Of
 * runs a walk of its own and keeps each point's own coordinates in the lines. Both paths skip
 * made-up positions and stations.
 */
#include "codes/GisLines.h"

#include <limits>

#include "text/CodePage.h"

namespace GisLines {

bool CarriedBy(PointLayout layout) {
    return layout == PointLayout::GeoJson || layout == PointLayout::GeoPackage ||
           layout == PointLayout::Shapefile || layout == PointLayout::Kml;
}

// The raw bytes are looked up as a string_view without building a std::string, which the
// transparent hash and equal_to<> allow. Only a cell not seen before is decoded and read. The
// returned reference stays valid as the map grows, because unordered_map does not move its nodes
// on rehash.
const PointCode& CodeCells::Of(const QByteArray& cell) {
    const std::string_view bytes(cell.constData(), static_cast<size_t>(cell.size()));
    auto code = m_codes.find(bytes);
    if (code == m_codes.end()) {
        code = m_codes.emplace(std::string(bytes), ReadPointCode(CodePage::Decode(cell), m_table))
                   .first;
    }
    return code->second;
}

namespace {

// A made-up position has no place in a drawing, and a station takes part in no line.
bool TakesPart(const SurveyPoints::Point& point) {
    return point.at && point.HasTruePosition() && point.kind != SurveyPoints::Kind::Station;
}

}  // namespace

void Collector::Take(const SurveyPoints::Point& point, const Geo::LonLat* placed) {
    if (!TakesPart(point)) {
        return;
    }
    const PointCode& code = m_codes.Of(point.fields.code);
    if (code.line == LineKind::None) {
        return;
    }
    // A point PROJ could not place still takes its place in its line, which is then left out.
    m_builder.Add(code, static_cast<int>(m_vertices.size()));
    m_vertices.push_back(
        placed != nullptr ? *placed : Geo::LonLat{std::numeric_limits<double>::quiet_NaN(), 0, 0});
}

// Finish ends every line still open and drops any of fewer than two points. Each remaining line's
// points move out as the vertex indices Take recorded.
std::vector<CoordinateExport::CollectedLine> Collector::TakeLines() {
    LineWork::Result built = m_builder.Finish();
    std::vector<CoordinateExport::CollectedLine> lines;
    lines.reserve(built.lines.size());
    for (LineWork::Line& line : built.lines) {
        lines.push_back({line.name, line.layer, line.closed, std::move(line.points)});
    }
    return lines;
}

// Here the index counts every walked point, taken or not, so a line's points are positions in the
// walk. The vertices carry each point's own coordinates rather than a placement. A point whose
// code draws no line is passed to Add anyway, and Add ignores it.
std::vector<CoordinateExport::LineFeature> Of(const GridModel& grid, const CodeTable& table) {
    CodeCells codes(table);
    LineWork::Builder builder;
    SurveyPoints::Walker walker(grid);
    for (int index = 0; walker.Next(); ++index) {
        const SurveyPoints::Point& point = walker.Current();
        if (TakesPart(point)) {
            builder.Add(codes.Of(point.fields.code), *point.at, index);
        }
    }
    LineWork::Result built = builder.Finish();
    std::vector<CoordinateExport::LineFeature> lines;
    lines.reserve(built.lines.size());
    for (LineWork::Line& line : built.lines) {
        lines.push_back({line.name, line.layer, line.closed, std::move(line.vertices)});
    }
    return lines;
}

}  // namespace GisLines
