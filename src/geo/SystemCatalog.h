#pragma once

#include <QString>

#include <vector>

// The projected coordinate systems a user may choose, from PROJ's database: every EPSG projected
// system that is not deprecated, with its area of use, by code.
namespace Geo {

struct CatalogEntry {
    int epsg = 0;
    QString name;
    QString area;  // PROJ's name of the area of use
};

std::vector<CatalogEntry> ProjectedSystems();

}  // namespace Geo
