// GeoJSON, LandXML and CSV for other programs, and the DXF that leaves out what a drawing
// cannot hold: expected files for a small survey, read back by real parsers.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "convert/CoordinateExport.h"
#include "convert/Dxf.h"
#include "convert/GeoJson.h"
#include "convert/LandXml.h"
#include "convert/PointsCsv.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"
#include "support/TestDirs.h"
#include "text/CodePage.h"

namespace {

using Cells = GridRows::Cells;

// Copies each Cells list into the grid as one row, in order. The first list becomes row 1, which
// is why the left-out rows BAD1 to BAD5 are reported as rows 5 to 9.
void FillGrid(GridModel& grid, const std::vector<Cells>& rows) {
    GridRows::Fill(grid, rows);
}

// A station with its backsight, coordinate and measured points; codes with a comma and a quote,
// markup characters and Chinese; five points whose X, Y or Z is not a number (rows 5-9); a
// numeric text in exponent and hexadecimal notation.
const std::vector<Cells> kSurvey = {
    {"C", "ST1", "STN", "1000", "2000", "50", "1.5"},
    {"B", "BS1", "FENCE, \"OLD\"", " 1010.5", "2020.25", "51"},
    {"A", "A3", "1030", "2040", "52.125"},
    {"E", "E1", "界桩", "90", "90", "1.5", "100"},
    {"B", "BAD1", "", "abc", "2000", "50"},
    {"A", "BAD2", "1000", "2000", ""},
    {"B", "BAD3", "", "12.5m", "1", "1"},
    {"B", "BAD4", "", "inf", "1", "1"},
    {"B", "BAD5", "", "1", "nan", "1"},
    {"D", "D1", "", "90", "90", "", ""},
    {"c", "ST2", "<a & b>", "-500.25", "-300.5", "12", "1.62"},
    {"e", "", "", "95", "10", "1.3", "15.004"},
    {"B", "P9", "", " 1e3 ", "0x10", "-0.0004"},
};

// A fixed write time, so the LandXML date and time attributes are the same on every run and match
// the expected files and the checks on the LandXML root element.
const QDateTime kWritten(QDate(2026, 5, 4), QTime(9, 8, 7));

// GeoJSON's points are WGS 84 longitude and latitude: the survey is placed in UTM zone 33N.
const Geo::CoordinateSystem kUtm33{32633, QStringLiteral("WGS 84 / UTM zone 33N")};

// Writes the grid into memory through a QBuffer rather than a file, with "," as the separator and
// the fixed write time. The result is copied out only when a pointer is given. The default system
// places the survey in UTM 33N; passing {} gives the local grid, for which GeoJSON is refused and
// comes back empty.
QByteArray ExportAs(const GridModel& grid, PointLayout layout,
                    CoordinateExport::Result* result = nullptr,
                    const Geo::CoordinateSystem& system = kUtm33) {
    QByteArray file;
    QBuffer buffer(&file);
    // The buffer has to be open for writing before CoordinateExport::Write can put bytes into it.
    buffer.open(QIODevice::WriteOnly);
    const CoordinateExport::Result r =
        CoordinateExport::Write(grid, {layout, ",", kWritten, system}, buffer);
    if (result != nullptr) {
        *result = r;
    }
    return file;
}

// Each test gets a fresh grid filled with kSurvey in SetUp, so a test that changes m_grid cannot
// affect another.
class OtherProgramOutputs : public ::testing::Test {
protected:
    void SetUp() override { FillGrid(m_grid, kSurvey); }
    GridModel m_grid;
};

struct ExpectedFileCase {
    const char* name;
    PointLayout layout;
    const char* file;
    Geo::CoordinateSystem system = {};
};

// Gives gtest the case name to print in place of a byte dump of the struct.
void PrintTo(const ExpectedFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ExpectedFiles : public OtherProgramOutputs,
                      public ::testing::WithParamInterface<ExpectedFileCase> {};

// Of the 13 survey rows, 7 are written and 5 are left out (BAD1 to BAD5), so one row counts as
// neither. Every format has to report the same counts and the same first and last left-out rows.
TEST_P(ExpectedFiles, MatchAndCountTheLeftOut) {
    CoordinateExport::Result result;
    const QByteArray file = ExportAs(m_grid, GetParam().layout, &result, GetParam().system);
    // The LandXML names the program's version where the expected file says @VERSION@.
    const QByteArray expected =
        ReadFileBytes(QStringLiteral(VELLCOMM_SOURCE_DIR "/tests/core/data/") + GetParam().file)
            .replace("@VERSION@", VELLCOMM_VERSION);
    // Stops with the file's name if nothing was read, rather than reporting a mismatch against
    // empty bytes.
    ASSERT_FALSE(expected.isEmpty()) << GetParam().file;
    // Comparing as std::string makes gtest print both texts when they differ, not a QByteArray.
    EXPECT_EQ(file.toStdString(), expected.toStdString());
    EXPECT_EQ(result.records, 7);
    EXPECT_EQ(result.leftOut, 5);
    ASSERT_EQ(result.firstLeftOut.size(), 5);
    EXPECT_EQ(result.firstLeftOut[0].row, 5);
    EXPECT_EQ(result.firstLeftOut[0].number, "BAD1");
    EXPECT_EQ(result.firstLeftOut[4].row, 9);
}

// The GeoJSON case names kUtm33 explicitly, because the default local grid is refused for GeoJSON.
// The name lambda turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Table, ExpectedFiles,
                         ::testing::Values(ExpectedFileCase{"GeoJsonUtm33", PointLayout::GeoJson,
                                                            "survey.geojson", kUtm33},
                                           ExpectedFileCase{"LandXml", PointLayout::LandXml,
                                                            "survey.xml"},
                                           ExpectedFileCase{"Csv", PointLayout::Csv, "survey.csv"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(OtherProgramOutputs, GeoJsonIsAFeatureCollectionOfPoints) {
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(ExportAs(m_grid, PointLayout::GeoJson), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject collection = doc.object();
    EXPECT_EQ(collection.value("type").toString(), "FeatureCollection");
    // GeoJSON's coordinates are WGS 84 by definition, so no crs member is written.
    EXPECT_FALSE(collection.contains("crs"));
    const QJsonArray features = collection.value("features").toArray();
    // One feature per written record: 7, the same count the expected-file test checks.
    ASSERT_EQ(features.size(), 7);
    for (const QJsonValue value : features) {
        const QJsonObject feature = value.toObject();
        EXPECT_EQ(feature.value("type").toString(), "Feature");
        const QJsonObject geometry = feature.value("geometry").toObject();
        EXPECT_EQ(geometry.value("type").toString(), "Point");
        const QJsonArray coordinates = geometry.value("coordinates").toArray();
        ASSERT_EQ(coordinates.size(), 3);
        for (const QJsonValue c : coordinates) {
            EXPECT_TRUE(c.isDouble());
        }
        const QJsonObject properties = feature.value("properties").toObject();
        // QJsonObject::keys returns the keys sorted alphabetically, so this compares the set of
        // property names whatever order they were written in.
        EXPECT_EQ(properties.keys(), (QStringList{"code", "kind", "name"}));
        for (const QJsonValue p : properties) {
            EXPECT_TRUE(p.isString());
        }
    }
    // Longitude, latitude, height (cs2cs: E 2100 N 1000 of EPSG:32633 is 10.5300701973°E,
    // 0.0090196094°N); the measured point from the first station, its code in Chinese.
    const QJsonObject measured = features[3].toObject();
    const QJsonArray at = measured.value("geometry").toObject().value("coordinates").toArray();
    // The tolerance is 1e-8 because degrees are written with eight decimals. Rounding moves a
    // value by at most 5e-9, half of the last written place.
    EXPECT_NEAR(at[0].toDouble(), 10.5300701973, 1e-8);
    EXPECT_NEAR(at[1].toDouble(), 0.0090196094, 1e-8);
    // The height passes through unprojected and compares exactly: 50, the same as the station's.
    EXPECT_EQ(at[2].toDouble(), 50.0);
    EXPECT_EQ(measured.value("properties").toObject().value("code").toString(), "界桩");
    EXPECT_EQ(measured.value("properties").toObject().value("kind").toString(), "measured");
    // After JSON parsing, BS1's code gets back its comma and both quotes unchanged.
    EXPECT_EQ(features[1].toObject().value("properties").toObject().value("code").toString(),
              "FENCE, \"OLD\"");
}

// GeoJSON's degrees are written without to_chars but must read exactly as it writes them: random
// degrees, values halfway between two texts (a few binary places: ties go to the even digit),
// the sign of a negative zero and of a value that rounds to zero, and values past the quick path.
TEST(GeoJsonDegrees, WrittenAsToCharsWritesThem) {
    // Fixed values for the edges: signed zeros, tiny values that round to 0.00000000 with or
    // without a sign, the dateline, subnormals, and values far outside degree range.
    std::vector<double> values = {0.0,     -0.0,        1e-9,   -1e-9,     0.000000005,
                                  -4e-9,   179.9999999, 180.0,  -180.0,    90.0,
                                  1e-300,  4.9e-324,    9.0e10, -9.0e10,   8.99999e10,
                                  1.25e12, 1e300,       2.5e-9, 0.00390625};
    // A fixed seed keeps the 400000 random values the same on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    std::uniform_int_distribution<int> steps(-(1 << 20), 1 << 20);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(degrees(random));
        // k / 2^n: exact ties at the ninth decimal and beyond for n of 9 and more.
        values.push_back(std::ldexp(steps(random), -(9 + i % 14)));
    }
    for (const double value : values) {
        RecordBuffer written;
        GeoJson::AppendDegrees(written, value);
        // 400 chars is enough for the longest value. Fixed notation of 1e300 has 301 integer
        // digits, a point and 8 decimals: 310 chars, plus a sign.
        char expected[400];
        const char* end =
            std::to_chars(expected, std::end(expected), value, std::chars_format::fixed, 8).ptr;
        ASSERT_EQ(written, std::string(static_cast<const char*>(expected), end)) << value;
    }
}

// Walks the whole document with a streaming reader. It keeps the path of element names from the
// root, so each attribute check applies only at its exact place in the tree.
TEST_F(OtherProgramOutputs, LandXmlIsWellFormedWithOneCgPointPerPoint) {
    QXmlStreamReader xml(ExportAs(m_grid, PointLayout::LandXml));
    const QString ns = QStringLiteral("http://www.landxml.org/schema/LandXML-1.2");
    QStringList path;
    QStringList names;
    QStringList codes;
    QStringList texts;
    bool metric = false;
    bool application = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Every element, not only the root, has to be in the LandXML 1.2 namespace. Otherwise
            // a reader that goes by namespace would skip it.
            EXPECT_EQ(xml.namespaceUri().toString(), ns) << xml.name().toString().toStdString();
            path.append(xml.name().toString());
            const QXmlStreamAttributes a = xml.attributes();
            if (path == QStringList{"LandXML"}) {
                EXPECT_EQ(a.value("version"), u"1.2");
                EXPECT_EQ(a.value("date"), u"2026-05-04");
                EXPECT_EQ(a.value("time"), u"09:08:07");
            } else if (path == QStringList{"LandXML", "Units", "Metric"}) {
                metric = a.value("linearUnit") == u"meter";
            } else if (path == QStringList{"LandXML", "Application"}) {
                application = a.value("name") == u"VellComm" &&
                              a.value("version") == QLatin1String(VELLCOMM_VERSION);
            } else if (path == QStringList{"LandXML", "CgPoints", "CgPoint"}) {
                names.append(a.value("name").toString());
                codes.append(a.value("code").toString());
                texts.append(xml.readElementText());
                path.removeLast();  // readElementText consumed the end element
            }
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // atEnd also turns true when the reader stops on a malformed document, so the error has to be
    // checked after the loop.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(metric);
    EXPECT_TRUE(application);
    // Seven CgPoints, one per written record, in grid order. The five non-numeric rows are not
    // among them.
    EXPECT_EQ(names, (QStringList{"ST1", "BS1", "A3", "E1", "ST2", "10", "P9"}));
    EXPECT_EQ(codes[1], "FENCE, \"OLD\"");
    EXPECT_EQ(codes[3], "界桩");
    EXPECT_EQ(codes[4], "<a & b>");
    // "N E Z": X, Y, Z with three decimals.
    EXPECT_EQ(texts[0], "1000.000 2000.000 50.000");
    // P9's texts " 1e3 ", "0x10" and "-0.0004" are read as numbers 1000, 16 and -0.0004. Rounded
    // to three decimals, the height keeps its sign: -0.000.
    EXPECT_EQ(texts[6], "1000.000 16.000 -0.000");
}

// GeoJSON needs a place on the earth: for the local grid nothing is written, and the reason says
// what to do instead.
TEST_F(OtherProgramOutputs, GeoJsonOfTheLocalGridIsRefused) {
    CoordinateExport::Result result;
    // An empty system is the local grid. No bytes are written and no record is counted.
    EXPECT_TRUE(ExportAs(m_grid, PointLayout::GeoJson, &result, {}).isEmpty());
    EXPECT_EQ(result.file.status, FileResult::Status::Refused);
    EXPECT_EQ(result.records, 0);
    EXPECT_EQ(FileMessages::For(result.file),
              "GeoJSON holds WGS 84 longitude and latitude, and the local grid has no place on "
              "the earth. Choose the project's coordinate system (setting tab, or --crs EPSG:N), "
              "or export GeoPackage, CSV or DXF, which keep the local grid.");
    ScopedCurrentDir dir;
    dir.WriteFile("old.geojson", "kept");
    // The options carry no system, so the refusal has to come before the existing file is opened.
    // Its bytes stay "kept".
    CoordinateExport::Options options{PointLayout::GeoJson, ","};
    result = CoordinateExport::WriteFile(m_grid, options, dir.FilePath("old.geojson"));
    EXPECT_EQ(result.file.status, FileResult::Status::Refused);
    EXPECT_EQ(ReadFileBytes(dir.FilePath("old.geojson")), "kept");
}

// LandXML names the project's system; the local grid has no element.
TEST_F(OtherProgramOutputs, LandXmlNamesTheCoordinateSystem) {
    const QByteArray utm = ExportAs(m_grid, PointLayout::LandXml);
    // Exact bytes, with CRLF line ends and two-space indent. The CoordinateSystem element must sit
    // right after Units and before Application.
    EXPECT_TRUE(
        utm.contains("  </Units>\r\n  <CoordinateSystem epsgCode=\"32633\" name=\"WGS 84 / "
                     "UTM zone 33N\"/>\r\n  <Application "));
    // With the local grid there is no epsgCode to name, and no element is written.
    EXPECT_FALSE(ExportAs(m_grid, PointLayout::LandXml, nullptr, {}).contains("CoordinateSystem"));
}

// The empty survey is a valid file in every format.
TEST(OtherProgramOutputsEmpty, TitleRowOnly) {
    // A reset grid holds only its title row, so no survey row reaches any writer.
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    // Even with no features, the GeoJSON keeps the collection frame and its CRLF line ends.
    EXPECT_EQ(ExportAs(grid, PointLayout::GeoJson),
              "{\"type\":\"FeatureCollection\",\"features\":[\r\n]}\r\n");
    EXPECT_EQ(QJsonDocument::fromJson(ExportAs(grid, PointLayout::GeoJson))
                  .object()
                  .value("features")
                  .toArray()
                  .size(),
              0);
    EXPECT_EQ(ExportAs(grid, PointLayout::Csv), "name,code,x,y,z,kind\r\n");
    QXmlStreamReader xml(ExportAs(grid, PointLayout::LandXml));
    // Reads to the end just to find out whether the empty LandXML parses.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// Holds one input text in the code page and the exact bytes each of the three writers must produce
// for it.
struct EscapeCase {
    const char* name;
    QByteArray codePageText;
    const char* json;
    const char* xmlAttribute;
    const char* csv;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, EachFormatQuotesInItsOwnWay) {
    RecordBuffer json;
    GeoJson::AppendString(json, GetParam().codePageText);
    EXPECT_EQ(json, GetParam().json);
    RecordBuffer xml;
    LandXml::AppendAttributeValue(xml, GetParam().codePageText);
    EXPECT_EQ(xml, GetParam().xmlAttribute);
    RecordBuffer csv;
    PointsCsv::AppendField(csv, GetParam().codePageText);
    EXPECT_EQ(csv, GetParam().csv);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Escaping,
    ::testing::Values(
        EscapeCase{"Plain", "TREE", "\"TREE\"", "\"TREE\"", "TREE"},
        EscapeCase{"Empty", "", "\"\"", "\"\"", ""},
        EscapeCase{"CommaAndQuote", "a, \"b\"", "\"a, \\\"b\\\"\"", "\"a, &quot;b&quot;\"",
                   "\"a, \"\"b\"\"\""},
        EscapeCase{"Markup", "<a&b>'", "\"<a&b>'\"", "\"&lt;a&amp;b&gt;'\"", "<a&b>'"},
        EscapeCase{"Backslash", "a\\b", "\"a\\\\b\"", "\"a\\b\"", "a\\b"},
        EscapeCase{"LineBreakAndTab", "a\r\nb\tc", "\"a\\u000d\\u000ab\\u0009c\"",
                   "\"a&#13;&#10;b&#9;c\"", "\"a\r\nb\tc\""},
        EscapeCase{"OtherControl", "a\x01z", "\"a\\u0001z\"", "\"a\xEF\xBF\xBDz\"", "a\x01z"},
        // GBK bytes of 界桩 come out as UTF-8.
        EscapeCase{"Gbk", "\xBD\xE7\xD7\xAE", "\"\xE7\x95\x8C\xE6\xA1\xA9\"",
                   "\"\xE7\x95\x8C\xE6\xA1\xA9\"", "\xE7\x95\x8C\xE6\xA1\xA9"},
        // A lead byte cut off from its second byte is no character: the replacement character.
        EscapeCase{"StrayByte", "a\x81", "\"a\xEF\xBF\xBD\"", "\"a\xEF\xBF\xBD\"",
                   "a\xEF\xBF\xBD"}),
    [](const auto& test) { return std::string(test.param.name); });

// The drawing leaves out the five points whose X, Y or Z is not a number; the others keep their
// texts, except a number a reader cannot take as it stands.
TEST_F(OtherProgramOutputs, DxfLeavesOutWhatADrawingCannotHold) {
    CoordinateExport::Result result;
    const QByteArray drawing = ExportAs(m_grid, PointLayout::Dxf, &result);
    EXPECT_EQ(result.records, 7);
    EXPECT_EQ(result.leftOut, 5);
    // One CIRCLE per written point: the 7 records, none for the 5 left out.
    EXPECT_EQ(drawing.count("CIRCLE\r\n"), 7);
    EXPECT_FALSE(drawing.contains("BAD"));
    EXPECT_FALSE(drawing.contains("abc"));
    // Group 10 holds Y and group 20 holds X. BS1's " 1010.5" loses its leading space.
    EXPECT_TRUE(drawing.contains("10\r\n2020.25\r\n20\r\n1010.5\r\n30\r\n51\r\n"));
    // P9's hexadecimal Y is rewritten as 16. X keeps "1e3 " with its leading space trimmed and its
    // trailing space kept, and Z stays as held.
    EXPECT_TRUE(drawing.contains("10\r\n16\r\n20\r\n1e3 \r\n30\r\n-0.0004\r\n"));
}

struct FitCase {
    const char* name;
    PointFields point;
    Dxf::Fit fit;
    // drawn is compared only when fit is Rewritten, so the other cases leave it empty.
    PointFields drawn;  // for Fit::Rewritten
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class DxfFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(DxfFit, KeepsRewritesOrLeavesOut) {
    PointFields drawn;
    const PointFields& point = GetParam().point;
    // FitPoint decides from both the texts and their parsed values. It fills drawn with the texts
    // to write when they have to change.
    ASSERT_EQ(Dxf::FitPoint(point, NumericCoordinates(point), drawn), GetParam().fit);
    if (GetParam().fit == Dxf::Fit::Rewritten) {
        EXPECT_EQ(drawn.number, GetParam().drawn.number);
        EXPECT_EQ(drawn.code, GetParam().drawn.code);
        EXPECT_EQ(drawn.x, GetParam().drawn.x);
        EXPECT_EQ(drawn.y, GetParam().drawn.y);
        EXPECT_EQ(drawn.z, GetParam().drawn.z);
    }
}

// "+.5 " with its sign and trailing space is drawn as held. Empty, unit-suffixed and infinite
// values are left out. Hexadecimal becomes decimal. A CR at the end of Z is dropped, and a CR
// inside the number becomes a space, since DXF pairs each group code with its value line by line.
INSTANTIATE_TEST_SUITE_P(
    Table, DxfFit,
    ::testing::Values(FitCase{"Plain", {"1", "", "1000.5", "-2e3", "+.5 "}, Dxf::Fit::AsHeld, {}},
                      FitCase{"EmptyZ", {"1", "", "1", "2", ""}, Dxf::Fit::NotANumber, {}},
                      FitCase{"Unit", {"1", "", "1", "2.5m", "3"}, Dxf::Fit::NotANumber, {}},
                      FitCase{"Infinite", {"1", "", "-inf", "2", "3"}, Dxf::Fit::NotANumber, {}},
                      FitCase{"Hexadecimal",
                              {"1", "C", "0x10", "2", "3"},
                              Dxf::Fit::Rewritten,
                              {"1", "C", "16", "2", "3"}},
                      FitCase{"CarriageReturnInZ",
                              {"1", "", "1", "2", "3.5\r"},
                              Dxf::Fit::Rewritten,
                              {"1", "", "1", "2", "3.5"}},
                      FitCase{"LineBreakInNumber",
                              {"P\r1", "", "1", "2", "3"},
                              Dxf::Fit::Rewritten,
                              {"P 1", "", "1", "2", "3"}}),
    [](const auto& test) { return std::string(test.param.name); });

struct MessageCase {
    const char* name;
    int written;
    int leftOut;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftOutMessage : public ::testing::TestWithParam<MessageCase> {};

// Builds a result by hand to test the message alone. Names are encoded through CodePage, so the
// message has to decode them back to 点N.
TEST_P(LeftOutMessage, CountsAndNamesTheFirstFew) {
    CoordinateExport::Result result;
    result.records = GetParam().written;
    result.leftOut = GetParam().leftOut;
    // Only the first five left-out points are named, at rows 10 to 14, as the export names them.
    for (int i = 0; i < std::min(result.leftOut, 5); ++i) {
        result.firstLeftOut.append(CoordinateExport::LeftOutPoint{
            10 + i, CodePage::Encode(QStringLiteral("点%1").arg(i))});
    }
    EXPECT_EQ(CoordinateExport::LeftOutMessage(result).toStdString(), GetParam().message);
}

// A count of 1 takes the singular "point", and 0 takes "points". With 7 left out and 5 named, the
// rest is "... and 2 more". An empty message means nothing was left out.
INSTANTIATE_TEST_SUITE_P(
    Table, LeftOutMessage,
    ::testing::Values(MessageCase{"NoneLeftOut", 12, 0, ""},
                      MessageCase{"One", 1, 1,
                                  "1 point written, 1 left out: X, Y or Z is not a number.\n"
                                  "Row 10, point 点0"},
                      MessageCase{"MoreThanNamed", 0, 7,
                                  "0 points written, 7 left out: X, Y or Z is not a number.\n"
                                  "Row 10, point 点0\nRow 11, point 点1\nRow 12, point 点2\n"
                                  "Row 13, point 点3\nRow 14, point 点4\n... and 2 more"}),
    [](const auto& test) { return std::string(test.param.name); });

// Measurements from a station without coordinates, or with readings that are not numbers, have
// no true position: every output for other programs leaves them out and names why; the
// coordinate layouts write them as they always have.
TEST(MadeUpPositions, LeftOutOfEveryOutputThatNeedsAPosition) {
    GridModel grid;
    FillGrid(grid, {
                       {"C", "ST1", "", "1000", "2000", "50", "1.5"},
                       {"E", "P1", "", "90", "90", "1.5", "100"},  // the one true measurement
                       {"E", "P2", "", "90", "abc", "1.5", "100"},
                       {"C", "ST2", "", "", "2000", "50", "1.5"},  // X empty
                       {"E", "P3", "", "90", "90", "1.5", "100"},
                   });
    for (const PointLayout layout :
         {PointLayout::Dxf, PointLayout::GeoJson, PointLayout::LandXml, PointLayout::Csv}) {
        // The layout enum's number shows in a failure, to tell the four formats apart.
        SCOPED_TRACE(static_cast<int>(layout));
        CoordinateExport::Result result;
        const QByteArray file = ExportAs(grid, layout, &result);
        EXPECT_EQ(result.records, 2);  // ST1 and P1
        EXPECT_EQ(result.leftOut, 3);
        EXPECT_FALSE(file.contains("P2"));
        EXPECT_FALSE(file.contains("P3"));
        // Each named point carries its own reason. P2's reading "abc" is not a number. ST2's empty
        // X gets the general reason only. P3 inherits the fault of its station ST2.
        EXPECT_EQ(CoordinateExport::LeftOutMessage(result).toStdString(),
                  "2 points written, 3 left out: X, Y or Z is not a number.\n"
                  "Row 3, point P2: an angle or the distance is not a number\n"
                  "Row 4, point ST2\n"
                  "Row 5, point P3: measured from a station whose X, Y or Z is not a number");
    }
    CoordinateExport::Result result;
    // PtXYZCode writes all five rows: ST2 with its empty X, and computed positions for P2 and P3.
    const QByteArray file = ExportAs(grid, PointLayout::PtXYZCode, &result);
    EXPECT_EQ(result.records, 5);
    EXPECT_EQ(result.leftOut, 0);
    EXPECT_EQ(file.toStdString(),
              "ST1,1000,2000,50,\r\nP1,1000.000,2100.000,50.000,\r\n"
              "P2,1100.000,2000.000,50.000,\r\nST2,,2000,50,\r\nP3,0.000,2100.000,50.000,\r\n");
}

// A point far outside the system's area has no place in WGS 84: left out, and said so.
TEST(OtherProgramOutputsOutside, GeoJsonLeavesOutWhatProjCannotPlace) {
    GridModel grid;
    // IN lies inside UTM 33N. FAR, at 1e12, is numeric but cannot be projected. BAD is not a
    // number.
    GridRows::Fill(grid, {{"B", "IN", "", "5000000", "500000", "1"},
                          {"B", "FAR", "", "1e12", "1e12", "1"},
                          {"B", "BAD", "", "x", "1", "1"}});
    CoordinateExport::Result result;
    const QByteArray file = ExportAs(grid, PointLayout::GeoJson, &result);
    EXPECT_EQ(result.records, 1);
    EXPECT_EQ(result.leftOut, 2);
    // outsideSystem counts only the points PROJ could not place, here FAR. The message names how
    // many of the left-out points that covers.
    EXPECT_EQ(result.outsideSystem, 1);
    EXPECT_FALSE(file.contains("FAR"));
    EXPECT_EQ(CoordinateExport::LeftOutMessage(result).toStdString(),
              "1 point written, 2 left out: X, Y or Z is not a number, or (1 of them) PROJ "
              "cannot place the point in WGS 84, too far outside the coordinate system's area.\n"
              "Row 2, point FAR\nRow 3, point BAD");
    // Reshapes the result so that the only left-out point is the one outside the system. The
    // message then gives the PROJ reason alone and names only FAR.
    result.leftOut = result.outsideSystem = 1;
    result.firstLeftOut.removeLast();
    EXPECT_EQ(CoordinateExport::LeftOutMessage(result).toStdString(),
              "1 point written, 1 left out: PROJ cannot place them in WGS 84, too far outside "
              "the coordinate system's area.\nRow 2, point FAR");
}

// The coordinate layouts have a place for any text: they leave nothing out.
TEST_F(OtherProgramOutputs, CoordinateLayoutsWriteEveryPoint) {
    CoordinateExport::Result result;
    const QByteArray file = ExportAs(m_grid, PointLayout::PtXYZCode, &result);
    // 12 records: every row the GeoJSON and LandXML writers also count, plus the five non-numeric
    // ones, written with their texts as held.
    EXPECT_EQ(result.records, 12);
    EXPECT_EQ(result.leftOut, 0);
    EXPECT_TRUE(file.contains("BAD1,abc,2000,50,\r\n"));
    EXPECT_TRUE(CoordinateExport::LeftOutMessage(result).isEmpty());
}

}  // namespace
