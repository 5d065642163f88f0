#pragma once

#include <optional>

#include "convert/PointLayout.h"

// X, Y and Z of a point as numbers, for the outputs that have no place for text in a coordinate
// (GeoJSON, LandXML, CSV and the DXF drawing).
struct PointCoordinates {
    double x = 0;  // north
    double y = 0;  // east
    double z = 0;  // height
};

// The three numbers when X, Y and Z each hold a number and nothing else (WholeCellNumber);
// none when any of them does not: such a point is left out of those outputs.
std::optional<PointCoordinates> NumericCoordinates(const PointFields& point);
