/*
 * Lists every non-deprecated projected system in PROJ's EPSG database, with its name and area,
 * sorted by numeric code.
 */
#include "geo/SystemCatalog.h"

#include <algorithm>

#include "geo/Proj.h"

namespace Geo {

std::vector<CatalogEntry> ProjectedSystems() {
    const ProjContext context = MakeProjContext();
    PROJ_CRS_LIST_PARAMETERS* parameters = proj_get_crs_list_parameters_create();
    const PJ_TYPE projected = PJ_TYPE_PROJECTED_CRS;
    // types points at a local; the parameters are destroyed right after the query, while that
    // local still exists.
    parameters->types = &projected;
    parameters->typesCount = 1;
    parameters->allow_deprecated = 0;
    int count = 0;
    PROJ_CRS_INFO** list =
        proj_get_crs_info_list_from_database(context.get(), "EPSG", parameters, &count);
    proj_get_crs_list_parameters_destroy(parameters);

    std::vector<CatalogEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const PROJ_CRS_INFO* info = list[i];
        bool isNumber = false;
        const int code = QByteArray(info->code).toInt(&isNumber);
        // Codes that are not plain integers are skipped, since a catalog entry keeps its code as
        // an int.
        if (!isNumber) {
            continue;
        }
        entries.push_back({code, QString::fromUtf8(info->name),
                           QString::fromUtf8(info->area_name != nullptr ? info->area_name : "")});
    }
    proj_crs_info_list_destroy(list);
    // Sorted by number, not as text: 3857 comes before 32633, where text order would put "32633"
    // first.
    std::sort(entries.begin(), entries.end(),
              [](const CatalogEntry& a, const CatalogEntry& b) { return a.epsg < b.epsg; });
    return entries;
}

}  // namespace Geo
