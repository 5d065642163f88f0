#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codes/CodeTable.h"
#include "codes/LineWork.h"
#include "codes/PointCode.h"
#include "convert/CoordinateExport.h"
#include "convert/PointLayout.h"

class GridModel;

// The line work of the grid's points, drawn by a code table, as the GIS outputs take it.
namespace GisLines {

// GeoJSON, GeoPackage, KML and Shapefile (in a set of its own beside the points) carry line work.
bool CarriedBy(PointLayout layout);

// The code cells of a walk's points read by a code table. A survey repeats a few codes many
// times: each distinct cell is read once.
class CodeCells {
public:
    explicit CodeCells(const CodeTable& table) : m_table(table) {}

    const PointCode& Of(const QByteArray& cell);

private:
    const CodeTable& m_table;
    // The standard library's hash, as in LineWork::Builder: Qt's would slow the walk's maths
    // after it.
    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const {
            return std::hash<std::string_view>()(bytes);
        }
    };
    std::unordered_map<std::string, PointCode, BytesHash, std::equal_to<>> m_codes;
};

// Builds the lines from the points of a walk as they pass, keeping only the lines and where
// the export placed their points: the GeoJSON export hands it its own walk's points.
class Collector : public CoordinateExport::LineCollector {
public:
    explicit Collector(const CodeTable& table) : m_codes(table) {}

    void Take(const SurveyPoints::Point& point, const Geo::LonLat* placed) override;
    std::vector<CoordinateExport::CollectedLine> TakeLines() override;
    const Geo::LonLat& Vertex(int vertex) const override {
        return m_vertices[static_cast<size_t>(vertex)];
    }

private:
    CodeCells m_codes;
    LineWork::Builder m_builder;
    // The places of the points the lines took, in order; in blocks, so that a long survey's
    // lines never sit in memory twice while they grow.
    std::deque<Geo::LonLat> m_vertices;
};

// The lines of the whole grid, in a walk of their own (north, east and height).
std::vector<CoordinateExport::LineFeature> Of(const GridModel& grid, const CodeTable& table);

}  // namespace GisLines
