#pragma once

#include "geo/CoordinateSystem.h"

// The project's coordinate system in the settings file: `[Project] Crs=EPSG:N`, or `local`.
// Missing means the local grid.
namespace Geo {

// The stored system; an error (and no system) when the file names one that cannot be used, so
// the caller can say so instead of quietly using the local grid.
SystemLookup LoadProjectSystem();
// True when the file holds it afterwards; a failure leaves the file as it was.
bool SaveProjectSystem(const CoordinateSystem& system);

}  // namespace Geo
