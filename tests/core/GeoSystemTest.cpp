// The project's coordinate system: looking systems up in PROJ's database, the chooser's list,
// the setting in the settings file, and the transformation to WGS 84 longitude and latitude.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include "geo/CoordinateSystem.h"
#include "geo/ProjectSystem.h"
#include "geo/SystemCatalog.h"
#include "geo/Wgs84Transform.h"
#include "support/TestDirs.h"

namespace {

// Points of three projected systems and their WGS 84 longitude and latitude, taken once from
// PROJ's `cs2cs -f %.10f` (EPSG:3006 defines north before east, so it catches a swapped axis).
// X is north, Y east.
struct TransformCase {
    const char* name;
    int epsg;
    double north;
    double east;
    // Passed in and expected back exactly.
    double height;
    double lon;
    double lat;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

class ToWgs84 : public ::testing::TestWithParam<TransformCase> {};

// Looks the code up, builds the transform and converts one point. 1e-8 degrees of latitude is
// about 1.1 mm on the ground, so the result must agree with cs2cs to millimetres.
TEST_P(ToWgs84, MatchesCs2csToAHundredMillionthOfADegree) {
    const TransformCase& c = GetParam();
    const Geo::SystemLookup found = Geo::FindEpsg(c.epsg);
    ASSERT_TRUE(found.Ok()) << found.error.toStdString();
    const Geo::Wgs84Transform transform(*found.system);
    ASSERT_TRUE(transform.Valid()) << transform.Error().toStdString();
    Geo::LonLat at;
    ASSERT_TRUE(transform.ToLonLat(c.north, c.east, c.height, at));
    EXPECT_NEAR(at.lon, c.lon, 1e-8);
    EXPECT_NEAR(at.lat, c.lat, 1e-8);
    // Height passes through the transform unchanged in every row.
    EXPECT_DOUBLE_EQ(at.height, c.height);
}

// The rows cover zone 33's central meridian, where 500000 east gives exactly 15°E, both sides of
// it, the equator and the far north, plus points in LV95 and SWEREF 99. On the equator,
// 166021.4431 east comes back as 12°E, three degrees west of the meridian.
INSTANTIATE_TEST_SUITE_P(
    Table, ToWgs84,
    ::testing::Values(
        TransformCase{"Utm33CentralMeridian", 32633, 5000000, 500000, 100, 15.0, 45.1534771834},
        TransformCase{"Utm33West", 32633, 5300000, 400000, 0, 13.6634090251, 47.8455612525},
        TransformCase{"Utm33EastEdge", 32633, 1000000, 699999.999, 12.5, 16.8195224997,
                      9.0420470665},
        TransformCase{"Utm33Equator", 32633, 0, 166021.4431, 0, 12.0000000002, 0.0},
        TransformCase{"Utm33North", 32633, 6600000, 300000, -5, 11.4673979594, 59.4906255995},
        TransformCase{"Lv95Bern", 2056, 1200000, 2600000, 500, 7.4386324953, 46.9510828757},
        TransformCase{"Lv95Zurich", 2056, 1248000, 2683000, 400, 8.5376903663, 47.3776073018},
        TransformCase{"Lv95Geneva", 2056, 1118000, 2500000, 375, 6.1429542356, 46.2060070662},
        TransformCase{"Sweref99Stockholm", 3006, 6580822, 674032, 20, 18.0591897364, 59.3302312269},
        TransformCase{"Sweref99North", 3006, 7455000, 760000, 10, 20.9950449383, 67.0993449845}),
    [](const auto& test) { return std::string(test.param.name); });

// A default CoordinateSystem is the local grid. No transformation is built, and ToLonLat returns
// false instead of a position.
TEST(ToWgs84, LocalGridHasNoTransformation) {
    const Geo::Wgs84Transform transform(Geo::CoordinateSystem{});
    EXPECT_FALSE(transform.Valid());
    Geo::LonLat at;
    EXPECT_FALSE(transform.ToLonLat(1000, 2000, 0, at));
}

struct LookupCase {
    const char* name;
    const char* text;
    int epsg;           // -1: refused
    const char* words;  // in the name when found, in the message when refused
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class FindSystem : public ::testing::TestWithParam<LookupCase> {};

// A refused text must fail with a message containing words. An accepted one must give exactly that
// EPSG code and name.
TEST_P(FindSystem, TakesProjectedSystemsOnly) {
    const Geo::SystemLookup found = Geo::FindCoordinateSystem(QString::fromUtf8(GetParam().text));
    if (GetParam().epsg < 0) {
        ASSERT_FALSE(found.Ok());
        EXPECT_TRUE(found.error.contains(QLatin1String(GetParam().words)))
            << found.error.toStdString();
        return;
    }
    ASSERT_TRUE(found.Ok()) << found.error.toStdString();
    EXPECT_EQ(found.system->epsg, GetParam().epsg);
    EXPECT_EQ(found.system->name, QLatin1String(GetParam().words));
}

// Input is trimmed and taken in either case, and "local" gives code 0 with an empty name.
// Geographic, vertical and unknown codes are refused, each with its own message. A bare number or
// another authority's prefix asks for the EPSG: form.
INSTANTIATE_TEST_SUITE_P(
    Table, FindSystem,
    ::testing::Values(
        LookupCase{"Utm", "EPSG:32633", 32633, "WGS 84 / UTM zone 33N"},
        LookupCase{"LowerCaseAndSpaces", " epsg:2056 ", 2056, "CH1903+ / LV95"},
        LookupCase{"Local", "local", 0, ""},
        LookupCase{"Geographic", "EPSG:4326", -1, "EPSG:4326 (WGS 84) is a geographic system"},
        LookupCase{"Geographic3d", "EPSG:4979", -1, "geographic system in degrees"},
        LookupCase{"Vertical", "EPSG:5703", -1, "is not a projected coordinate system"},
        LookupCase{"UnknownCode", "EPSG:99999", -1, "EPSG:99999 is not a coordinate system PROJ"},
        LookupCase{"NumberOnly", "32633", -1, "write EPSG: and its number"},
        LookupCase{"NoNumber", "EPSG:", -1, "write EPSG: and its number"},
        LookupCase{"OtherAuthority", "ESRI:102100", -1, "write EPSG: and its number"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SystemCatalog, ListsProjectedSystemsWithTheirArea) {
    const std::vector<Geo::CatalogEntry> list = Geo::ProjectedSystems();
    ASSERT_GT(list.size(), 1000u);
    // A strict less-than lets is_sorted accept equal neighbours, so this checks ascending order,
    // not that codes are unique.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const auto& a, const auto& b) { return a.epsg < b.epsg; }));
    const auto find = [&list](int epsg) {
        return std::find_if(list.begin(), list.end(),
                            [epsg](const Geo::CatalogEntry& e) { return e.epsg == epsg; });
    };
    const auto utm = find(32633);
    ASSERT_NE(utm, list.end());
    EXPECT_EQ(utm->name, "WGS 84 / UTM zone 33N");
    // area describes where the system applies; for zone 33N it begins with its longitude band.
    EXPECT_TRUE(utm->area.startsWith(QString::fromUtf8("Between 12°E and 18°E")))
        << utm->area.toStdString();
    EXPECT_EQ(find(4326), list.end());  // geographic: not offered
    // Every entry is one the setting takes.
    EXPECT_TRUE(Geo::FindEpsg(list.front().epsg).Ok());
    // The first and last entries stand for both ends of the code range; the entries between are
    // not looked up.
    EXPECT_TRUE(Geo::FindEpsg(list.back().epsg).Ok());
}

TEST(ProjectSystem, StoredAndReadBack) {
    // Settings are read from and written to settings.Path() for the length of the test. With
    // nothing stored, loading gives the local grid, not an error.
    ScopedSettingsFile settings;
    // Nothing stored: the local grid.
    Geo::SystemLookup loaded = Geo::LoadProjectSystem();
    ASSERT_TRUE(loaded.Ok());
    EXPECT_TRUE(loaded.system->IsLocal());
    EXPECT_EQ(loaded.system->Caption(), "Local grid (no coordinate system)");

    ASSERT_TRUE(Geo::SaveProjectSystem(*Geo::FindEpsg(2056).system));
    // The system is stored by code under [Project] as Crs=EPSG:<code>, and Caption joins that code
    // with PROJ's name.
    EXPECT_TRUE(ReadFileBytes(settings.Path()).contains("[Project]\nCrs=EPSG:2056\n"));
    loaded = Geo::LoadProjectSystem();
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.system->epsg, 2056);
    EXPECT_EQ(loaded.system->Caption(), "EPSG:2056 CH1903+ / LV95");

    // Saving the local grid writes Crs=local instead of removing the key, and it loads back as
    // local.
    ASSERT_TRUE(Geo::SaveProjectSystem(Geo::CoordinateSystem{}));
    EXPECT_TRUE(ReadFileBytes(settings.Path()).contains("Crs=local\n"));
    EXPECT_TRUE(Geo::LoadProjectSystem().system->IsLocal());
}

TEST(ProjectSystem, StoredSystemThatCannotBeUsedIsReported) {
    ScopedSettingsFile settings;
    QFile file(settings.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A geographic code is written by hand because the chooser never offers one. Loading names the
    // key and section, then gives the lookup's own message.
    file.write("[Project]\nCrs=EPSG:4326\n");
    file.close();
    const Geo::SystemLookup loaded = Geo::LoadProjectSystem();
    ASSERT_FALSE(loaded.Ok());
    EXPECT_TRUE(loaded.error.startsWith(
        "The settings' coordinate system (Crs=EPSG:4326 in [Project]) cannot be used: EPSG:4326 "
        "(WGS 84) is a geographic system"))
        << loaded.error.toStdString();
}

}  // namespace
