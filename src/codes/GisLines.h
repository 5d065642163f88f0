#pragma once

#include <vector>

#include "codes/CodeTable.h"
#include "convert/CoordinateExport.h"
#include "convert/PointLayout.h"

class GridModel;

// The line work of the grid's points, drawn by a code table, as the GIS outputs take it.
namespace GisLines {

// GeoJSON, GeoPackage and KML carry line work; a Shapefile's set has one layer, of points.
bool CarriedBy(PointLayout layout);

std::vector<CoordinateExport::LineFeature> Of(const GridModel& grid, const CodeTable& table);

}  // namespace GisLines
