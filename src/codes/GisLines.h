#pragma once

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

// Builds the lines from the points of a walk as they pass, keeping only the lines themselves:
// the GeoJSON export hands it its own walk's points.
class Collector : public CoordinateExport::LineCollector {
public:
    explicit Collector(const CodeTable& table) : m_table(table) {}

    void Take(const SurveyPoints::Point& point) override;
    std::vector<CoordinateExport::LineFeature> TakeLines() override;

private:
    const CodeTable& m_table;
    LineWork::Builder m_builder;
    // A survey repeats a few codes many times: each distinct cell is read once. The standard
    // library's hash, as in LineWork::Builder: Qt's would slow the walk's maths after it.
    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const {
            return std::hash<std::string_view>()(bytes);
        }
    };
    std::unordered_map<std::string, PointCode, BytesHash, std::equal_to<>> m_codes;
    int m_taken = 0;
};

// The lines of the whole grid, in a walk of their own.
std::vector<CoordinateExport::LineFeature> Of(const GridModel& grid, const CodeTable& table);

}  // namespace GisLines
