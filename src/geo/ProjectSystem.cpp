/*
 * Reads and writes the project's system as the single text value Crs in group Project, stored in
 * its Code form; an absent or blank value loads as the local grid.
 */
#include "geo/ProjectSystem.h"

#include "settings/SettingsStore.h"

namespace Geo {

namespace {

const QString kGroup = QStringLiteral("Project");
const QString kName = QStringLiteral("Crs");

}  // namespace

SystemLookup LoadProjectSystem() {
    const QVariant stored = SettingsStore::LoadValue(kGroup, kName);
    if (!stored.isValid() || stored.toString().trimmed().isEmpty()) {
        return {CoordinateSystem{}, {}};
    }
    SystemLookup lookup = FindCoordinateSystem(stored.toString());
    if (!lookup.Ok()) {
        // The setting's own text leads the message so the user can find the bad entry:
        // Crs=EPSG:4326 is followed by the geographic-system refusal.
        lookup.error = QStringLiteral(
                           "The settings' coordinate system (Crs=%1 in [Project]) "
                           "cannot be used: %2")
                           .arg(stored.toString(), lookup.error);
    }
    return lookup;
}

bool SaveProjectSystem(const CoordinateSystem& system) {
    return SettingsStore::SaveValue(kGroup, kName, system.Code());
}

}  // namespace Geo
