#pragma once

#include <QString>

#include <optional>

// The project's coordinate system: the local grid of the survey (no place on the earth), or a
// projected system from PROJ's database, named by its EPSG code. X is north and Y east in
// either, in the system's own unit.
namespace Geo {

inline constexpr char kLocalGridCaption[] = "Local grid (no coordinate system)";

struct CoordinateSystem {
    int epsg = 0;  // 0: the local grid
    QString name;  // PROJ's name ("WGS 84 / UTM zone 33N"); empty for the local grid

    bool IsLocal() const { return epsg == 0; }
    // "EPSG:32633", or "local" for the local grid: the form the settings and the CLI take.
    QString Code() const;
    // "EPSG:32633 WGS 84 / UTM zone 33N", or "Local grid (no coordinate system)".
    QString Caption() const;

    bool operator==(const CoordinateSystem& other) const { return epsg == other.epsg; }
};

// A system looked up by its text, or why there is none.
struct SystemLookup {
    std::optional<CoordinateSystem> system;
    QString error;

    bool Ok() const { return system.has_value(); }
};

// "local" (any case) is the local grid; "EPSG:N" (any case) is system N when PROJ knows it and it
// is projected. A geographic system (degrees), an unknown code or another form is refused with a
// message saying why.
SystemLookup FindCoordinateSystem(const QString& text);
SystemLookup FindEpsg(int code);

}  // namespace Geo
