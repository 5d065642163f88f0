#pragma once

#include <QString>

#include "geo/CoordinateSystem.h"
#include "geo/Proj.h"

// From a projected system's north and east to WGS 84 longitude and latitude, through PROJ (the
// operation PROJ finds best for the whole area of use). The height passes unchanged. One object
// belongs to one thread at a time.
namespace Geo {

struct LonLat {
    double lon = 0;  // degrees, east positive
    double lat = 0;  // degrees, north positive
    double height = 0;
};

class Wgs84Transform {
public:
    // For the local grid, or a system PROJ cannot transform, the object is not Valid and Error
    // says why.
    explicit Wgs84Transform(const CoordinateSystem& system);

    bool Valid() const { return m_transform != nullptr; }
    const QString& Error() const { return m_error; }

    // X (north), Y (east) and Z of a point; false when the point has no place in WGS 84 (far
    // outside what the system can project back).
    bool ToLonLat(double north, double east, double height, LonLat& out) const;

private:
    ProjContext m_context;
    ProjObject m_transform;
    QString m_error;
};

}  // namespace Geo
