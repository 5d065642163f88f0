#pragma once

#include <QString>

#include "convert/CoordinateExport.h"

class GridModel;

// The coordinate export's GIS files (GeoPackage, Shapefile, KML): the grid's points, as the
// other outputs walk them, handed to GDAL (geo/GisFile.h). Points whose X, Y or Z is not a
// number are left out, as in GeoJSON.
namespace GisExport {

CoordinateExport::Result WriteFile(const GridModel& grid, const CoordinateExport::Options& options,
                                   const QString& path);

}  // namespace GisExport
